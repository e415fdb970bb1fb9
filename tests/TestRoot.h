/*
 * Gives each test its own emulated root. Construction makes a unique temporary directory, points
 * ORV_ROOT at it after saving any earlier value, and records the current directory, and
 * destruction undoes all three. Write and ReadFile move raw bytes below that root, and
 * RunInChildren forks workers that inherit the same environment.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A throw-away emulated machine for one test: its own ORV_ROOT in a fresh
// temporary directory, and the current directory put back afterwards.
namespace orv::test {

class TTestRoot {
public:
    TTestRoot() {
        // mkdtemp fills in the six X characters in place, so it needs this writable string rather
        // than the path.
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-test-XXXXXX").native();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        Root = pattern;
        if (const char* old = std::getenv("ORV_ROOT"))
            OldRoot = old;
        ::setenv("ORV_ROOT", Root.c_str(), 1);
        OldCurrent = std::filesystem::current_path();
    }
    TTestRoot(const TTestRoot&) = delete;
    TTestRoot& operator=(const TTestRoot&) = delete;
    // Errors are swallowed because a destructor must not throw; the directory is restored before
    // removal so the process is not left inside a deleted one.
    ~TTestRoot() {
        std::error_code ignored;
        std::filesystem::current_path(OldCurrent, ignored);
        if (OldRoot)
            ::setenv("ORV_ROOT", OldRoot->c_str(), 1);
        else
            ::unsetenv("ORV_ROOT");
        std::filesystem::remove_all(Root, ignored);
    }

    const std::filesystem::path& Dir() const { return Root; }
    std::filesystem::path DriveC() const { return Root / "drive_c"; }

    // Writes a file below the root (parents created), bytes as given.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        const std::filesystem::path file = Root / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream flushes and closes at the end of this statement, so the file is
        // complete on return.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::filesystem::path Root;
    std::optional<std::string> OldRoot;
    std::filesystem::path OldCurrent;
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
        // In the child, any exception becomes exit code 1, and _exit ends it without unwinding
        // back into the parent's code.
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
    // Every child is reaped even after a failure; one killed by a signal fails WIFEXITED and
    // counts as failed.
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return ok;
}

} // namespace orv::test
