#pragma once

#include <cstdint>
#include <string_view>

// Access for the local users, which Windows granted by an inherited access
// entry for the group "Users": here the group of the files.
namespace orv {

// Gives the group read and write access to the directory and everything
// below it (and search access to directories, execute where the owner may
// execute). Raises EWinError for the first file that cannot be changed.
void GrantGroupWriteAccess(std::string_view dir);

// The file's Unix permission bits (0777: owner, group, others), without the
// set-id and sticky bits. Raises EWinError when the file cannot be reached.
std::uint32_t FilePermissions(std::string_view path);

} // namespace orv
