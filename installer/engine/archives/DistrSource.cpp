/*
 * Finds the bytes of each distribution item: a loose file under SourceDir, a copy already in
 * TempDir, a member extracted from an archive, a file joined from ".z" volumes, or a file the host
 * supplies after asking the user. LocateDistrFile chooses among these, RequestDistrFile talks to
 * the host, and the packing list's disk labels tell which files lie on other disks. OrderByDisk
 * uses the same labels to sort the install order.
 */
#include "installer/engine/archives/DistrSource.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/archives/MemberFailure.h"
#include "installer/engine/archives/Volumes.h"
#include "installer/engine/common/UserAbort.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/machine/Drives.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <charconv>

namespace orv {

namespace {

[[noreturn]] void RaiseNotFound(std::string_view path) {
    throw EOrvError(
        LangFormatMessage(kRuntimeMessages, 118, "Файл \"%s\" не найден", {std::string(path)}));
}

// Parses the whole label as a decimal integer: "3" gives 3, while "", "3a" or "A" give
// kNoDiskNumber, which sorts such items last.
int DiskNumber(std::string_view label) {
    int number = 0;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), number);
    return error == std::errc() && end == label.data() + label.size() && !label.empty()
               ? number
               : kNoDiskNumber;
}

} // namespace

std::string TDistrSource::DiskLabel(std::string_view fileName) const {
    if (!PackingList)
        return "";
    const TProgramLstFileItem* item = PackingList->FindByName(fileName);
    return item != nullptr ? item->Dsk() : "";
}

std::string TDistrSource::ItemDiskLabel(const TProgramLstFileItem& item) const {
    // An item inside an archive is looked up by the archive's name; when that name has no label,
    // its first volume's name is tried, e.g. "setup.arc" and then "setup.z0".
    const std::string& name = item.Arc().empty() ? item.FileName() : item.Arc();
    std::string label = DiskLabel(name);
    if (label.empty())
        label = DiskLabel(ChangeFileExt(name, ".z0"));
    return label;
}

void TDistrSource::RequestDistrFile(std::string& path) {
    if (Silent || !OnRequestFile)
        return;
    switch (OnRequestFile(path, DiskLabel(ExtractFileName(path)))) {
    case kRequestFileFound: {
        if (!FileExists(path))
            RaiseNotFound(path);
        // The copy lets the file outlive a disk change. SameText keeps a file already in TempDir
        // from being copied onto itself, and a failed copy keeps its system code.
        const std::string copy = TempDir + ExtractFileName(path);
        if (!SameText(copy, path)) {
            try {
                CopyFile(path, copy, false);
            } catch (const EWinError& e) {
                throw ESystemError(e.Code, e.what());
            }
            path = copy;
        }
        return;
    }
    case kRequestFileAbort:
        RaiseUserAbort();
    case kRequestFileSkip:
        throw EIgnore();
    default:
        return;
    }
}

std::string TDistrSource::LocateDistrFile(std::string_view name) {
    std::string path = SourceDir + std::string(name);
    if (FileExists(path))
        return path;
    const std::string fileName = ExtractFileName(name);
    // A file fetched or joined by an earlier call already sits in TempDir under its bare name.
    if (const std::string fetched = TempDir + fileName; FileExists(fetched))
        return fetched;
    // A labelled file is asked for directly. Otherwise, when its ".z0" volume is labelled, the
    // volumes name.z0, name.z1, ... are joined into TempDir, and the host is asked for each one
    // that is missing. When neither applies, or joining found no volume, the host is asked for the
    // file itself.
    if (!DiskLabel(name).empty()) {
        RequestDistrFile(path);
    } else if (const std::string joined = TempDir + fileName;
               !DiskLabel(ChangeFileExt(name, ".z0")).empty() &&
               JoinVolumes(
                   path, joined, ".z", [this](std::string& volume) { RequestDistrFile(volume); }, 0,
                   false)) {
        path = joined;
    } else {
        RequestDistrFile(path);
    }
    // The host may answer without supplying the file, or is not asked at all when Silent, so the
    // file's existence is checked once more.
    if (!FileExists(path))
        RaiseNotFound(path);
    return path;
}

bool TDistrSource::ExtractFromArchive(std::string_view archivePath, std::string_view memberName) {
    Archives.Extract(archivePath, memberName, TempDir);
    return true;
}

TSourceFile TDistrSource::SourceFileFor(const TProgramLstFileItem& item) {
    if (UpdateMode)
        return {TempDir + item.DistrName(), true};
    if (!item.Arc().empty()) {
        ExtractFromArchive(LocateDistrFile(item.Arc()), item.FileName());
        return {TempDir + item.FileName(), true};
    }
    return {LocateDistrFile(item.FileName()), false};
}

std::vector<TProgramLstFileItem*>
TDistrSource::OrderByDisk(const TProgramLstFileItems& items) const {
    std::vector<std::pair<int, TProgramLstFileItem*>> numbered;
    numbered.reserve(items.Count());
    for (std::size_t i = 0; i < items.Count(); ++i) {
        TProgramLstFileItem& item = items.Item(i);
        // Stores the derived label on the item itself, so that its Dsk names the disk even for
        // archived or split items.
        item.SetValue("Dsk", ItemDiskLabel(item));
        numbered.emplace_back(DiskNumber(item.Dsk()), &item);
    }
    // The sort is stable, so items with the same number keep the order they were given in.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TProgramLstFileItem*> ordered;
    ordered.reserve(numbered.size());
    for (const auto& [number, item] : numbered)
        ordered.push_back(item);
    return ordered;
}

bool IsOnRemovableDisk(std::string_view dir) {
    // Only a path with its colon at index 1, as in "A:\...", can qualify; a UNC path never does.
    return dir.find(':') == 1 && DriveType(dir.substr(0, 2)) == TDriveType::Removable;
}

} // namespace orv
