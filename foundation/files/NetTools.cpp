/*
 * Classifies paths by their first characters. Two leading delimiters mark a UNC name, and "X:"
 * marks a drive letter whose type, connection and substitution are asked of the emulated machine.
 * A path of neither form is never a network path, is never substituted, and maps to empty strings.
 */
#include "foundation/files/NetTools.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/machine/Drives.h"
#include "platform/machine/WindowsPath.h"

namespace orv {

namespace {

bool IsUnc(std::string_view path) {
    return path.size() >= 2 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1]);
}

// The drive letter of "X:...", or 0.
char DriveLetterOf(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' ? path[0] : 0;
}

} // namespace

bool IsNetworkDrive(std::string_view path) {
    // The drive root "X:\" is built from the letter alone, so "C:foo" and "C:\foo" ask about the
    // same drive.
    return !IsUnc(path) && DriveLetterOf(path) &&
           DriveType(std::string(1, DriveLetterOf(path)) + ":\\") == TDriveType::Remote;
}

bool IsNetworkPath(std::string_view path) {
    return IsUnc(path) || IsNetworkDrive(path);
}

std::string NetworkPathOfDrive(std::string_view path) {
    if (IsUnc(path))
        return ExtractFileDrive(path);
    const char letter = DriveLetterOf(path);
    return letter ? ExcludeTrailingBackslash(NetworkConnection(letter)) : "";
}

bool IsSubstitutedDrive(std::string_view path) {
    const char letter = DriveLetterOf(path);
    return letter && SubstitutionTarget(letter).has_value();
}

std::string SubstitutedDriveTarget(std::string_view path) {
    const char letter = DriveLetterOf(path);
    return letter ? SubstitutionTarget(letter).value_or("") : "";
}

} // namespace orv
