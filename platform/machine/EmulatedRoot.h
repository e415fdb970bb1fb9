#pragma once

#include <filesystem>

// The host directory that holds the emulated Windows machine: drive C: as
// "drive_c", the registry hives, and the drives file. It is created with its
// defaults the first time a program of the family needs it.
namespace orv {

// $ORV_ROOT, else $XDG_DATA_HOME/orv, else ~/.local/share/orv. Creates nothing.
std::filesystem::path EmulatedRootDir();

// The root, created with its defaults when its drives file is missing. Safe
// when several processes do it at once: one creates, the others wait for it
// and find it done. Existing folders and hives are never touched.
std::filesystem::path EmulatedRoot();

// The drives file of the root ("drives.ini"); the root is created first.
std::filesystem::path DrivesFilePath();

} // namespace orv
