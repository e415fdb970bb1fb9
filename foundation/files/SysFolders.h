#pragma once

#include <string>

// The folders the programs use, as the maker's tool units found them. Without
// a trailing "\" unless said.
namespace orv {

std::string GetWindowsDir();
std::string GetSystemDir();
// "ProgramFilesDir" and "CommonFilesDir" of
// HKLM\Software\Microsoft\Windows\CurrentVersion; empty when absent.
std::string GetProgramFilesDir();
std::string GetCommonFilesDir();
// The common files folder + "\Microsoft Shared\DAO\" (with the "\").
std::string GetDataAccessDir();
// With the trailing "\": the system's temporary folder; when it is missing,
// the folder named by TMP, then TEMP; when both are empty, the drive of the
// Windows directory + "\TEMP\".
std::string GetTempDir();
// The running program's file, its folder with "\" and without.
std::string GetProgramFileName();
std::string GetProgramPath();
std::string GetProgramDir();
// The Start-menu programs folder for shortcuts: the common one when it
// exists, else the user's.
std::string GetProgramsFolder();
// The per-user application data folder: local, else roaming, else the
// Windows directory + "\Application Data".
std::string GetUserAppDataDir();
// The user's documents folder, else the drive of the Windows directory +
// "\My Documents".
std::string GetUserDocumentsDir();

} // namespace orv
