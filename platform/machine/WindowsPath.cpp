/*
 * Parses and normalizes Windows path text without touching the file system. ClassifyRoot sorts a
 * path into drive, drive-relative, UNC (including "\\?\UNC\"), root-relative or relative,
 * ApplyComponents folds the remainder into a list while resolving "." and "..", and JoinFullPath
 * writes the list back. NormalWindowsPath combines these with a current directory to produce a
 * full path; SplitFullPath splits a path that is already full. Both delimiters are accepted on
 * input, while output uses backslashes and an upper-case drive letter.
 */
#include "platform/machine/WindowsPath.h"

#include "platform/system/WinError.h"

namespace orv {

namespace {

enum class TRootKind { Drive, DriveRelative, Unc, RootRelative, Relative };

struct TRootedPath {
    TRootKind Kind;
    std::string Root; // "C:" or "\\server\share" when the kind carries one
    std::string_view Rest;
};

char UpperLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool IsLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

// Leading delimiters are skipped, so "a\\b" yields "a" and "b" with no empty component; an empty
// result means the text is used up.
std::string_view TakeComponent(std::string_view& rest) {
    while (!rest.empty() && IsPathDelimiter(rest.front()))
        rest.remove_prefix(1);
    std::size_t end = 0;
    while (end < rest.size() && !IsPathDelimiter(rest[end]))
        ++end;
    const std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end);
    return component;
}

// `rest` starts after the two leading delimiters of "\\server\share".
TRootedPath UncRoot(std::string_view rest) {
    // For example, "srv\pub\a" gives the root "\\srv\pub" and the rest "\a"; server and share keep
    // their case.
    const std::string_view server = TakeComponent(rest);
    const std::string_view share = TakeComponent(rest);
    if (server.empty() || share.empty() || server == "." || server == "?")
        throw EWinError(kErrorBadNetPath);
    return {TRootKind::Unc, "\\\\" + std::string(server) + "\\" + std::string(share), rest};
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    // Only `text` is upper-cased, so `prefix` must be given in upper case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (UpperLetter(text[i]) != prefix[i])
            return false;
    return true;
}

TRootedPath ClassifyRoot(std::string_view path) {
    if (path.size() >= 4 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]) &&
        path[2] == '?' && IsPathDelimiter(path[3])) {
        // Any other "\\?\" form continues with the prefix removed, so "\\?\C:\x" is classified as
        // "C:\x".
        path.remove_prefix(4);
        if (StartsWithNoCase(path, "UNC") && path.size() > 3 && IsPathDelimiter(path[3]))
            return UncRoot(path.substr(4));
    }
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
        // The letter is upper-cased so "c:" and "C:" compare equal against the current directory's
        // root.
        std::string root = {UpperLetter(path[0]), ':'};
        const std::string_view rest = path.substr(2);
        const bool absolute = !rest.empty() && IsPathDelimiter(rest.front());
        return {absolute ? TRootKind::Drive : TRootKind::DriveRelative, root, rest};
    }
    if (path.size() >= 2 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]))
        return UncRoot(path.substr(2));
    if (!path.empty() && IsPathDelimiter(path[0]))
        return {TRootKind::RootRelative, "", path};
    return {TRootKind::Relative, "", path};
}

void ApplyComponents(std::string_view rest, std::vector<std::string>& components) {
    while (true) {
        const std::string_view component = TakeComponent(rest);
        if (component.empty())
            return;
        if (component == ".")
            continue;
        if (component == "..") {
            // ".." at the root is dropped: "C:\..\x" becomes "C:\x".
            if (!components.empty())
                components.pop_back();
            continue;
        }
        std::string name(component);
        // One trailing dot is removed unless the name ends in "..": "dir.\x" becomes "dir\x",
        // while "a.." is kept as it is.
        if (name.size() >= 2 && name.back() == '.' && name[name.size() - 2] != '.')
            name.pop_back();
        components.push_back(std::move(name));
    }
}

bool EndsWithDelimiter(std::string_view path) {
    return !path.empty() && IsPathDelimiter(path.back());
}

} // namespace

bool IsPathDelimiter(char ch) {
    return ch == '\\' || ch == '/';
}

TWindowsPathParts SplitFullPath(std::string_view fullPath) {
    TRootedPath rooted = ClassifyRoot(fullPath);
    TWindowsPathParts parts;
    parts.Root = rooted.Root;
    ApplyComponents(rooted.Rest, parts.Components);
    // A bare root never sets the flag, because JoinFullPath already ends it with a backslash.
    parts.TrailingDelimiter = !parts.Components.empty() && EndsWithDelimiter(fullPath);
    return parts;
}

std::string JoinFullPath(const TWindowsPathParts& parts) {
    std::string out = parts.Root;
    for (const std::string& component : parts.Components)
        out += "\\" + component;
    // A root with no components, such as "C:", comes out as "C:\".
    if (parts.Components.empty() || parts.TrailingDelimiter)
        out += "\\";
    return out;
}

std::string NormalWindowsPath(std::string_view path, std::string_view currentDir) {
    if (path.empty())
        throw EWinError(kErrorInvalidName);
    const TRootedPath rooted = ClassifyRoot(path);
    TWindowsPathParts parts;
    switch (rooted.Kind) {
    case TRootKind::Drive:
    case TRootKind::Unc:
        parts.Root = rooted.Root;
        break;
    case TRootKind::DriveRelative: {
        // For "D:x", a current directory on D: supplies the base; on any other drive the result is
        // "D:\x".
        TWindowsPathParts current = SplitFullPath(currentDir);
        if (current.Root == rooted.Root)
            parts = std::move(current);
        else
            parts.Root = rooted.Root;
        break;
    }
    case TRootKind::RootRelative:
        parts.Root = SplitFullPath(currentDir).Root;
        break;
    case TRootKind::Relative:
        parts = SplitFullPath(currentDir);
        break;
    }
    ApplyComponents(rooted.Rest, parts.Components);
    parts.TrailingDelimiter = EndsWithDelimiter(path);
    if (!parts.TrailingDelimiter && !parts.Components.empty()) {
        std::string& last = parts.Components.back();
        // Without a trailing delimiter, the last component loses trailing dots and spaces:
        // "C:\a\b. " becomes "C:\a\b", and "C:\a\..." becomes "C:\a" once the emptied component is
        // removed.
        while (!last.empty() && (last.back() == '.' || last.back() == ' '))
            last.pop_back();
        if (last.empty())
            parts.Components.pop_back();
    }
    return JoinFullPath(parts);
}

bool IsRootPath(std::string_view fullPath) {
    return SplitFullPath(fullPath).Components.empty();
}

bool IsValidFileName(std::string_view name) {
    if (name.empty())
        return false;
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        // Control bytes are refused while bytes from 0x80 upward pass, so UTF-8 names are
        // accepted.
        if (byte < 0x20)
            return false;
        switch (ch) {
        case '<':
        case '>':
        case ':':
        case '"':
        case '|':
        case '?':
        case '*':
        case '\\':
        case '/':
            return false;
        default:
            break;
        }
    }
    return true;
}

} // namespace orv
