#pragma once

#include "platform/machine/DrivesFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Drives of the emulated machine as the Windows drive functions reported them,
// all taken from the drives file of the root.
namespace orv {

// The checked drives file; read again only when it changed. Raises EWinError
// with the file's line when it is damaged.
std::shared_ptr<const TDrivesConfig> CurrentDrives();

TWindowsVersion WindowsVersion();

// Accepts "C:", "C:\" or "\\server\share\"; NoRootDir for a letter or share
// that does not exist (as GetDriveType).
TDriveType DriveType(std::string_view root);

// Bit 0 is A:, bit 25 is Z: (as GetLogicalDrives).
std::uint32_t LogicalDrives();

struct TDiskSpace {
    std::uint64_t FreeForCaller = 0;
    std::uint64_t Total = 0;
    std::uint64_t TotalFree = 0;
};

// The space of the volume holding a path (as GetDiskFreeSpaceEx). Raises EWinError.
TDiskSpace DiskFreeSpace(std::string_view path);

// Whether the volume of a path keeps access lists (the persistent-ACL flag of
// GetVolumeInformation); false when the path has no drive or share.
bool KeepsAccessLists(std::string_view path);

// "\\server\share" that a network drive is connected to; empty when the
// letter is not a network drive (as WNetGetConnection).
std::string NetworkConnection(char letter);

// The full Windows path a substituted drive stands for; nothing when the
// letter is not substituted.
std::optional<std::string> SubstitutionTarget(char letter);

// Whether a Windows folder is the emulated machine's root, the host folder of
// one of its drives or shares, or a folder that holds one of them, so that
// deleting it as a tree would take the machine or a drive with it. A folder
// that cannot be mapped counts as such.
bool HoldsMachineFolder(std::string_view path);

// Connects a letter to a share of the drives file (WNetAddConnection2); a
// letter of 0 only checks that the share can be reached. Raises EWinError:
// bad network path or name, or "already assigned" for a letter in use.
void ConnectNetworkDrive(char letter, std::string_view unc);
// Raises EWinError "not connected" when the letter is no network drive.
void DisconnectNetworkDrive(char letter);
// Makes a letter stand for a directory, as SUBST. The target must be an
// existing directory; one on a substituted drive is taken through it.
void SubstituteDrive(char letter, std::string_view target);
// Raises EWinError "invalid drive" when the letter is not substituted.
void RemoveSubstitution(char letter);

} // namespace orv
