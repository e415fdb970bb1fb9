#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules of the folder choice that do not depend on the window: the
// refusal of a drive root and the texts of the file list's splitter.
namespace orv {

inline constexpr const char* kSelectDirectorySection = "TSelectDirectoryDialog";

// A directory whose parent is itself: "C:\" or "C:".
bool IsDriveRoot(std::string_view dir);

// A folder as the edit shows it: without the trailing backslash, except for
// a drive root ("C:\").
std::string DirectoryText(std::string_view dir);

// The error to show for the chosen directory; nothing when it may be taken.
std::optional<std::string> RefuseDirectory(std::string_view dir, bool allowRoot);

// The splitter's hint: key 1 while the file list is hidden, key 2 while shown.
std::string FileListHint(bool shown);

// The file list starts hidden unless it shows every file.
bool FileListStartsShown(std::string_view mask);

} // namespace orv
