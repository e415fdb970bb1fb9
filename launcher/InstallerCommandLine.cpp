/*
 * Assembles the parts of the installer's command line. The launcher appends either the passed
 * arguments or the upgrade option, then the startup option last.
 */
#include "launcher/InstallerCommandLine.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/InstallerPathArgument.h"

namespace orv {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::string StartupOption(std::string_view sourceDir) {
    return " /STARTUP=" + QuotedInstallerPath(ExcludeTrailingBackslash(sourceDir));
}

std::string PassedArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {};
    }
    // The tail starts with a blank and each argument adds one more. So the arguments a and b give
    // two blanks, then "a", a blank and "b".
    std::string tail = " ";
    for (const auto& argument : arguments) {
        tail += ' ';
        // An argument that already holds a quote is passed unchanged, without added quotes.
        tail += argument.find('"') != std::string::npos ? argument : Quoted(argument);
    }
    return tail;
}

std::string UpgradeOption(std::string_view updateFile) {
    return " /UPGRADE /RNW=" + QuotedInstallerPath(updateFile);
}

} // namespace orv
