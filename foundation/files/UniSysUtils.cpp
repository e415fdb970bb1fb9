/*
 * Pure string path operations that treat "\", "/" and ":" as delimiters, plus two directory
 * helpers on the platform file layer. The splitting functions each find the last delimiter and cut
 * around it. ForceDirectories recurses through ExtractFilePath until it reaches an existing folder
 * or a drive, then creates the missing folders from the top down.
 */
#include "foundation/files/UniSysUtils.h"

#include "foundation/core/Errors.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/WindowsPath.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

// Position of the last "\", "/" or ":", or npos.
std::size_t LastDelimiter(std::string_view name) {
    // Counting ":" as a delimiter splits "C:b.txt" into "C:" and "b.txt".
    return name.find_last_of("\\/:");
}

} // namespace

std::string ExtractFilePath(std::string_view fileName) {
    const std::size_t last = LastDelimiter(fileName);
    return last == std::string_view::npos ? "" : std::string(fileName.substr(0, last + 1));
}

std::string ExtractFileDir(std::string_view fileName) {
    std::size_t last = LastDelimiter(fileName);
    if (last == std::string_view::npos)
        return "";
    // Keep the delimiter of a root: "C:\" and "\".
    if (last > 0 && IsPathDelimiter(fileName[last]) && fileName[last - 1] != ':' &&
        !IsPathDelimiter(fileName[last - 1]))
        --last;
    // Example: in "C:\a\b.txt" the last delimiter is at 4 and the "a" before it is no root, so
    // last becomes 3 and "C:\a" is returned. "C:\b.txt" keeps index 2 and gives "C:\".
    return std::string(fileName.substr(0, last + 1));
}

std::string ExtractFileName(std::string_view fileName) {
    const std::size_t last = LastDelimiter(fileName);
    return std::string(last == std::string_view::npos ? fileName : fileName.substr(last + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
    // The last dot and the last delimiter are searched together, so a dot inside a folder name
    // does not count: "C:\a.b\c" has no extension.
    const std::size_t dot = fileName.find_last_of(".\\/:");
    if (dot == std::string_view::npos || fileName[dot] != '.')
        return "";
    return std::string(fileName.substr(dot));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension) {
    const std::size_t dot = fileName.find_last_of(".\\/:");
    const std::size_t end =
        (dot == std::string_view::npos || fileName[dot] != '.') ? fileName.size() : dot;
    // Example: "a.txt" with ".bak" gives "a.bak", and "C:\a.b\c" gives "C:\a.b\c.bak".
    return std::string(fileName.substr(0, end)) + std::string(extension);
}

std::string ExtractFileDrive(std::string_view fileName) {
    if (fileName.size() >= 2 && fileName[1] == ':')
        return std::string(fileName.substr(0, 2));
    if (fileName.size() >= 2 && IsPathDelimiter(fileName[0]) && IsPathDelimiter(fileName[1])) {
        // "\\server\share": up to the delimiter after the share name.
        std::size_t delimiters = 0;
        // Example: in "\\srv\share\x" the delimiter at 5 counts one, and the one at 11 counts two
        // and stops the scan, giving "\\srv\share". "\\srv\share" runs to its end and is returned
        // whole, and "\\srv" has no delimiter after the server and gives "".
        std::size_t i = 2;
        for (; i < fileName.size(); ++i)
            if (IsPathDelimiter(fileName[i]) && ++delimiters == 2)
                break;
        return delimiters >= 1 ? std::string(fileName.substr(0, i)) : "";
    }
    return "";
}

std::string IncludeTrailingBackslash(std::string_view path) {
    std::string out(path);
    // An empty path becomes "\".
    if (out.empty() || !IsPathDelimiter(out.back()))
        out += '\\';
    return out;
}

std::string ExcludeTrailingBackslash(std::string_view path) {
    std::string out(path);
    if (!out.empty() && IsPathDelimiter(out.back()))
        out.pop_back();
    return out;
}

bool ForceDirectories(std::string_view dir) {
    if (dir.empty())
        throw ESystemError(kErrorPathNotFound, "Невозможно создать каталог");
    const std::string path = ExcludeTrailingBackslash(dir);
    // The recursion stops at a drive ("C:" once "C:\" is trimmed), at an existing folder, or at a
    // name whose last character is still a delimiter.
    if (path.size() < 3 || DirectoryExists(path) || ExtractFilePath(path) == path)
        return true;
    // Parents are made first: for "C:\a\b" the call goes to "C:\a\", which in turn stops at "C:".
    if (!ForceDirectories(ExtractFilePath(path)))
        return false;
    try {
        CreateDirectory(path);
        return true;
    } catch (const EWinError& error) {
        // Losing a creation race still counts as success when the folder now exists; any other
        // error gives false.
        return error.Code == kErrorAlreadyExists && DirectoryExists(path);
    }
}

bool RemoveDir(std::string_view dir) {
    try {
        RemoveDirectory(dir);
        return true;
    } catch (const EWinError&) {
        return false;
    }
}

} // namespace orv
