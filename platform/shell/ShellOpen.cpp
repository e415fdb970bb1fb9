/*
 * Hands documents and URLs to whatever should open them. OpenDocument first decides between a URL
 * and a Windows path. A path must name an existing file; if it is a program that runs here, it is
 * started through the command line, and otherwise it becomes its host file. That host file, or the
 * URL, goes to the configured desktop open command. StartProgramWithDocument starts the given
 * program itself.
 */
#include "platform/shell/ShellOpen.h"

#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/processes/ProgramStart.h"
#include "platform/shell/DesktopCommand.h"

#include <string>

namespace orv {

namespace {

constexpr std::string_view kDefaultOpenCommand = "xdg-open";

// A scheme must have at least two characters before the first colon: a letter, then letters,
// digits, "+", "-" or ".". So "mailto:x" counts as a URL, while "C:\a.doc" has its colon at 1 and
// stays a path.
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
    // The open command stands in for the desktop's file associations.
    return RunDesktopCommand(DesktopCommand("OpenCommand", kDefaultOpenCommand), {argument});
}

bool StartProgramWithDocument(std::string_view program, std::string_view document) {
    int error = 0;
    return StartCommandLine(QuoteArgument(FullWindowsPath(program)) + " " +
                                QuoteArgument(HostPath(document).string()),
                            true, error)
        .has_value();
}

} // namespace orv
