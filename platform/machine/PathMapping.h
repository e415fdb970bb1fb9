#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Windows paths of the emulated machine and the host files they name. Every
// file, registry and ini call of the programs goes through here, so no caller
// ever builds a host path itself.
namespace orv {

// A host absolute path as a user gives it ("/home/me/distr"), which the
// programs accept wherever they take a Windows path.
bool IsHostAbsolutePath(std::string_view path);

// The full Windows path (see NormalWindowsPath): relative paths are taken
// from the current directory; a host absolute path becomes the Windows path
// of that host file (Z:\home\me\distr, or C:\... inside drive C:).
std::string FullWindowsPath(std::string_view path);

// The host file or directory a Windows path names. Each component that does
// not exist with its exact name is looked up without case; a component that
// is not there at all keeps the name given (so new files keep their case).
// Raises EWinError: invalid name (characters Windows refuses), path not found
// (no such drive), device not ready (removable drive without a medium), bad
// network path (unknown share), or the drives file's own error.
std::filesystem::path HostPath(std::string_view windowsPath);

// The Windows path of a host file: through the drive or share whose host
// directory holds it most closely, else Z:. Raises EWinError (path not found)
// only when no drive or share holds it at all.
std::string WindowsPathOfHost(const std::filesystem::path& hostPath);

// The Windows path of a folder that an environment variable (TMP, TEMP)
// names: on this host a host path. Empty when the variable is unset or empty,
// or names nothing the machine can reach.
std::string EnvironmentFolder(const char* variable);

// The process's current directory as a full Windows path, and changing it
// (SetCurrentDirectory; raises EWinError).
std::string CurrentDirectory();
void SetCurrentDirectory(std::string_view path);

} // namespace orv
