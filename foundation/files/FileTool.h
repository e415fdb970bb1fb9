#pragma once

#include <string>
#include <string_view>

// The maker's file and directory tools (unit FileTool).
namespace orv {

// Creates a directory with all missing parents. When that fails, raises
// EOrvError "Неправильное имя каталога: " and the directory if the program's
// RaiseDirectoryErrors flag is set, else returns false.
bool ForceDirs(std::string_view dir);

// Whether the trimmed name is an existing directory or file. Never raises for
// a drive that cannot be reached (an empty floppy drive gives false).
bool DirExists(std::string_view dir);
bool FileExistsTrimmed(std::string_view fileName);

// Deletes the files of `dir` (each first set to normal attributes), its
// subdirectories too when `recurse`, and `dir` itself at the end when
// `deleteSelf`. The root of a drive or share, a name of three characters or
// less, and the host folders of the drives are never touched (false). A
// failure raises ESystemError with the system text and the name in
// parentheses, unless `quiet`, when the rest is still deleted and false
// returned.
bool DeleteDirectory(std::string_view dir, bool deleteSelf, bool recurse, bool quiet);

// The help file to use for a name: a ".hlp" name prefers the ".chm" file of
// the same name on Windows Vista and later; when the chosen file is missing
// the other extension is tried; a ".hlp" file whose ".gid" file is older than
// its ".cnt" file loses the ".gid" file. Empty when neither exists.
std::string ResolveHelpFile(std::string_view fileName);

// Both files can be read, have the same size and the same bytes (compared
// in blocks of 64 KiB).
bool FilesHaveSameContents(std::string_view first, std::string_view second);

// Files protected by the system cannot be replaced; this platform protects none.
bool IsProtectedSystemFile(std::string_view fileName);

// Inflates a raw-data resource in the maker's form (a 4-byte prefix, then raw
// Deflate data) and saves it under the file name, replacing an older file.
// False on any error.
bool ExtractRawResource(std::string_view resourceName, std::string_view fileName);

} // namespace orv
