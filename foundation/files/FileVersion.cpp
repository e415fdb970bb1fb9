/*
 * Reads version resources through ReadVersionInfo and answers three questions: a named string, the
 * fixed numeric version, and whether one file is older than another. IsFileOlder compares numeric
 * versions when both files have one and otherwise compares the files' contents. ComparableVersion
 * turns only the bad-executable error into "no version" and lets every other error through.
 */
#include "foundation/files/FileVersion.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/SysFolders.h"
#include "platform/resources/VersionInfo.h"
#include "platform/system/WinError.h"

namespace orv {

std::string GetFileVersionString(std::string_view fileName, std::string_view name) {
    const std::optional<TVersionInfo> info = ReadVersionInfo(fileName);
    if (!info)
        return "";
    // The lookup is by exact key, so a name the table lacks gives an empty string, just as a file
    // without version information does.
    const auto found = info->Strings.find(name);
    return found == info->Strings.end() ? "" : found->second;
}

std::optional<TFileVersionNumber> GetFileVersionNumber(std::string_view fileName) {
    const std::optional<TVersionInfo> info = ReadVersionInfo(fileName);
    // A resource without the fixed part has no number, even when it carries strings.
    if (!info || !info->HasFixed)
        return std::nullopt;
    return TFileVersionNumber{info->FileVersionMS, info->FileVersionLS};
}

namespace {

// A damaged executable has no version to compare: Windows could read none
// from it either, and the contents decide.
std::optional<TFileVersionNumber> ComparableVersion(std::string_view fileName) {
    try {
        return GetFileVersionNumber(fileName);
    } catch (const EWinError& error) {
        if (error.Code != kErrorBadExeFormat)
            throw;
        return std::nullopt;
    }
}

} // namespace

bool IsFileOlder(std::string_view first, std::string_view second) {
    const auto firstVersion = ComparableVersion(first);
    const auto secondVersion = ComparableVersion(second);
    // Major decides first and Minor only breaks a tie, so equal versions are not older. Example:
    // Major 5, Minor 3 against Major 5, Minor 7 is older.
    if (firstVersion && secondVersion)
        return firstVersion->Major < secondVersion->Major ||
               (firstVersion->Major == secondVersion->Major &&
                firstVersion->Minor < secondVersion->Minor);
    // When either side lacks a version, any difference counts as older, so two differing
    // unversioned files are each older than the other.
    return !FilesHaveSameContents(first, second);
}

std::string GetCommonControlsVersion() {
    return GetFileVersionString(GetSystemDir() + "\\comctl32.dll", "FileVersion");
}

} // namespace orv
