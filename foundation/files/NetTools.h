#pragma once

#include <string>
#include <string_view>

// The maker's network tests (unit NetTools), on the drives of the emulated
// machine.
namespace orv {

// Not a UNC name, and the drive of its first three characters is remote.
bool IsNetworkDrive(std::string_view path);
// A UNC name, or a path on a network drive.
bool IsNetworkPath(std::string_view path);
// For a UNC name its "\\server\share"; otherwise the share the path's drive
// is connected to; empty when none.
std::string NetworkPathOfDrive(std::string_view path);
// Whether the drive of the path is substituted (as SUBST), and what for.
bool IsSubstitutedDrive(std::string_view path);
std::string SubstitutedDriveTarget(std::string_view path);

} // namespace orv
