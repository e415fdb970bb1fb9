// The update service's side for the channel tests, in a process of its own.
// Usage: renew_test_service STEP...; it creates the objects, says "ready",
// and runs the steps in order, reporting on standard output:
//   request        wait for a request, say "request PROGRAM|COMMAND LINE"
//   progress:K,V   send progress and wait for the acknowledgement
//   copy:PATH      ask for a copy, say "copied REPLY"
//   result:TEXT    send the result       error:TEXT   send an error
//   send:CMD:PARAM send any message     ack  wait for the acknowledgement
//   hold           say "holding" and wait for a line on standard input
//   buffer         say "buffer COMMAND" with what the command buffer holds now
//   damage         put a name length beyond the buffer into it and signal
//   stop           say "stopped" and sleep until killed
#include "foundation/core/Errors.h"
#include "installer/app/channel/OrvRenewServer.h"
#include "platform/text/LittleEndian.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace orv;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string After(std::string_view step, std::string_view prefix) {
    return std::string(step.substr(prefix.size()));
}

void RunStep(TOrvRenewServer& server, std::string_view step) {
    if (step == "request") {
        const auto request = server.WaitRequest(-1);
        Say("request " + request->ProgramPath + "|" + request->CommandLine);
    } else if (step.starts_with("progress:")) {
        const std::string values = After(step, "progress:");
        const auto comma = values.find(',');
        server.SendProgress(std::stoi(values.substr(0, comma)),
                            std::stoi(values.substr(comma + 1)));
    } else if (step.starts_with("copy:")) {
        Say("copied " + server.SendCopyFile(After(step, "copy:")));
    } else if (step.starts_with("result:")) {
        server.SendResult(After(step, "result:"));
    } else if (step.starts_with("error:")) {
        server.SendError(After(step, "error:"));
    } else if (step.starts_with("send:")) {
        const std::string rest = After(step, "send:");
        const auto colon = rest.find(':');
        server.Send(rest.substr(0, colon), rest.substr(colon + 1));
    } else if (step == "ack") {
        server.WaitForClient(-1);
    } else if (step == "hold") {
        Say("holding");
        std::string line;
        std::getline(std::cin, line);
    } else if (step == "buffer") {
        Say("buffer " + server.Commands().ReadCommand(true).Command);
    } else if (step == "damage") {
        std::string bytes;
        AppendLittleEndian(bytes, 65533, 4);
        server.Commands().Seek(0);
        server.Commands().Write(bytes + "Result");
        server.SignalClient();
    } else if (step == "stop") {
        Say("stopped");
        for (;;)
            ::pause();
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        TOrvRenewServer server;
        Say("ready");
        for (int i = 1; i < argc; ++i)
            RunStep(server, argv[i]);
        Say("done");
        return 0;
    } catch (const std::exception& error) {
        Say(std::string("failed ") + error.what());
        return 1;
    }
}
