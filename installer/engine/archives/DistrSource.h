#pragma once

#include "installer/engine/archives/ArchiveList.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "installer/engine/lists/ProgramLstFileItem.h"
#include "installer/engine/lists/ProgramLstFileItems.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How the engine finds the files of a distribution: loose, in an archive,
// joined from volumes, or on another disk that the host asks the user for.
// The engine object derives from TDistrSource and keeps these fields as its
// own.
namespace orv {

// The host's answers to a file request.
enum TRequestFileAnswer : int {
    kRequestFileFound = 1, // the path now names the file
    kRequestFileAbort = 2,
    kRequestFileSkip = 5,
};

// The host's file request (OnRequestFile): the expected path, which the host
// may change to where the file is, and the disk label of the file's name
// (empty when the packing list does not name it). Returns a TRequestFileAnswer;
// any other value does nothing.
using TRequestFileEvent = std::function<int(std::string& path, const std::string& diskLabel)>;

// Where an item's bytes are taken from for copying; a temporary file is
// deleted after the copy.
struct TSourceFile {
    std::string Path;
    bool Temporary = false;
};

// The value that stands for an item without a disk number.
constexpr int kNoDiskNumber = 2147483647;

class TDistrSource {
public:
    virtual ~TDistrSource() = default;

    std::string SourceDir; // the distribution, with a trailing backslash
    std::string TempDir;   // the engine's temporary directory, with a trailing backslash
    bool Silent = false;
    bool UpdateMode = false;
    std::unique_ptr<TProgramLstFile> PackingList; // may be absent
    TArchiveList Archives;
    TRequestFileEvent OnRequestFile;

    // The Dsk of the packing list's item for the file name; empty without a
    // packing list or such an item.
    std::string DiskLabel(std::string_view fileName) const;
    // DiskLabel of the item's Arc, or of its FileName without one; when that
    // gives nothing, of the same name with the extension ".z0".
    std::string ItemDiskLabel(const TProgramLstFileItem& item) const;

    // Asks the host for a file that is not where expected (not when Silent or
    // without OnRequestFile). When the host answers that `path` now names the
    // file, the file must exist (message 118) and is copied into TempDir under
    // its own name; `path` then names the copy, which stays when the disk is
    // changed. Abort raises message 79, skip raises EIgnore.
    void RequestDistrFile(std::string& path);

    // The full path of a distribution file (`name` relative to the
    // distribution): in SourceDir, fetched or joined earlier into TempDir, on
    // another disk, or joined from volumes. Raises message 118 when it cannot
    // be found.
    std::string LocateDistrFile(std::string_view name);

    // Extracts the member into TempDir through the archive cache; failures
    // raise.
    bool ExtractFromArchive(std::string_view archivePath, std::string_view memberName);

    // Where the item's bytes come from: in update mode TempDir + DistrName
    // (written there by the update); for an item in an archive, the member
    // extracted into TempDir; otherwise the located loose file.
    TSourceFile SourceFileFor(const TProgramLstFileItem& item);

    // The install order from removable disks: every item's Dsk becomes its
    // ItemDiskLabel, and the items are ordered by Dsk as a number, items
    // without a number last, otherwise in the order given.
    std::vector<TProgramLstFileItem*> OrderByDisk(const TProgramLstFileItems& items) const;
};

// Whether a directory lies on a floppy-type drive: its first colon is its
// second character and the drive is removable.
bool IsOnRemovableDisk(std::string_view dir);

} // namespace orv
