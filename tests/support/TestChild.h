#pragma once

#include "platform/processes/ChildProcess.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace orv::test {

// The test helper program (tests/helpers) run as a child whose output the
// test reads line by line.
class TTestChild {
public:
    // `input` and `error` become the child's standard input and error when
    // given; `program` is a copy of the helper where the test needs its own.
    explicit TTestChild(std::vector<std::string> arguments, int input = -1, int error = -1,
                        const std::string& program = ORV_TEST_CHILD) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        Output.Reset(fds[0]);
        TFileDescriptor writeEnd(fds[1]);
        arguments.insert(arguments.begin(), program);
        int failure = 0;
        auto child = TChildProcess::Spawn(
            {program, arguments, {}, false, input, writeEnd.Get(), error}, failure);
        if (child) {
            Child.emplace(std::move(*child));
        } else {
            ADD_FAILURE() << "cannot start the helper: " << failure;
        }
    }

    pid_t Pid() const { return Child ? Child->Pid() : 0; }
    TChildProcess& Process() { return *Child; }

    // The next line the child writes, or empty after the time-out.
    std::string ReadLine(int timeoutMs = 5000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (const auto end = Buffer.find('\n'); end != std::string::npos) {
                std::string line = Buffer.substr(0, end);
                Buffer.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd item{Output.Get(), POLLIN, 0};
            if (left.count() <= 0 || ::poll(&item, 1, static_cast<int>(left.count())) <= 0) {
                return {};
            }
            char chunk[256];
            const ssize_t count = ::read(Output.Get(), chunk, sizeof chunk);
            if (count <= 0) {
                return {};
            }
            Buffer.append(chunk, static_cast<std::size_t>(count));
        }
    }

    std::optional<int> Wait(int timeoutMs = 5000) { return Child->Wait(timeoutMs); }

    ~TTestChild() {
        if (Child && !Child->Process().Ended()) {
            Child->Process().Terminate();
            Child->Wait(5000);
        }
    }

private:
    TFileDescriptor Output;
    std::optional<TChildProcess> Child;
    std::string Buffer;
};

} // namespace orv::test
