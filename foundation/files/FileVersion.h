#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// File versions as the maker's units read them from version resources (of PE
// files, and of our own executables through their version note).
namespace orv {

// The string `name` ("FileVersion", "ProductVersion", "ProductName", ...) of
// the first translation the file lists, or of "040904E4"; empty when the file
// has no version information. A damaged executable raises EWinError.
std::string GetFileVersionString(std::string_view fileName, std::string_view name);

// The numeric file version, high and low 32-bit halves.
struct TFileVersionNumber {
    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
};
std::optional<TFileVersionNumber> GetFileVersionNumber(std::string_view fileName);

// The file newer test: `first` is older than `second` when both have numeric
// versions and first's is smaller (major half first); without versions (a
// damaged executable has none), when the two files differ in size or content.
bool IsFileOlder(std::string_view first, std::string_view second);

// The "FileVersion" of "comctl32.dll" in the system directory.
std::string GetCommonControlsVersion();

} // namespace orv
