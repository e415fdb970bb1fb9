#pragma once

#include <string>
#include <string_view>
#include <vector>

// The syntax of Windows paths, as the system's path functions treated it:
// drive letters, UNC names "\\server\share", "\" and "/" as delimiters, "." and
// "..", and the trimming of trailing dots and blanks. Nothing here touches the
// host; mapping to host files is in PathMapping.h.
namespace orv {

bool IsPathDelimiter(char ch);

// A full path taken apart. `Root` is "C:" (letter upper-cased) or
// "\\server\share"; `Components` are the names below it.
struct TWindowsPathParts {
    std::string Root;
    std::vector<std::string> Components;
    bool TrailingDelimiter = false;
};

// Makes a path full and normal as GetFullPathName did: "C:foo", "\foo" and
// "foo" are taken from `currentDir` (a full path); "." and ".." are applied
// but never lead above the root of the drive or share; repeated delimiters
// collapse; a component ending in one dot loses it, and the last component
// loses trailing dots and blanks. The "\\?\" prefix is accepted. A trailing
// delimiter is kept. Raises EWinError for an empty path (invalid name) and for
// a UNC name without a share (bad network path).
std::string NormalWindowsPath(std::string_view path, std::string_view currentDir);

// Splits a path that NormalWindowsPath returned.
TWindowsPathParts SplitFullPath(std::string_view fullPath);
std::string JoinFullPath(const TWindowsPathParts& parts);

// True when the full path names the root of its drive or share.
bool IsRootPath(std::string_view fullPath);

// A name that CreateFile would refuse: empty, control characters or one of
// < > : " | ? *.
bool IsValidFileName(std::string_view name);

} // namespace orv
