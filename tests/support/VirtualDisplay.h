#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace orv::test {

// A display a user could see, for this test and the programs it starts: an
// X server of its own (Xvfb, which picks a free display number and tells it
// through a pipe), DISPLAY naming it and Qt drawing on it through xcb. The
// session bus is switched off, so that the programs never reach the host's
// session (libdbus also leaks a buffer on its failed attempt to start one,
// which the sanitizers report). The variables come back and the server ends
// afterwards. Without Xvfb on the machine Started() is false.
class TVirtualDisplay {
public:
    TVirtualDisplay() {
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        Reader = pipeFds[0];
        // The server writes its display number to descriptor 3; a copy above
        // it keeps the original out of dup2's way.
        const int writer = ::fcntl(pipeFds[1], F_DUPFD_CLOEXEC, 10);
        ::close(pipeFds[1]);
        if (writer < 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, writer, 3);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args{"Xvfb", "-displayfd",   "3",         "-screen",
                                      "0",    "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const bool spawned =
            posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(writer);
        if (!spawned)
            return;
        Server = pid;
        const std::optional<std::string> number = ReadDisplayNumber();
        if (!number)
            return;
        Set("DISPLAY", ":" + *number);
        Set("QT_QPA_PLATFORM", "xcb");
        Set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        // The X keyboard library hands strndup a length beyond its buffer
        // with the string's end inside it, which strict string checks take
        // for an overflow of the programs drawing here.
        if (const char* asan = std::getenv("ASAN_OPTIONS"); asan != nullptr && *asan != '\0')
            Set("ASAN_OPTIONS", std::string(asan) + ":strict_string_checks=0");
        Running = true;
    }
    ~TVirtualDisplay() {
        for (const auto& [name, value] : Saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        if (Reader >= 0)
            ::close(Reader);
        if (Server > 0) {
            ::kill(Server, SIGTERM);
            int status = 0;
            ::waitpid(Server, &status, 0);
        }
    }
    TVirtualDisplay(const TVirtualDisplay&) = delete;
    TVirtualDisplay& operator=(const TVirtualDisplay&) = delete;

    bool Started() const { return Running; }

private:
    // The number ends with a line feed; a server that cannot start closes
    // the pipe without one.
    std::optional<std::string> ReadDisplayNumber() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string text;
        while (text.empty() || text.back() != '\n') {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            pollfd ready{Reader, POLLIN, 0};
            const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                return std::nullopt;
            char chunk[16];
            const ssize_t got = ::read(Reader, chunk, sizeof chunk);
            if (got <= 0)
                return std::nullopt;
            text.append(chunk, static_cast<std::size_t>(got));
        }
        text.pop_back();
        return text;
    }
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        Saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }

    int Reader = -1;
    pid_t Server = 0;
    bool Running = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

} // namespace orv::test
