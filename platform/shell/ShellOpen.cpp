#include "platform/shell/ShellOpen.h"

#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/processes/ProgramStart.h"
#include "platform/registry/Registry.h"
#include "platform/system/WinError.h"

#include <string>

namespace orv {

namespace {

constexpr std::string_view kDefaultOpenCommand = "xdg-open";
// An opener that has not ended by then has handed the document over.
constexpr int kOpenWaitMs = 5000;

bool IsUrl(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2) {
        return false;
    }
    for (std::size_t i = 0; i < colon; ++i) {
        const char ch = text[i];
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
              (i > 0 && ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.')))) {
            return false;
        }
    }
    return true;
}

std::string OpenCommand() {
    try {
        const auto value =
            RegQueryValue(TRootKey::LocalMachine, kPlatformSettingsKey, "OpenCommand");
        if (value && value->IsString() && !value->Data.empty()) {
            return value->Data;
        }
    } catch (const EWinError&) {
    }
    return std::string(kDefaultOpenCommand);
}

} // namespace

bool OpenDocument(std::string_view document) {
    int error = 0;
    std::string argument(document);
    if (!IsUrl(document)) {
        if (FileAttributes(document) == kInvalidAttributes) {
            return false;
        }
        if (RunsHere(document)) {
            return StartCommandLine(QuoteArgument(FullWindowsPath(document)), true, error)
                .has_value();
        }
        argument = HostPath(document).string();
    }
    // The open command stands in for the desktop's file associations: a file
    // of its name in the current folder (a medium, a download folder) never
    // runs instead.
    auto opener = StartCommandLine(
        CommandLineFromHostPath(OpenCommand()) + " " + QuoteArgument(argument), true, error);
    if (!opener) {
        return false;
    }
    const auto exitCode = opener->Wait(kOpenWaitMs);
    return !exitCode || *exitCode == 0;
}

bool StartProgramWithDocument(std::string_view program, std::string_view document) {
    int error = 0;
    return StartCommandLine(QuoteArgument(FullWindowsPath(program)) + " " +
                                QuoteArgument(HostPath(document).string()),
                            true, error)
        .has_value();
}

} // namespace orv
