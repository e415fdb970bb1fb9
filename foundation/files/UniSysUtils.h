#pragma once

#include <string>
#include <string_view>

// The path operations of the maker's units SysUtilsW and UniSysUtils, with
// the results of the Delphi run-time functions of the same names. (On Windows
// these existed twice, for ANSI and wide names; here every name is UTF-8, so
// one set serves both.) Drive letters, UNC names and both delimiters "\" and
// "/" are recognised.
namespace orv {

// "C:\a\b.txt" -> "C:\a"; "C:\b.txt" -> "C:\"; "b.txt" -> "".
std::string ExtractFileDir(std::string_view fileName);
// With the trailing delimiter: "C:\a\b.txt" -> "C:\a\".
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
// From the last dot of the name on, the dot included; empty without one.
std::string ExtractFileExt(std::string_view fileName);
std::string ChangeFileExt(std::string_view fileName, std::string_view extension);
// "C:" or "\\server\share"; empty when the name has neither.
std::string ExtractFileDrive(std::string_view fileName);
std::string IncludeTrailingBackslash(std::string_view path);
std::string ExcludeTrailingBackslash(std::string_view path);

// Creates a directory with all missing parents; false when one cannot be
// created. An empty name raises ESystemError 3 "Невозможно создать каталог".
bool ForceDirectories(std::string_view dir);
// Removes an empty directory; false when it cannot.
bool RemoveDir(std::string_view dir);

} // namespace orv
