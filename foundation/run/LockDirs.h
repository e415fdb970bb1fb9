#pragma once

#include "platform/files/WinFile.h"

#include <optional>
#include <string>
#include <string_view>

// Directories marked as alive by a lock file held open without sharing: while
// its process runs nobody else can open the file for writing; once the
// process has ended, however it ended, anybody can, and the directory is
// stale. Directories this unit creates are readable by their owner only.
namespace orv {

inline constexpr std::string_view kWorkLockFileName = "workfile.lck";
inline constexpr std::string_view kClearLockFileName = "cleardir.lck";

class TLockDirectory {
public:
    // Takes the lock at once, and ends the program when it cannot.
    explicit TLockDirectory(std::string_view directory);
    // Releases the lock.
    virtual ~TLockDirectory();
    TLockDirectory(const TLockDirectory&) = delete;
    TLockDirectory& operator=(const TLockDirectory&) = delete;

    // Creates the directory (with its missing parents) and the lock file,
    // replacing an old one, held for reading and writing without sharing.
    // On failure shows "Ошибка (code) записи в каталог "dir"." with the
    // program's file name as caption and, with `haltOnFailure`, ends the
    // program (exit status 1). True when the lock is held.
    bool Acquire(bool haltOnFailure);
    // Closes and deletes the lock file; with DeleteOnRelease also deletes
    // the directory with everything in it, as far as it can.
    void Release();

    bool Locked() const { return Handle.has_value(); }
    // With a trailing "\".
    const std::string& Path() const { return DirPath; }
    std::string LockFilePath() const { return DirPath + LockFileName; }

    const std::string LockFileName{kWorkLockFileName};
    bool DeleteOnRelease = false;

protected:
    struct TNoLock {};
    // Only remembers the directory; the derived constructor locks.
    TLockDirectory(std::string_view directory, TNoLock);
    // The directory was renamed while locked.
    void Moved(std::string_view directory);

private:
    std::optional<TWinFile> Handle;
    std::string DirPath;
};

// Creates a directory with its missing parents, each readable by its owner
// only. Raises EWinError.
void ForcePrivateDirectories(std::string_view directory);

// True when the lock file exists and cannot be opened for writing without
// sharing; its content after a first byte 1 is then the owner text (code page
// 1251 on disk, given back in UTF-8).
bool DirectoryInUse(std::string_view directory, std::string_view lockFileName,
                    std::string* ownerText = nullptr);

// Removes the stale private directories below `directory` ("~??????~.~-~",
// "~??????~.$-$", "~??????~.LES", and "~??????~.new" once unchanged for a
// minute, since a live one gets its lock only after it appears); with
// `deleteThis` also the directory's own
// content. Unless `nested`, the clean-up lock "cleardir.lck" is taken first
// and false returned when another process holds it. False when a live
// directory was found. Symbolic links are never followed.
bool ClearDirectory(std::string_view directory, bool deleteThis, bool nested);

// "\x01Компьютер: %s, пользователь: %s" in code page 1251, as written into
// the clean-up lock.
std::string ClearLockContent();

} // namespace orv
