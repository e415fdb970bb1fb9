/*
 * Registers a document type with the desktop through three files: a shared MIME package naming the
 * type and its globs, a hidden menu entry that opens such files with the program, and the type's
 * line in mimeapps.list. All file names come from BaseName of the MIME type, so a later call for
 * the same type overwrites the same files. The package and the entry are replaced atomically,
 * while mimeapps.list is rewritten under a lock through WithDefault, which keeps every other line.
 * The MIME database tool is started after the package is written but is not waited for.
 */
#include "platform/shell/DocumentType.h"

#include "platform/files/AtomicFile.h"
#include "platform/machine/PathMapping.h"
#include "platform/shell/DesktopCommand.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/system/WinError.h"

#include <cstdlib>
#include <filesystem>

namespace orv {

namespace {

namespace fs = std::filesystem;

// The variable counts only when it holds an absolute path; otherwise the fallback is taken below
// HOME, or relative to the current folder when HOME is unset.
fs::path XdgDir(const char* variable, const char* fallback) {
    if (const char* dir = std::getenv(variable); dir != nullptr && *dir == '/')
        return dir;
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "") / fallback;
}

// Escaping these four characters is enough for element text and for the double-quoted attributes
// written below.
std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char ch : text) {
        switch (ch) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}

// "application/x-orv-renew" gives "orv-renew" names to our files.
std::string BaseName(std::string_view mimeType) {
    // With no '/', npos + 1 wraps to 0 and the whole type is kept; "application/x-orv-renew" gives
    // "x-orv-renew", then "orv-renew", and "application/vnd.a" gives "vnd-a".
    std::string name(mimeType.substr(mimeType.find('/') + 1));
    if (name.starts_with("x-"))
        name.erase(0, 2);
    for (char& ch : name)
        if (ch == '/' || ch == '.')
            ch = '-';
    return name;
}

void WriteFile(const fs::path& file, std::string_view content) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (error)
        RaiseHostError(error.value());
    ReplaceFileAtomically(file, content);
}

// The type's line in [Default Applications] of mimeapps.list, other lines kept.
std::optional<std::string> WithDefault(const std::optional<std::string>& old,
                                       std::string_view mimeType, std::string_view entry) {
    // Example: "[Default Applications]\ntext/a=old\n[Added Associations]\n" for text/a and entry e
    // gives "[Default Applications]\ntext/a=e\n[Added Associations]\n", since the new line is
    // written just before the next section header and the old one is dropped.
    const std::string line = std::string(mimeType) + "=" + std::string(entry);
    std::string text;
    bool inDefaults = false;
    bool written = false;
    // A missing file reads as empty text and ends as "[Default Applications]\n" plus the new line.
    std::string_view rest = old ? std::string_view(*old) : std::string_view();
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view current = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (current.starts_with('[')) {
            if (inDefaults && !written) {
                text += line + "\n";
                written = true;
            }
            inDefaults = current == "[Default Applications]";
        } else if (inDefaults && current.starts_with(std::string(mimeType) + "=")) {
            continue;
        }
        text += std::string(current) + "\n";
    }
    // Reached when no such section was seen, which needs a new header, or when the text ended
    // inside the section, which needs only the line.
    if (!written) {
        if (!inDefaults)
            text += "[Default Applications]\n";
        text += line + "\n";
    }
    return text;
}

} // namespace

void RegisterDocumentType(const TDocumentType& type) {
    const std::string name = BaseName(type.MimeType);
    std::string package =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        XmlEscaped(type.MimeType) + "\">\n    <comment>" + XmlEscaped(type.Comment) +
        "</comment>\n";
    // Each glob becomes its own glob element with its pattern escaped.
    for (const std::string& glob : type.Globs)
        package += "    <glob pattern=\"" + XmlEscaped(glob) + "\"/>\n";
    package += "  </mime-type>\n</mime-info>\n";
    const fs::path mimeDir = XdgDir("XDG_DATA_HOME", ".local/share") / "mime";
    WriteFile(mimeDir / "packages" / ("orv-" + name + ".xml"), package);
    // The desktop reads types from the database that this tool builds from
    // the packages. Like the shell's notice of changed associations it is not
    // waited for; without the tool the package waits for the desktop's own run.
    StartDesktopCommand(DesktopCommand("MimeDatabaseCommand", "update-mime-database"),
                        {mimeDir.string()});

    TDesktopEntry entry;
    entry.Name = type.Comment;
    entry.Command = {HostPath(type.Program).string()};
    const std::string entryName = "orv-" + name + ".desktop";
    std::string text = DesktopEntryText(entry);
    // The file is the document's last argument (%f), and the entry only handles.
    const std::size_t exec = text.find("\nExec=");
    const std::size_t execEnd = text.find('\n', exec + 1);
    text.insert(execEnd, " %f");
    // The MimeType list ends with ';', and NoDisplay keeps the entry out of the menu while it
    // still serves as a handler.
    text += "MimeType=" + type.MimeType + ";\nNoDisplay=true\n";
    WriteFile(UserApplicationsDir() / entryName, text);

    const fs::path defaults = XdgDir("XDG_CONFIG_HOME", ".config") / "mimeapps.list";
    std::error_code error;
    // The configuration folder must exist before the locked update can create mimeapps.list in it.
    fs::create_directories(defaults.parent_path(), error);
    if (error)
        RaiseHostError(error.value());
    UpdateFileLocked(defaults, [&](const std::optional<std::string>& old) {
        return WithDefault(old, type.MimeType, entryName);
    });
}

} // namespace orv
