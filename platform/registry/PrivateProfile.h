#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Private-profile (ini) files as the programs relied on them: a file name
// without any delimiter lies in the Windows directory; sections and keys
// compare without case; values are trimmed and lose surrounding double
// quotes; the file is in code page 1251 on disk. A write keeps every comment
// and every line it does not change, takes the file's lock and replaces the
// file atomically, so that two processes writing the same file lose nothing.
namespace orv {

// The Windows path of the file a private-profile call with `fileName` uses.
std::string ProfileFilePath(std::string_view fileName);

// The default (trailing blanks removed) when the file, section or key is missing.
std::string GetProfileString(std::string_view fileName, std::string_view section,
                             std::string_view key, std::string_view defaultValue);
std::vector<std::string> GetProfileSectionNames(std::string_view fileName);
std::vector<std::string> GetProfileKeyNames(std::string_view fileName, std::string_view section);

// Creates the file and the section when missing. Raises EWinError when the
// file cannot be written (a read-only file, a directory without write access,
// a missing directory).
void WriteProfileString(std::string_view fileName, std::string_view section, std::string_view key,
                        std::string_view value);
// Replaces the section with these values (distinct keys, in order) in one
// write of the file; raises like WriteProfileString.
void WriteProfileSection(std::string_view fileName, std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& values);
// Makes the file readable and writable by its owner only (0600; 0400 when it
// is read-only), creating it empty when it is missing; later writes keep
// that. For files that hold secrets. Raises EWinError like writing.
void RestrictProfileToOwner(std::string_view fileName);
// Do nothing when there is nothing to remove; raise EWinError like writing.
void EraseProfileSection(std::string_view fileName, std::string_view section);
void DeleteProfileKey(std::string_view fileName, std::string_view section, std::string_view key);

} // namespace orv
