#pragma once

#include "platform/text/TextCase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Version information of executables: the version resource of PE files (the
// Windows programs of a distribution) and the version note that the build
// embeds into our own executables (cmake/OrvVersionInfo.cmake).
namespace orv {

struct TVersionInfo {
    // The fixed part: each version as two 32-bit halves, as
    // VS_FIXEDFILEINFO; absent when the resource has none.
    bool HasFixed = false;
    std::uint32_t FileVersionMS = 0;
    std::uint32_t FileVersionLS = 0;
    std::uint32_t ProductVersionMS = 0;
    std::uint32_t ProductVersionLS = 0;
    // The strings of the first translation the file lists, or of "040904E4"
    // when it lists none ("FileVersion", "ProductVersion", "ProductName", ...).
    std::map<std::string, std::string, TextLess> Strings;
};

// Nothing when the file is missing, is no executable of either kind, or has
// no version information. Raises EWinError (bad executable format) naming the
// file when its headers, resource directory or version data point outside
// the file or contradict themselves.
std::optional<TVersionInfo> ReadVersionInfo(std::string_view fileName);

// The same for the bytes of a file; `fileName` only names it in messages.
std::optional<TVersionInfo> ParseVersionInfo(std::string_view bytes, std::string_view fileName);

} // namespace orv
