#pragma once

#include <string>
#include <string_view>

// The common settings file "orv.ini" that all programs of the maker share. It
// is always the Windows directory's file, whatever the current directory;
// every call is one complete read or write of it.
namespace orv {

inline constexpr std::string_view kCommonIniName = "orv.ini";

// An empty or missing value gives the default.
std::string ReadCommonIni(std::string_view section, std::string_view name,
                          std::string_view defaultValue);
// Raises ESystemError with the system's text and the file.
void WriteCommonIni(std::string_view section, std::string_view name, std::string_view value);

} // namespace orv
