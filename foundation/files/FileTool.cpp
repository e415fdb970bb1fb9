/*
 * File and directory tools. Existence checks trim names first, and directory creation raises only
 * when a process flag asks for it. Tree deletion goes through a deleter that keeps going after
 * errors and reports the first one. Help-file choice switches between .hlp and .chm, two files are
 * compared byte by byte, and compressed resources can be extracted to files. System failures
 * arrive as EWinError and become either a return value or an ESystemError carrying the path.
 */
#include "foundation/files/FileTool.h"

#include "foundation/core/Errors.h"
#include "foundation/core/Zlib.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/machine/Drives.h"
#include "platform/resources/RawResources.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"

#include <optional>

namespace orv {

namespace {

// True for a path that must never be deleted as a tree: a root, a short name,
// the emulated machine, the host folder of one of its drives or shares, or
// any folder above them.
bool IsProtectedTree(std::string_view dir) {
    // The length is taken after dropping a trailing backslash, so "C:\" counts as 2 characters and
    // is protected, while "C:\ab" counts as 5.
    return ExcludeTrailingBackslash(dir).size() <= 3 || HoldsMachineFolder(dir);
}

// Deletes what it can; remembers the first failure.
class TTreeDeleter {
public:
    // Each step runs through Attempt, so a failure on one entry still lets its siblings and
    // parents be tried.
    explicit TTreeDeleter(bool recurse) : Recurse(recurse) {}

    void DeleteContents(const std::string& dir) {
        std::vector<TFileInfo> entries;
        // When the folder cannot be listed, nothing below it is touched.
        if (!Attempt(dir, [&] { entries = FindFiles(dir + "\\*"); }))
            return;
        for (const TFileInfo& entry : entries) {
            const std::string path = dir + "\\" + entry.Name;
            // The reparse flag is tested before IsDirectory, so a directory link is never
            // descended. Without recursion, a directory link stays in place.
            if (entry.Attributes & kAttrReparsePoint) {
                // A link goes itself; what it points to is never touched.
                if (Recurse || !entry.IsDirectory())
                    Attempt(path, [&] { DeleteFile(path); });
            } else if (!entry.IsDirectory()) {
                Attempt(path, [&] {
                    // Clearing the attributes first lets a read-only file be deleted.
                    SetFileAttributes(path, kAttrNormal);
                    DeleteFile(path);
                });
            } else if (Recurse) {
                // Contents go first because a directory can only be removed once it is empty.
                DeleteContents(path);
                RemoveSelf(path);
            }
        }
    }

    void RemoveLink(const std::string& link) {
        Attempt(link, [&] { DeleteFile(link); });
    }

    void RemoveSelf(const std::string& dir) {
        Attempt(dir, [&] {
            // A read-only attribute on the folder is cleared before removing it.
            if (FileAttributes(dir) & kAttrReadOnly)
                SetFileAttributes(dir, kAttrNormal);
            RemoveDirectory(dir);
        });
    }

    const std::optional<ESystemError>& Failure() const { return FirstFailure; }

private:
    // Only EWinError is caught; any other exception ends the whole deletion.
    template <typename Action> bool Attempt(const std::string& name, Action action) {
        try {
            action();
            return true;
        } catch (const EWinError& error) {
            // Later failures are dropped; the first keeps the system code and gets the name
            // appended.
            if (!FirstFailure)
                FirstFailure.emplace(error.Code, std::string(error.what()) + " (" + name + ")");
            return false;
        }
    }

