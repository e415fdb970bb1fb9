#pragma once

#include <string>
#include <string_view>
#include <vector>

// The copies a backup archive has not taken in yet, in a folder beside it
// ("NAME.bak.pending"). A file about to be replaced is copied there, and the
// copy reaches the disk before the file is touched, so a run killed at any
// moment leaves the old bytes of everything it replaced. The archive takes
// the copies in when the run ends, or, after a crash, when the next operation
// on the installation starts.
//
// The folder also marks a run that has not finished: while it is there, the
// archive beside it may hold the only copy of old bytes, so it is added to
// and never replaced.
namespace orv {

struct TPendingCopy {
    std::string StoredName; // the member's name in the archive
    std::string Path;       // the copy of the file's bytes
};

class TPendingBackup {
public:
    explicit TPendingBackup(std::string_view archivePath);

    const std::string& Folder() const { return FolderPath; }
    // Whether a run of this archive has started and not finished.
    bool Started() const;
    // Makes the folder, durably.
    void Start();
    // Copies the file under the next number, and its stored name beside the
    // copy; both are on the disk when this returns. A copy whose name did not
    // make it is never taken in.
    void Add(const std::string& fileName, const std::string& storedName);
    // The copies in the order they were added; a copy that a crash left
    // without its name, or a name without its copy, is left out.
    std::vector<TPendingCopy> Copies() const;
    // Removes every copy (the archive has them), keeping the mark.
    void Clear();
    // Removes the folder: the run is over.
    void Finish();

private:
    std::string FolderPath;
    std::string BackupFolder;
    unsigned long Next = 0;
};

} // namespace orv
