#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace orv::test {

struct TShellResult {
    int Status = -1; // the exit code; -1 when the shell could not run or was killed
    std::string Output;
};

// Runs `command` with /bin/sh (other tools that read or write our formats)
// and returns what it printed on standard output.
inline TShellResult RunShell(const std::string& command) {
    TShellResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        result.Output.append(chunk, n);
    const int status = ::pclose(pipe);
    if (status != -1 && WIFEXITED(status))
        result.Status = WEXITSTATUS(status);
    return result;
}

} // namespace orv::test
