#pragma once

#include "platform/files/DosAttributes.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the Windows file functions told about files and directories, for
// Windows paths of the emulated machine.
namespace orv {

using TFileTime = std::chrono::system_clock::time_point;

struct TFileInfo {
    std::string Name; // the name on disk, without directory
    std::uint32_t Attributes = kAttrNormal;
    std::uint64_t Size = 0;
    TFileTime Created;
    TFileTime LastAccess;
    TFileTime LastWrite;

    bool IsDirectory() const { return (Attributes & kAttrDirectory) != 0; }
};

// Nothing when the path names nothing or cannot be reached (no such drive, a
// drive without a medium, a name Windows refuses). A damaged drives file is
// still raised: it is not the same as a missing file.
std::optional<TFileInfo> FileInfo(std::string_view path);
std::uint32_t FileAttributes(std::string_view path); // kInvalidAttributes when missing
bool FileExists(std::string_view path);              // a file, not a directory
bool DirectoryExists(std::string_view path);

// The entries of a directory matching the last component of `pattern` (see
// MatchesWildcard), in name order without case; "." and ".." are left out, as
// are host names that no Windows name can spell. A pattern without wildcards
// finds that one entry in any case. Raises EWinError (path not found) when
// the directory does not exist.
std::vector<TFileInfo> FindFiles(std::string_view pattern);

// Raise EWinError.
void SetFileAttributes(std::string_view path, std::uint32_t attributes);
void SetLastWriteTime(std::string_view path, TFileTime time);

} // namespace orv
