/*
 * Keeps directories alive with a lock file held open without sharing, and removes private
 * directories whose lock nobody holds any more. TLockDirectory creates the directory chain and the
 * lock file in Acquire, and closes and deletes it in Release, which can also remove the whole
 * directory. ClearDirectory takes its own clean-up lock, then ClearContent walks the stale-name
 * patterns and calls ClearDirectory again with nested set for each match. In a nested call, a
 * directory that vanishes counts as success. DirectoryInUse judges liveness by trying to open the
 * lock file for writing without sharing.
 */
#include "foundation/run/LockDirs.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/system/MachineNames.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"

#include <chrono>
#include <cstdlib>
#include <exception>

namespace orv {

namespace {

// A name pattern appended to the directory path and passed to FindFiles.
struct TStalePattern {
    const char* Pattern;
    // A directory under this name is being made and gets its lock only after
    // it appears: it counts as stale once it has not changed for a while.
    bool BeingMade;
};
// Only the .new pattern waits for age; matches of the others are examined at once.
constexpr TStalePattern kPatterns[] = {{"~??????~.~-~", false},
                                       {"~??????~.$-$", false},
                                       {"~??????~.LES", false},
                                       {"~??????~.new", true}};
// Far longer than making a directory and locking it ever takes.
constexpr std::chrono::minutes kBeingMadeFor{1};
// An owner text is a line; a lock file longer than this is not ours.
constexpr std::size_t kMaxOwnerBytes = 4096;

// The caption is the program's file name without its path; code is the EWinError code.
void ShowLockFailure(int code, const std::string& directory) {
    const std::string text =
        "Ошибка (" + std::to_string(code) + ") записи в каталог \"" + directory + "\".";
    ShowMessageBox(EMessageKind::Error, text, ExtractFileName(GetProgramFileName()));
}

// Either code means the path is gone; callers treat that as nothing to do.
bool IsMissing(const EWinError& error) {
    return error.Code == kErrorPathNotFound || error.Code == kErrorFileNotFound;
}

// The clean-up of one directory's content once its pattern matched.
bool ClearContent(const std::string& dir, bool deleteThis, bool nested) {
    bool result = true;
    for (const auto& [pattern, beingMade] : kPatterns) {
        std::vector<TFileInfo> found;
        try {
            found = FindFiles(dir + pattern);
        } catch (const EWinError& error) {
            // Only a nested directory may disappear while its owner removes it; at the top level a
            // missing directory is passed on as an error.
            if (nested && IsMissing(error))
                return true; // its owner removed it meanwhile
            throw;
        }
        for (const TFileInfo& entry : found) {
            // Files and reparse points are skipped, so symbolic links are never entered.
            if (!entry.IsDirectory() || (entry.Attributes & kAttrReparsePoint))
                continue;
            // A .new directory written within the last minute may still be waiting for its lock,
            // so it is left and the result becomes false.
            if (beingMade && std::chrono::system_clock::now() - entry.LastWrite < kBeingMadeFor) {
                result = false;
                continue;
            }
            // Each match is cleared as nested, under the caller's clean-up lock. The call is
            // written first so it always runs, and `&& result` keeps an earlier false after a
            // later success.
            result = ClearDirectory(dir + entry.Name, false, true) && result;
        }
    }
    // Only the directory itself or a nested one is deleted, and only while its work lock is free;
    // a live lock returns false.
    if (deleteThis || nested) {
        if (DirectoryInUse(dir, kWorkLockFileName))
            return false;
        DeleteDirectory(dir, result && nested, result, true);
    }
    return result;
}

} // namespace

TLockDirectory::TLockDirectory(std::string_view directory, TNoLock)
    : DirPath(IncludeTrailingBackslash(directory)) {}

TLockDirectory::TLockDirectory(std::string_view directory) : TLockDirectory(directory, TNoLock{}) {
    Acquire(true);
}

TLockDirectory::~TLockDirectory() {
    Release();
}

// Returns true at once when the lock is already held. CreateAlways replaces a lock file left by an
// ended process; a file held by a live owner fails to open and reaches the report.
bool TLockDirectory::Acquire(bool haltOnFailure) {
    if (Handle)
        return true;
    try {
        ForcePrivateDirectories(DirPath);
        Handle.emplace(LockFilePath(), kAccessRead | kAccessWrite, kShareNone,
                       TCreation::CreateAlways);
        return true;
    } catch (const EWinError& error) {
        ShowLockFailure(error.Code, DirPath);
    }
    // The failure is shown before exiting, so the user sees why the program ended.
    if (haltOnFailure)
        std::exit(1);
    return false;
}

void TLockDirectory::Release() {
    if (Handle) {
        Handle.reset();
        try {
            DeleteFile(LockFilePath());
        } catch (const EWinError&) {
            // Someone else's lock by now, or gone already.
        }
    }
    // Runs even when no lock was held.
    if (DeleteOnRelease) {
        try {
            DeleteDirectory(DirPath, true, true, true);
        } catch (const std::exception&) {
            // What cannot be deleted stays; the next clean-up tries again.
        }
    }
}

// Only the remembered path changes; nothing on disk is touched.
void TLockDirectory::Moved(std::string_view directory) {
    DirPath = IncludeTrailingBackslash(directory);
}

// Recurses upward first, so each missing parent is created before its child. An empty path, or one
// whose parent is empty or the path itself, raises path-not-found.
void ForcePrivateDirectories(std::string_view directory) {
    const std::string dir = ExcludeTrailingBackslash(directory);
    if (dir.empty())
        throw EWinError(kErrorPathNotFound);
    if (DirectoryExists(dir))
        return;
    const std::string parent = ExtractFileDir(dir);
    if (parent.empty() || parent == dir)
        throw EWinError(kErrorPathNotFound);
    ForcePrivateDirectories(parent);
    try {
        CreatePrivateDirectory(dir);
    } catch (const EWinError& error) {
        // A concurrent creator is tolerated: already-exists is swallowed when the directory now
        // exists.
        if (error.Code != kErrorAlreadyExists || !DirectoryExists(dir))
            throw;
    }
}

bool DirectoryInUse(std::string_view directory, std::string_view lockFileName,
                    std::string* ownerText) {
    const std::string file = IncludeTrailingBackslash(directory) + std::string(lockFileName);
    if (!FileExists(file))
        return false;
    try {
        // The open succeeds only when nobody holds the lock. The probe closes when it leaves
        // scope, and the directory counts as free.
        const TWinFile probe(file, kAccessWrite, kShareNone, TCreation::OpenExisting);
        return false;
    } catch (const EWinError& error) {
        // A file gone between the existence check and the open is not in use; any other error
        // means it is held.
        if (IsMissing(error))
            return false;
    }
    if (ownerText) {
        ownerText->clear();
        try {
            TWinFile reader(file, kAccessRead, kShareRead | kShareWrite | kShareDelete,
                            TCreation::OpenExisting);
            // Reads at most 4096 bytes. Owner text exists only when the first byte is 1, and the
            // rest is converted from code page 1251.
            std::string content(kMaxOwnerBytes, '\0');
            content.resize(reader.Read(content.data(), content.size()));
            if (!content.empty() && content.front() == '\x01')
                *ownerText = Cp1251ToUtf8(std::string_view(content).substr(1));
        } catch (const EWinError&) {
            // Held without read sharing: in use, owner unknown.
        }
    }
    return true;
}

std::string ClearLockContent() {
    return "\x01" +
           Utf8ToCp1251("Компьютер: " + ComputerName() + ", пользователь: " + UserName(true));
}

bool ClearDirectory(std::string_view directory, bool deleteThis, bool nested) {
    const std::string dir = IncludeTrailingBackslash(directory);
    std::optional<TWinFile> clearLock;
    // Only the top-level call takes cleardir.lck, with read sharing so others can read the owner
    // text. A failure to create it is taken as another cleaner at work.
    if (!nested) {
        try {
            ForcePrivateDirectories(dir);
            clearLock.emplace(dir + std::string(kClearLockFileName), kAccessWrite, kShareRead,
                              TCreation::CreateAlways);
            clearLock->Write(ClearLockContent());
            clearLock->Flush();
        } catch (const EWinError&) {
            return false; // another process is cleaning up
        }
    }
    bool result = false;
    try {
        result = ClearContent(dir, deleteThis, nested);
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
    }
    if (clearLock) {
        clearLock.reset();
        try {
            DeleteFile(dir + std::string(kClearLockFileName));
        } catch (const EWinError&) {
            // The next cleaner holds it already.
        }
    }
    return result;
}

} // namespace orv
