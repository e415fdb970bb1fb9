#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The drives file of the emulated machine ("drives.ini" in its root, UTF-8,
// documented in docs/DRIVES.md): which drive letters exist, what they are and
// where they lie on the host, which UNC shares exist, and the Windows version
// the programs see. A user edits it by hand, so it is checked completely and a
// mistake is reported with its line.
namespace orv {

// The values of GetDriveType.
enum class TDriveType {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
};

struct TDriveEntry {
    char Letter = 'C';
    TDriveType Type = TDriveType::Fixed; // a substituted drive has its target's type
    bool Substituted = false;
    // Absolute; empty for a removable drive without a medium, for a network
    // drive reached through its share and for a substituted drive.
    std::filesystem::path HostDir;
    std::string Unc;    // network drives: "\\server\share"
    std::string Target; // substituted drives: a full Windows path on another drive
    bool KeepsAcls = true;
};

struct TWindowsVersion {
    unsigned Major = 6;
    unsigned Minor = 1;
    unsigned Build = 0;
};

struct TDrivesConfig {
    TWindowsVersion Version;
    std::vector<TDriveEntry> Drives; // in letter order
    std::vector<std::pair<std::string, std::filesystem::path>> Shares;

    const TDriveEntry* Drive(char letter) const;
    // The host directory of a share, compared without case; nothing when unknown.
    std::optional<std::filesystem::path> Share(std::string_view unc) const;
};

// Reads and checks the text of a drives file; relative host directories are
// taken from `root`. Raises EWinError (invalid data) naming the file and the
// line of the first mistake.
TDrivesConfig ParseDrivesFile(std::string_view text, const std::filesystem::path& file,
                              const std::filesystem::path& root);

// What a new machine starts with: C: in the root's "drive_c", Z: the host's "/".
std::string DefaultDrivesFileText();

// "\\server\share" with nothing after it, or nothing when the text is not one.
std::optional<std::string> UncShareName(std::string_view text);

// The section of a drive letter in the file, "Drive X".
std::string DriveSectionName(char letter);

} // namespace orv
