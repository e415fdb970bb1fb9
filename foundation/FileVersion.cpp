/*
 * Reads the version resources of files: named string values, the fixed file version number, and an
 * older-than test. That test compares major and minor numbers and falls back to comparing file
 * contents when either file lacks a fixed version.
 */
#include "foundation/FileVersion.h"

#include "foundation/FileTool.h"
#include "foundation/SysFolders.h"
#include "platform/VersionInfo.h"

namespace orv {

std::string GetFileVersionString(std::string_view fileName, std::string_view name) {
    const std::optional<TVersionInfo> info = ReadVersionInfo(fileName);
    if (!info)
        return "";
    const auto found = info->Strings.find(name);
    // An empty result covers three cases: no version resource, no value of that name, and an empty
    // value. Callers cannot tell these apart.
    return found == info->Strings.end() ? "" : found->second;
}

std::optional<TFileVersionNumber> GetFileVersionNumber(std::string_view fileName) {
    const std::optional<TVersionInfo> info = ReadVersionInfo(fileName);
    if (!info || !info->HasFixed)
        return std::nullopt;
    return TFileVersionNumber{info->FileVersionMS, info->FileVersionLS};
}

bool IsFileOlder(std::string_view first, std::string_view second) {
    const auto firstVersion = GetFileVersionNumber(first);
    const auto secondVersion = GetFileVersionNumber(second);
    // Only Major and Minor take part, so files that differ only beyond them do not count as older.
    if (firstVersion && secondVersion)
        return firstVersion->Major < secondVersion->Major ||
               (firstVersion->Major == secondVersion->Major &&
                firstVersion->Minor < secondVersion->Minor);
    // Without both fixed versions, any difference in contents counts as older. A file that cannot
    // be read also counts as older, because the comparison answers false then.
    return !FilesHaveSameContents(first, second);
}

std::string GetCommonControlsVersion() {
    return GetFileVersionString(GetSystemDir() + "\\comctl32.dll", "FileVersion");
}

} // namespace orv
