/*
 * Builds freedesktop ".desktop" text from a TDesktopEntry and keeps the menu entries that mirror
 * program shortcuts. WriteShortcutMirror maps the Windows target and icon to host paths, splits
 * the shortcut's arguments into the command, and replaces the entry file atomically. The file's
 * name is a hash of the upper-cased place, so DeleteShortcutMirror finds the same file from the
 * same place. Each Exec argument is first quoted by ExecArgument, and the joined Exec value is
 * then escaped like any other string value.
 */
#include "platform/shell/DesktopEntry.h"

#include "platform/files/AtomicFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/processes/ProgramStart.h"
#include "platform/system/WinError.h"
#include "platform/text/Fnv1a.h"
#include "platform/text/TextCase.h"

#include <cstdio>
#include <cstdlib>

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
    // Only a leading space needs "\s", since a reader would drop it after the '='; inner spaces
    // stay, so " a b" becomes "\sa b".
    if (!escaped.empty() && escaped.front() == ' ') {
        escaped.replace(0, 1, "\\s");
    }
    return escaped;
}

// One argument of Exec: quoted when it holds a reserved character, with
// '"', '`', '$' and '\' escaped inside the quotes, and '%' doubled.
std::string ExecArgument(std::string_view argument) {
    // An empty argument is quoted too, so that it still reaches the program as an empty argument
    // rather than vanishing.
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string quoted;
    const bool quote =
        argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    for (const char ch : argument) {
        if (quote && (ch == '"' || ch == '`' || ch == '$' || ch == '\\')) {
            quoted += '\\';
        }
        quoted += ch;
        // '%' is doubled whether or not the argument is quoted, so "50%" becomes "50%%" and is
        // never read as a field code.
        if (ch == '%') {
            quoted += '%';
        }
    }
    return quote ? "\"" + quoted + "\"" : quoted;
}

std::filesystem::path MirrorFile(std::string_view place) {
    // "orv-" plus 16 hex digits plus ".desktop" is 28 characters with the terminator, well within
    // the buffer; upper-casing makes places that differ only in case share one file.
    char name[40];
    std::snprintf(name, sizeof name, "orv-%016llx.desktop",
                  static_cast<unsigned long long>(Fnv1a(UpperCase(place))));
    return UserApplicationsDir() / name;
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
    // The Exec value is escaped again as a string, so the argument C:\a b becomes "C:\\a b" from
    // ExecArgument and then "C:\\\\a b" in the file.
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
    // XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME is used, and a missing
    // HOME leaves the relative path ".local/share/applications".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "applications";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".local/share/applications";
}

void WriteShortcutMirror(std::string_view place, std::string_view target,
                         std::string_view arguments, std::string_view description,
                         std::string_view iconFile) {
    // Returning here writes nothing and also leaves any entry written earlier for this place in
    // place.
    if (!RunsHere(target)) {
        return;
    }
    const std::filesystem::path host = HostPath(target);
    TDesktopEntry entry;
    // With no backslash, npos + 1 wraps to 0 and the whole place is kept; "Group\Name.lnk" gives
    // "Name".
    std::string_view name = place.substr(place.find_last_of('\\') + 1);
    // The length must exceed 4, so a name that is just ".lnk" keeps its text.
    if (name.size() > 4 && SameText(name.substr(name.size() - 4), ".lnk")) {
        name.remove_suffix(4);
    }
    entry.Name = std::string(name);
    entry.Comment = std::string(description);
    entry.Command = {host.string()};
    // The placeholder "x" fills the program-name position, so every token of `arguments` is split
    // as an argument; it is dropped again, and empty arguments leave only it.
    if (auto rest = SplitCommandLine("x " + std::string(arguments)); rest.size() > 1) {
        entry.Command.insert(entry.Command.end(), rest.begin() + 1, rest.end());
    }
    entry.WorkingDir = host.parent_path();
    if (!iconFile.empty()) {
        entry.Icon = HostPath(iconFile);
    }
    const std::filesystem::path file = MirrorFile(place);
    std::error_code error;
    // A failure to create the applications folder is raised as a host error before anything is
    // written.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        RaiseHostError(error.value());
    }
    ReplaceFileAtomically(file, DesktopEntryText(entry));
}

void DeleteShortcutMirror(std::string_view place) {
    std::error_code ignored;
    // A missing file or a failed removal is ignored.
    std::filesystem::remove(MirrorFile(place), ignored);
}

} // namespace orv
