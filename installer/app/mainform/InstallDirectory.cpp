/*
 * Converts installation directories between a single path and the drive-list and edit pair the
 * window shows, and derives the proposed directory and the browse dialog's start folder.
 * CompleteBaseDirectory walks the sub-directory recursively from its first component to its last.
 */
#include "installer/app/mainform/InstallDirectory.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

namespace orv {

namespace {

// The limit of characters shown in the edit, counted by Utf8FirstChars.
constexpr std::size_t kShownPathChars = 260;

bool IsRootOnly(std::string_view subDir) {
    return subDir.empty() || subDir == "\\";
}

// The text after the last backslash, and the text before it.
std::string_view LastComponent(std::string_view path) {
    // Without a backslash, the whole path is the last component and the parent is empty.
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
std::string_view ParentPart(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

} // namespace

bool IsUncPath(std::string_view path) {
    return path.starts_with("\\\\");
}

std::string FullInstallDirectory(std::string_view drive, std::string_view path) {
    if (IsUncPath(path))
        return std::string(path);
    return std::string(drive) + std::string(path);
}

TShownDirectory SplitShownDirectory(std::string_view dir) {
    const std::string full = ExcludeTrailingBackslash(dir);
    TShownDirectory shown;
    if (IsUncPath(full)) {
        shown.Path = full;
        shown.Unc = true;
        return shown;
    }
    // The drive is plain ASCII in every path that has one; the rest is
    // counted in characters, never cutting one in half.
    shown.Drive = Utf8FirstChars(full, 2);
    // The path is the part after the drive: "C:\Program Files\" gives Drive "C:" and Path
    // "\Program Files".
    shown.Path = Utf8FirstChars(std::string_view(full).substr(shown.Drive.size()), kShownPathChars);
    return shown;
}

std::string CompleteBaseDirectory(std::string_view base, std::string_view subDir) {
    // An empty or bare "\" sub-directory adds nothing to the base.
    if (IsRootOnly(subDir))
        return std::string(base);
    const std::string_view last = LastComponent(subDir);
    const std::string upperBase = UpperCase(base);
    // The base is searched, ignoring case, for "\" followed by the last component anywhere in it.
    // With base "D:\ORV" and "ORV\Prog", "\Prog" is not found, so the recursion on "ORV" finds
    // "\ORV" and returns "D:\ORV", and "Prog" is then appended.
    if (upperBase.find("\\" + UpperCase(last)) != std::string::npos)
        return std::string(base);
    return IncludeTrailingBackslash(CompleteBaseDirectory(base, ParentPart(subDir))) +
           std::string(last);
}

std::string BrowseStartDirectory(std::string_view dir) {
    std::string start(dir);
    // Climbs while the path has at least four characters, contains a backslash at index 3 or
    // later, and does not exist. So "C:\A\B" stops at "C:\A", never at "C:\".
    while (start.size() >= 4 && start.find('\\', 3) != std::string::npos && !DirectoryExists(start))
        start = ExtractFileDir(ExcludeTrailingBackslash(start));
    return start;
}

std::string ProposedInstallDirectory(std::string_view orvDriveEx, std::string_view orvDrive,
                                     std::string_view defaultDir,
                                     std::string_view defaultInstallDir) {
    const bool remembered = !orvDriveEx.empty();
    // The remembered ORVDriveEx pairs with DefaultDir; otherwise ORVDrive is used with
    // DefaultInstallDir. An empty base becomes "C:".
    std::string_view base = remembered ? orvDriveEx : orvDrive;
    if (base.empty())
        base = "C:";
    std::string_view subDir = remembered ? defaultDir : defaultInstallDir;
    // Only one leading backslash is dropped before completing.
    if (subDir.starts_with('\\'))
        subDir.remove_prefix(1);
    return CompleteBaseDirectory(base, subDir);
}

} // namespace orv
