#pragma once

#include <string_view>

// Changing files and directories as the Windows file functions did, for
// Windows paths of the emulated machine. Each raises EWinError with the code
// Windows gave. No call ever removes, replaces or moves the root of a drive
// or share.
namespace orv {

// One level, as CreateDirectory: "already exists" or "path not found".
void CreateDirectory(std::string_view path);
// The same, readable and writable by its owner only (0700): the private
// directories of a program in a temporary folder others may share.
void CreatePrivateDirectory(std::string_view path);
// An empty directory without the read-only attribute.
void RemoveDirectory(std::string_view path);
// A file that is not read-only and not in use (an open that denies deleting,
// or a running program).
void DeleteFile(std::string_view path);
// Renames or moves a file or directory; without `replaceExisting` an existing
// target fails with "already exists". A file moves to another volume by copy
// and delete, a directory does not ("not same device"). Changing only the case
// of a name renames it.
void MoveFile(std::string_view from, std::string_view to, bool replaceExisting);
// Copies content, attributes and last write time. The copy is written beside
// the target, flushed and renamed over it, so that the target is never seen
// half written, even when the process dies: it is the old file or the new.
// A target that is read-only or a directory is refused (access denied), one
// in use gives a sharing violation; with `failIfExists` an existing target
// gives "file exists".
void CopyFile(std::string_view from, std::string_view to, bool failIfExists);
// Writes a whole file in the same way: beside, flushed, renamed over, so
// that nobody ever sees it half written. The old file's permissions and
// attributes carry over to the new one.
void WriteFileAtomically(std::string_view path, std::string_view content);
// Makes the entries of a directory (files created, renamed or removed in it)
// survive a crash, as the content of a flushed file does.
void FlushDirectory(std::string_view path);

} // namespace orv
