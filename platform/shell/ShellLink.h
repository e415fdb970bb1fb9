#pragma once

#include "platform/machine/DrivesFile.h"

#include <chrono>
#include <cstdint>
#include <string>

// The Windows shell-link (.lnk) binary format, as the shell's link object
// saved it: the header, the LinkInfo that locates the target (a local volume
// and base path, or a network share and the path below it), the string data
// and the terminal block. Strings are stored as UTF-16; the LinkInfo paths in
// code page 1251 and, since they may hold any character, also as UTF-16.
namespace orv {

struct TShellLink {
    std::string Target; // full Windows path: "C:\..." or "\\server\share\..."
    std::string Arguments;
    std::string WorkingDir;
    std::string IconLocation;
    int IconIndex = 0;
    std::string Description;

    // What the header repeats about the target file (zero when it is missing).
    std::uint32_t FileAttributes = 0;
    std::uint64_t FileSize = 0;
    std::chrono::system_clock::time_point Created{};
    std::chrono::system_clock::time_point LastAccess{};
    std::chrono::system_clock::time_point LastWrite{};

    // The volume of the target's drive.
    TDriveType DriveType = TDriveType::Fixed;
    std::uint32_t DriveSerial = 0;
    std::string VolumeLabel;
    // "\\server\share" of a network drive; a UNC target carries its own.
    std::string NetName;
};

// Raises EWinError (invalid parameter) for a target that is no full path or a
// string longer than the format can hold.
std::string ShellLinkBytes(const TShellLink& link);

} // namespace orv
