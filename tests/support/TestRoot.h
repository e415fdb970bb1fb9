#pragma once

#include "tests/support/ScratchEnvironment.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orv::test {

// A throw-away emulated machine for one test, in a scratch environment of its
// own (ORV_ROOT, XDG folders and HOME), with the current directory put back
// afterwards.
class TTestRoot {
public:
    TTestRoot() : OldCurrent(std::filesystem::current_path()) {}
    TTestRoot(const TTestRoot&) = delete;
    TTestRoot& operator=(const TTestRoot&) = delete;
    ~TTestRoot() {
        std::error_code ignored;
        std::filesystem::current_path(OldCurrent, ignored);
    }

    std::filesystem::path Dir() const { return Scratch.Path() / "root"; }
    std::filesystem::path DriveC() const { return Dir() / "drive_c"; }

    // Writes a file below the root (parents created), bytes as given.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        const std::filesystem::path file = Dir() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::filesystem::path OldCurrent;
    TScratchEnvironment Scratch;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `body` in `count` child processes at once; true when all exited 0.
template <typename Body> bool RunInChildren(int count, Body body) {
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int code = 1;
            try {
                body(i);
                code = 0;
            } catch (...) {
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    bool ok = true;
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

} // namespace orv::test
