/*
 * Implements private-profile reads and writes over ini files on the host: a Windows-style file
 * name is resolved to a Windows path, then mapped to a host path, and its text is converted
 * between code page 1251 and UTF-8 around the ini parser. Reads go through ReadProfile, which
 * treats every failure except damaged drive data as a missing file, so lookups fall back to the
 * default or to an empty list. Writes go through EditProfile, which parses the current text inside
 * UpdateFileLocked, applies one edit and re-encodes only when the edit reports a change.
 */
#include "platform/registry/PrivateProfile.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/machine/PathMapping.h"
#include "platform/machine/WindowsPath.h"
#include "platform/registry/IniText.h"
#include "platform/shell/ShellFolders.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {

namespace {

// An empty read and any other EWinError, such as an access error, both mean "no text".
std::optional<std::string> ReadProfile(std::string_view fileName) {
    try {
        const std::optional<std::string> bytes = ReadWholeFile(HostPath(ProfileFilePath(fileName)));
        if (!bytes)
            return std::nullopt;
        return Cp1251ToUtf8(*bytes);
    } catch (const EWinError& error) {
        if (error.Code == kErrorInvalidData)
            throw; // the drives file is damaged, not the ini file
        return std::nullopt;
    }
}

// Applies `edit` to the file's text; `edit` returns whether it changed it.
template <typename Edit> void EditProfile(std::string_view fileName, Edit edit) {
    // The parent directory is checked first, so a missing directory raises path-not-found before
    // any locking or writing is attempted.
    const std::filesystem::path host = HostPath(ProfileFilePath(fileName));
    struct stat parent {};
    if (::stat(host.parent_path().c_str(), &parent) != 0 || !S_ISDIR(parent.st_mode))
        throw EWinError(kErrorPathNotFound);
    UpdateFileLocked(host,
                     [&](const std::optional<std::string>& old) -> std::optional<std::string> {
                         // A missing file parses as empty text, so the first write creates it.
                         // Returning nullopt leaves the file as it is.
                         TIniText ini(Cp1251ToUtf8(old.value_or("")));
                         if (!edit(ini))
                             return std::nullopt;
                         return Utf8ToCp1251(ini.Text());
                     });
}

} // namespace

// "win.ini" has no delimiter and becomes the Windows folder plus "\win.ini". Both "sub\a.ini" and
// "C:a.ini" (with ':' at index 1) go through FullWindowsPath.
std::string ProfileFilePath(std::string_view fileName) {
    if (fileName.find_first_of("\\/") == std::string_view::npos &&
        !(fileName.size() >= 2 && fileName[1] == ':'))
        return SpecialFolderPath(TSpecialFolder::Windows) + "\\" + std::string(fileName);
    return FullWindowsPath(fileName);
}

// A present but empty value is returned as "". Only a missing value falls back to the default,
// stripped of trailing spaces alone: "abc  " becomes "abc", while tabs stay.
std::string GetProfileString(std::string_view fileName, std::string_view section,
                             std::string_view key, std::string_view defaultValue) {
    if (const auto text = ReadProfile(fileName))
        if (auto value = FindIniValue(*text, section, key))
            return std::move(*value);
    while (!defaultValue.empty() && defaultValue.back() == ' ')
        defaultValue.remove_suffix(1);
    return std::string(defaultValue);
}

std::vector<std::string> GetProfileSectionNames(std::string_view fileName) {
    const auto text = ReadProfile(fileName);
    return text ? TIniText(*text).SectionNames() : std::vector<std::string>();
}

std::vector<std::string> GetProfileKeyNames(std::string_view fileName, std::string_view section) {
    const auto text = ReadProfile(fileName);
    return text ? TIniText(*text).KeyNames(section) : std::vector<std::string>();
}

// Names are checked before the file is opened, so a bad name raises without touching the file.
void WriteProfileString(std::string_view fileName, std::string_view section, std::string_view key,
                        std::string_view value) {
    CheckIniNames(section, key);
    EditProfile(fileName, [&](TIniText& ini) {
        // An unchanged value skips the write. A missing key compares nullopt against the value and
        // is unequal, so even an empty value creates the key.
        if (ini.Value(section, key) == value)
            return false;
        ini.SetValue(section, key, value);
        return true;
    });
}

// Always reports a change, so the file is rewritten even when the section already matches.
// ReplaceSection checks the names inside the edit.
void WriteProfileSection(std::string_view fileName, std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& values) {
    EditProfile(fileName, [&](TIniText& ini) {
        ini.ReplaceSection(section, values);
        return true;
    });
}

// A missing file is created with mode 0600, and O_NOFOLLOW refuses a symbolic link at the path.
// ENOENT here means a missing directory. The mode keeps only the owner's write bit as it was, plus
// owner read: 0644 becomes 0600 and 0444 becomes 0400.
void RestrictProfileToOwner(std::string_view fileName) {
    const std::filesystem::path host = HostPath(ProfileFilePath(fileName));
    const TFileDescriptor fd(OpenRegularFile(host, O_RDONLY | O_CREAT | O_NOFOLLOW, 0600));
    if (!fd.Valid()) {
        if (errno == ENOENT)
            throw EWinError(kErrorPathNotFound);
        RaiseHostError(errno);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 ||
        ::fchmod(fd.Get(), (info.st_mode & S_IWUSR) | S_IRUSR) != 0)
        RaiseHostError(errno);
}

// When nothing is removed, the edit reports no change and the file is not rewritten.
void EraseProfileSection(std::string_view fileName, std::string_view section) {
    EditProfile(fileName, [&](TIniText& ini) { return ini.EraseSection(section); });
}

void DeleteProfileKey(std::string_view fileName, std::string_view section, std::string_view key) {
    EditProfile(fileName, [&](TIniText& ini) { return ini.DeleteKey(section, key); });
}

} // namespace orv