    bool Recurse;
    std::optional<ESystemError> FirstFailure;
};

std::string WithExtension(std::string_view fileName, std::string_view extension) {
    return ChangeFileExt(fileName, extension);
}

} // namespace

bool ForceDirs(std::string_view dir) {
    bool created = false;
    try {
        created = ForceDirectories(dir);
    } catch (const EOrvError&) {
        created = false;
    }
    // An exception from ForceDirectories is treated as a plain failure; only the process flag
    // decides whether that raises.
    if (!created && ProcessFlags().RaiseDirectoryErrors)
        throw EOrvError("Неправильное имя каталога: " + std::string(dir));
    return created;
}

bool DirExists(std::string_view dir) {
    // A blank name is false without asking the system.
    const std::string_view name = Trim(dir);
    return !name.empty() && DirectoryExists(name);
}

bool FileExistsTrimmed(std::string_view fileName) {
    const std::string_view name = Trim(fileName);
    return !name.empty() && FileExists(name);
}

bool DeleteDirectory(std::string_view dir, bool deleteSelf, bool recurse, bool quiet) {
    const std::string path = ExcludeTrailingBackslash(Trim(dir));
    // The protection test sees the name after trimming and after dropping the trailing backslash.
    if (IsProtectedTree(path))
        return false;
    TTreeDeleter deleter(recurse);
    const std::optional<TFileInfo> top = FileInfo(path);
    // A link given as the tree is removed as a link, and only when deleteSelf is set.
    if (top && (top->Attributes & kAttrReparsePoint)) {
        // A link given as the tree goes itself; what it points to is never touched.
        if (!deleteSelf)
            return false;
        deleter.RemoveLink(path);
    } else {
        deleter.DeleteContents(path);
        if (deleteSelf)
            deleter.RemoveSelf(path);
    }
    // Unless quiet, the first failure is raised after everything else has been tried; quiet turns
    // it into false.
    if (deleter.Failure() && !quiet)
        throw *deleter.Failure();
    return !deleter.Failure();
}

std::string ResolveHelpFile(std::string_view fileName) {
    std::string chosen(fileName);
    const bool hlp = SameText(ExtractFileExt(fileName), ".hlp");
    // Major version 6 or above; the .chm file is preferred only when it exists.
    if (hlp && WindowsVersion().Major >= 6 && FileExists(WithExtension(fileName, ".chm")))
        chosen = WithExtension(fileName, ".chm");
    // For example, a missing "a.hlp" next to an existing "a.chm" gives "a.chm". Any other missing
    // extension, such as "a.txt", tries "a.hlp".
    if (!FileExists(chosen)) {
        const std::string other = SameText(ExtractFileExt(chosen), ".hlp")
                                      ? WithExtension(chosen, ".chm")
                                      : WithExtension(chosen, ".hlp");
        if (!FileExists(other))
            return "";
        chosen = other;
    }
    if (SameText(ExtractFileExt(chosen), ".hlp")) {
        const auto gid = FileInfo(WithExtension(chosen, ".gid"));
        const auto cnt = FileInfo(WithExtension(chosen, ".cnt"));
        // The .gid file is deleted only when both files have their info and the .gid file is
        // older.
        if (gid && cnt && gid->LastWrite < cnt->LastWrite) {
            try {
                DeleteFile(WithExtension(chosen, ".gid"));
            } catch (const EWinError&) {
                // A stale index the help viewer rebuilds anyway.
            }
        }
    }
    return chosen;
}

bool FilesHaveSameContents(std::string_view first, std::string_view second) {
    try {
        TWinFile a(first, kAccessRead, kShareRead | kShareWrite, TCreation::OpenExisting);
        TWinFile b(second, kAccessRead, kShareRead | kShareWrite, TCreation::OpenExisting);
        // Files of different sizes are never read.
        if (a.Size() != b.Size())
            return false;
        constexpr std::size_t kBlock = 65536;
        std::string blockA(kBlock, '\0');
        std::string blockB(kBlock, '\0');
        while (true) {
            const std::size_t gotA = a.Read(blockA.data(), kBlock);
            const std::size_t gotB = b.Read(blockB.data(), kBlock);
            // Both the counts and the bytes read must match.
            if (gotA != gotB || blockA.compare(0, gotA, blockB, 0, gotB) != 0)
                return false;
            // A short block marks the end. For two files of 65536 bytes, the second turn reads 0
            // from each, and 0 < kBlock gives true.
            if (gotA < kBlock)
                return true;
        }
    } catch (const EWinError&) {
        // Any open or read error means not the same.
        return false;
    }
}

bool IsProtectedSystemFile(std::string_view) {
    return false;
}

// Looks up the resource by name; a resource shorter than the 4-byte prefix gives false.
bool ExtractRawResource(std::string_view resourceName, std::string_view fileName) {
    const std::optional<std::string_view> resource = FindRawResource(resourceName);
    if (!resource || resource->size() < 4)
        return false;
    try {
        // The whole stream is inflated before the file is created, so damaged data never opens the
        // target. CreateAlways replaces an existing file.
        const std::string content = RawInflate(resource->substr(4));
        TWinFile file(fileName, kAccessWrite, kShareNone, TCreation::CreateAlways);
        file.Write(content);
        return true;
    } catch (const EWinError&) {
        return false;
    } catch (const EOrvError&) {
        return false;
    }
}

} // namespace orv
