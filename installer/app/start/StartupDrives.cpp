#include "installer/app/start/StartupDrives.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "platform/machine/Drives.h"
#include "platform/text/TextCase.h"

#include <cctype>
#include <exception>

namespace orv {

namespace {

// The letter of "X:"; 0 for a UNC name or no directory at all.
char DriveLetter(const std::string& startDir) {
    const std::string drive = ExtractFileDrive(startDir);
    if (drive.size() != 2 || drive[1] != ':' ||
        std::isalpha(static_cast<unsigned char>(drive[0])) == 0)
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(drive[0])));
}

bool StandsFor(EStartupDrive kind, char letter, const std::string& path) {
    if (kind == EStartupDrive::Network)
        return SameText(NetworkConnection(letter), ExcludeTrailingBackslash(path));
    const auto target = SubstitutionTarget(letter);
    return target && SameText(ExcludeTrailingBackslash(*target), ExcludeTrailingBackslash(path));
}

void Connect(EStartupDrive kind, char letter, const std::string& path) {
    if (kind == EStartupDrive::Network)
        ConnectNetworkDrive(letter, ExcludeTrailingBackslash(path));
    else if (letter != 0)
        SubstituteDrive(letter, path);
}

// A letter in use for something else gives way first (a network drive is
// disconnected, a substitution removed).
void MapDrive(EStartupDrive kind, char letter, const std::string& path) {
    if (letter != 0 && DriveType(std::string(1, letter) + ":") != TDriveType::NoRootDir) {
        if (StandsFor(kind, letter, path))
            return;
        if (!NetworkConnection(letter).empty())
            DisconnectNetworkDrive(letter);
        else if (SubstitutionTarget(letter))
            RemoveSubstitution(letter);
    }
    Connect(kind, letter, path);
}

} // namespace

std::string MapStartupDrive(EStartupDrive kind, const std::string& startDir,
                            const std::string& path) {
    const auto reachable = [&startDir] { return !startDir.empty() && DirExists(startDir); };
    try {
        if (reachable())
            return startDir;
        try {
            MapDrive(kind, DriveLetter(startDir), path);
        } catch (const std::exception&) {
            // A single attempt: the start directory decides.
        }
        if (reachable())
            return startDir;
    } catch (const std::exception&) {
        // The drives cannot be told (a damaged drives file): the start
        // directory check reports what is wrong.
        if (!startDir.empty())
            return startDir;
    }
    return IncludeTrailingBackslash(path);
}

} // namespace orv
