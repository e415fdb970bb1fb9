#pragma once

// What the benchmarks that race another program share: running a program as
// a process, and file contents that compress as program files do.

#include <chrono>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace orv::bench {

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs a program without a shell (found on PATH) and waits for it; its time
// in seconds. A program that cannot start or fails throws.
inline double RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
    return SecondsSince(start);
}

// Random words of a small vocabulary: compresses to about a third, as
// program files do.
inline std::string CompressibleBytes(unsigned seed, std::size_t size) {
    static const std::string kWords[] = {"MZ\x90",   std::string(4, '\0'), "ОРВ",        "setup",
                                         "\xff\xfe", "программа",          "0123456789", "\r\n"};
    std::mt19937 random(seed);
    std::string bytes;
    bytes.reserve(size + 16);
    while (bytes.size() < size) {
        bytes += kWords[random() % 8];
        bytes += static_cast<char>(random());
    }
    bytes.resize(size);
    return bytes;
}

} // namespace orv::bench
