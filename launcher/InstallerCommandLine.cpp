#include "launcher/InstallerCommandLine.h"

#include "foundation/files/UniSysUtils.h"

namespace orv {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

std::string EscapeInstallerPath(std::string_view path) {
    std::string escaped;
    escaped.reserve(path.size() * 2);
    for (const char ch : path) {
        escaped += ch;
        if (ch == '\\') {
            escaped += ch;
        }
    }
    return escaped;
}

std::string StartupOption(std::string_view sourceDir) {
    return " /STARTUP=" + Quoted(EscapeInstallerPath(ExcludeTrailingBackslash(sourceDir)));
}

std::string PassedArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {};
    }
    std::string tail = " ";
    for (const auto& argument : arguments) {
        tail += ' ';
        tail += argument.find('"') != std::string::npos ? argument : Quoted(argument);
    }
    return tail;
}

std::string UpgradeOption(std::string_view updateFile) {
    return " /UPGRADE /RNW=" + Quoted(EscapeInstallerPath(updateFile));
}

} // namespace orv
