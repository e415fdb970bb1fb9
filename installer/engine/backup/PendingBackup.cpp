/*
 * Keeps a backup's not-yet-archived copies as numbered pairs in a pending folder: "N.name" holds
 * the stored name and "N.data" holds the file's bytes. Add writes the name atomically before
 * copying the data. Copies only returns pairs where both exist and the name is readable, sorted by
 * N. Next is computed lazily from the highest existing number, so a later run continues the
 * numbering. Clear resets Next so that the next Add scans the folder again.
 */
#include "installer/engine/backup/PendingBackup.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace orv {

namespace {

constexpr std::string_view kNameSuffix = ".name";
constexpr std::string_view kCopySuffix = ".data";
// A stored name is a path; anything longer is not one of ours.
constexpr std::uint64_t kNameLimit = 32768;

// The number of "N.name"; nothing for any other file name.
std::optional<unsigned long> CopyNumber(std::string_view fileName) {
    // A bare ".name" or a name without that suffix is rejected. For example, "12.name" yields 12.
    if (fileName.size() <= kNameSuffix.size() || !fileName.ends_with(kNameSuffix))
        return std::nullopt;
    const std::string_view digits = fileName.substr(0, fileName.size() - kNameSuffix.size());
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Anything after the digits, or no digits at all, rejects the file name.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

std::optional<std::string> ReadName(const std::string& path) {
    TWinFile file(path, kAccessRead, kShareRead, TCreation::OpenExisting);
    // An empty name or one above the limit is treated as not ours, and its copy is skipped.
    if (file.Size() == 0 || file.Size() > kNameLimit)
        return std::nullopt;
    return file.ReadAll();
}

} // namespace

TPendingBackup::TPendingBackup(std::string_view archivePath)
    : FolderPath(std::string(archivePath) + ".pending\\"),
      BackupFolder(ExtractFileDir(archivePath)) {}

bool TPendingBackup::Started() const {
    return DirectoryExists(ExcludeTrailingBackslash(FolderPath));
}

void TPendingBackup::Start() {
    ForceDirs(FolderPath);
    // The backup folder and its parent are flushed, so the new folder's entry survives a crash.
    FlushDirectory(BackupFolder);
    FlushDirectory(ExtractFileDir(BackupFolder));
}

void TPendingBackup::Add(const std::string& fileName, const std::string& storedName) {
    // Zero means the folder has not been scanned. With "3.name" and "7.name" present, Next becomes
    // 8.
    if (Next == 0) {
        for (const TFileInfo& info : FindFiles(FolderPath + "*" + std::string(kNameSuffix)))
            if (const auto number = CopyNumber(info.Name))
                Next = std::max(Next, *number);
        ++Next;
    }
    const std::string base = FolderPath + std::to_string(Next++);
    WriteFileAtomically(base + std::string(kNameSuffix), storedName);
    CopyFile(fileName, base + std::string(kCopySuffix), false);
}

std::vector<TPendingCopy> TPendingBackup::Copies() const {
    std::vector<std::pair<unsigned long, TPendingCopy>> found;
    for (const TFileInfo& info : FindFiles(FolderPath + "*" + std::string(kNameSuffix))) {
        const auto number = CopyNumber(info.Name);
        if (!number)
            continue;
        const std::string base = FolderPath + std::to_string(*number);
        const std::string copy = base + std::string(kCopySuffix);
        if (!FileExists(copy))
            continue;
        const std::optional<std::string> name = ReadName(base + std::string(kNameSuffix));
        if (name)
            found.push_back({*number, {*name, copy}});
    }
    // Sorting by number, and not by listed name order, keeps "10" after "9".
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TPendingCopy> copies;
    copies.reserve(found.size());
    for (auto& [number, copy] : found)
        copies.push_back(std::move(copy));
    return copies;
}

void TPendingBackup::Clear() {
    DeleteDirectory(FolderPath, false, true, false);
    Next = 0;
}

void TPendingBackup::Finish() {
    // Unlike Clear, this call's first argument differs, and the backup folder is flushed so the
    // removal reaches the disk.
    DeleteDirectory(FolderPath, true, true, false);
    FlushDirectory(BackupFolder);
}

} // namespace orv
