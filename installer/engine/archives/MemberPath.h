#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a member's stored name puts it below the folder it is extracted to.
namespace orv {

struct TMemberPath {
    std::string RelPath; // components joined by "\"
    bool IsDirectory = false;
};

// The relative Windows path of a stored name ("/" or "\" between folders).
// Nothing for a name that could leave the folder: empty, absolute (a leading
// "/" or "\"), with a drive or stream (":"), or with a component of only dots
// and blanks other than "." (which Windows reads as ".."). Empty and "."
// components are dropped; a trailing delimiter names a folder.
std::optional<TMemberPath> MemberRelPath(std::string_view storedName);

} // namespace orv
