// The other side of the tests of processes, named objects and messages.
// Usage: orv_test_child MODE [ARGUMENTS...]; it reports on standard output.
#include "foundation/processes/ExecApi.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "platform/objects/NamedEvent.h"
#include "platform/objects/NamedMutex.h"
#include "platform/windows/WindowMessages.h"

#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace orv;

// Flushes after each line so that a test reading the pipe sees it at once, even when the child
// then sleeps or waits for good.
void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// pause returns after each handled signal, hence the loop; only a signal that ends the process
// stops it.
[[noreturn]] void SleepForever() {
    for (;;) {
        ::pause();
    }
}

int Run(int argc, char** argv) {
    // With no mode given, every branch is skipped and the unknown-mode status 100 is returned.
    const std::string_view mode = argc > 1 ? argv[1] : "";
    int error = 0;
    if (mode == "exit" && argc > 2) {
        // Ends with the given status; text that is not a number gives 0 through atoi.
        return std::atoi(argv[2]);
    }
    if (mode == "record" && argc > 2) {
        // Stands in for a program the test must not really run.
        std::FILE* file = std::fopen(argv[2], "a");
        // Each remaining argument is appended on a line of its own; if the file cannot be opened
        // nothing is written and the status is 1.
        for (int i = 3; i < argc && file != nullptr; ++i) {
            std::fprintf(file, "%s\n", argv[i]);
        }
        return file != nullptr && std::fclose(file) == 0 ? 0 : 1;
    }
    if (mode == "args") {
        for (int i = 2; i < argc; ++i) {
            Say(argv[i]);
        }
        return 0;
    }
    if (mode == "print" && argc > 3) {
        // Writes to both streams without a newline and ends with 5, so a test can check captured
        // output, error output and status separately.
        std::fprintf(stdout, "%s", argv[2]);
        std::fflush(stdout);
        std::fprintf(stderr, "%s", argv[3]);
        return 5;
    }
    if (mode == "ask" && argc > 3) {
        // A program that runs without a user who can see windows.
        ProcessFlags().Interactive = false;
        // argv[2] is read as a decimal unsigned number and passed with the question text from
        // argv[3]; the answer is printed.
        Say("answer " + std::to_string(AskQuestion(argv[3], std::strtoul(argv[2], nullptr, 10))));
        return 0;
    }
    if (mode == "show" && argc > 2) {
        ProcessFlags().Interactive = false;
        ShowMessageBox(EMessageKind::Warning, argv[2]);
        Say("shown");
        return 0;
    }
    if (mode == "sleep") {
        Say("ready");
        SleepForever();
    }
    if (mode == "instance" && argc > 2) {
        // The single-instance rule of the programs: the second copy signals
        // the first one's window and ends.
        if (!IsOnlyInstance(ProcessImageName(::getpid()), true)) {
            const auto first = FindWindow("", argv[2]);
            // Prints alone when no window titled argv[2] is found or the post fails.
            Say(first && PostWindowMessage(*first, wm::User + 100, 0x1234, 0x8765) ? "signalled"
                                                                                   : "alone");
            return 0;
        }
        // The first copy registers a TMainForm window titled argv[2] and waits for the second
        // copy's message.
        auto window = TMessageWindow::Register("TMainForm", argv[2], error);
        if (!window) {
            return 2;
        }
        Say("ready");
        // Other messages are skipped; a wait that yields nothing ends the loop with status 1.
        while (auto message = window->WaitMessage(10000)) {
            if (message->Message == wm::User + 100 && message->WParam == 0x1234 &&
                message->LParam == 0x8765) {
                Say("shown again");
                return 0;
            }
        }
        return 1;
    }
    if (mode == "run" && argc > 2) {
        // A program of the family: its private temporary directory lives from
        // its start to its end ("end"), or until it is killed ("sleep").
        const TProgramRun run(ESettingsChoice::None);
        Say(ProgramTempPath());
        if (std::string_view(argv[2]) == "sleep") {
            SleepForever();
        }
        return 0;
    }
    if (mode == "ignore-term") {
        ::signal(SIGTERM, SIG_IGN);
        Say("ready");
        SleepForever();
    }
    if (mode == "event-wait" && argc > 3) {
        auto event = TNamedEvent::Open(argv[2], error);
        if (!event) {
            return 2;
        }
        Say("ready");
        // Status 0 if the event is set within the wait given in argv[3], 1 otherwise.
        return event->Wait(std::atoi(argv[3])) ? 0 : 1;
    }
    if (mode == "event-set" && argc > 2) {
        auto event = TNamedEvent::Open(argv[2], error);
        if (!event) {
            return 2;
        }
        event->Set();
        return 0;
    }
    if (mode == "event-create" && argc > 2) {
        bool existed = false;
        auto event =
            TNamedEvent::Create(argv[2], true, false, EObjectAccess::CurrentUser, error, existed);
        Say(event ? "ready" : "failed");
        // Sleeping keeps the event open until the process is killed.
        SleepForever();
    }
    if (mode == "mutex-hold" && argc > 2) {
        bool existed = false;
        auto mutex =
            TNamedMutex::Create(argv[2], false, EObjectAccess::CurrentUser, error, existed);
        // Status 2 if the mutex cannot be made or is not acquired within 5000.
        if (!mutex || mutex->Acquire(5000) != EAcquireResult::Acquired) {
            return 2;
        }
        Say("held");
        SleepForever();
    }
    if (mode == "listen" && argc > 2) {
        auto window = TMessageWindow::Register("TListener", "Listener", error);
        if (!window) {
            return 2;
        }
        Say("ready");
        // The message number is registered by name, so the sender and this listener agree on it
        // without a fixed number.
        const std::uint32_t expected = RegisterWindowMessage(argv[2]);
        while (auto message = window->WaitMessage(10000)) {
            if (message->Message == expected) {
                Say("got " + std::to_string(message->WParam) + " " +
                    std::to_string(message->LParam));
                return 0;
            }
        }
        return 1;
    }
    if (mode == "window" && argc > 2) {
        // A window that reports every message and closes on none.
        ::signal(SIGTERM, SIG_IGN);
        auto window = TMessageWindow::Register("TStubborn", argv[2], error);
        if (!window) {
            return 2;
        }
        Say("ready");
        for (;;) {
            // Every message that arrives is printed; nothing in the loop ends it.
            if (auto message = window->WaitMessage(-1)) {
                Say("message " + std::to_string(message->Message) + " " +
                    std::to_string(message->LParam));
            }
        }
    }
    // Status 100 marks a mode, or a count of arguments, that no branch above accepts.
    std::fprintf(stderr, "unknown mode\n");
    return 100;
}

} // namespace

int main(int argc, char** argv) {
    return Run(argc, argv);
}
