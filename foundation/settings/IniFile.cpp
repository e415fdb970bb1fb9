/*
 * Implements the ini-file store by handing each call to the private-profile functions, always with
 * the file name given at construction. Reads pass through unchanged. Every change runs inside
 * Write, which turns an EWinError into an ESystemError with the same code and with the profile
 * file's path added to the message. UpdateFile has nothing to do.
 */
#include "foundation/settings/IniFile.h"

#include "foundation/core/Errors.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

// Runs a change of the file; the system's failure becomes the programs' error.
template <typename Change> void Write(const std::string& fileName, Change change) {
    try {
        change();
    } catch (const EWinError& error) {
        // The message becomes the system's text followed by the path in parentheses, as in
        // "message (path)"; the error code is kept as it was.
        throw ESystemError(error.Code,
                           std::string(error.what()) + " (" + ProfileFilePath(fileName) + ")");
    }
}

} // namespace

TIniFile::TIniFile(std::string fileName) : TCustomIniFile(std::move(fileName)) {}

std::string TIniFile::ReadString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue) const {
    return GetProfileString(FileName(), section, name, defaultValue);
}

void TIniFile::WriteString(std::string_view section, std::string_view name,
                           std::string_view value) {
    // The lambda captures the string views by reference. Write runs it before returning, so they
    // are still alive when it uses them.
    Write(FileName(), [&] { WriteProfileString(FileName(), section, name, value); });
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    return GetProfileKeyNames(FileName(), section);
}

std::vector<std::string> TIniFile::ReadSections() const {
    return GetProfileSectionNames(FileName());
}

void TIniFile::EraseSection(std::string_view section) {
    Write(FileName(), [&] { EraseProfileSection(FileName(), section); });
}

void TIniFile::DeleteKey(std::string_view section, std::string_view name) {
    Write(FileName(), [&] { DeleteProfileKey(FileName(), section, name); });
}

void TIniFile::UpdateFile() {
    // Every write has replaced the file by the time it returned.
}

} // namespace orv
