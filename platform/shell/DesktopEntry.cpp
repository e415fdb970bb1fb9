#include "platform/shell/DesktopEntry.h"

#include <cstdlib>
#include <string_view>

namespace orv {

namespace {

// The escapes of a string value.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char ch : text) {
        switch (ch) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += ch;
        }
    }
    if (!escaped.empty() && escaped.front() == ' ') {
        escaped.replace(0, 1, "\\s");
    }
    return escaped;
}

// One argument of Exec: quoted when it holds a reserved character, with
// '"', '`', '$' and '\' escaped inside the quotes, and '%' doubled.
std::string ExecArgument(std::string_view argument) {
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool quote =
        argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    for (const char ch : argument) {
        if (quote && (ch == '"' || ch == '`' || ch == '$' || ch == '\\')) {
            quoted += '\\';
        }
        quoted += ch;
        if (ch == '%') {
            quoted += '%';
        }
    }
    return quote ? "\"" + quoted + "\"" : quoted;
}

} // namespace

std::string DesktopEntryText(const TDesktopEntry& entry) {
    std::string exec;
    for (const auto& argument : entry.Command) {
        if (!exec.empty()) {
            exec += ' ';
        }
        exec += ExecArgument(argument);
    }
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + Escaped(entry.Name) + "\n";
    if (!entry.Comment.empty()) {
        text += "Comment=" + Escaped(entry.Comment) + "\n";
    }
    if (!entry.Command.empty()) {
        // The menu hides the entry once its program is gone.
        text += "TryExec=" + Escaped(entry.Command.front()) + "\n";
    }
    text += "Exec=" + Escaped(exec) + "\n";
    if (!entry.WorkingDir.empty()) {
        text += "Path=" + Escaped(entry.WorkingDir.string()) + "\n";
    }
    if (!entry.Icon.empty()) {
        text += "Icon=" + Escaped(entry.Icon.string()) + "\n";
    }
    text += "Terminal=false\n";
    return text;
}

std::filesystem::path UserApplicationsDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "applications";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".local/share/applications";
}

} // namespace orv
