/*
 * Maps ini operations onto the registry below RootKey. The key named at construction holds one
 * subkey per section, and an empty section means the key itself; each name is a value in that key.
 * Changes go through Write, which turns an EWinError into an ESystemError that names the section
 * key. Enumerations go through NamesOrNone, which turns only "file not found" into an empty list.
 * The constructor tries to create the key and ignores a failure.
 */
#include "foundation/settings/RegistryIniFile.h"

#include "foundation/core/Errors.h"
#include "platform/system/WinError.h"

namespace orv {

namespace {

template <typename Change> void Write(const std::string& key, Change change) {
    try {
        change();
    } catch (const EWinError& error) {
        throw ESystemError(error.Code, std::string(error.what()) + " (" + key + ")");
    }
}

// A key that does not exist has no names.
template <typename Enumerate> std::vector<std::string> NamesOrNone(Enumerate enumerate) {
    try {
        return enumerate();
    } catch (const EWinError& error) {
        // Any other error is rethrown as the original EWinError and is not converted.
        if (error.Code != kErrorFileNotFound)
            throw;
        return {};
    }
}

} // namespace

TRegistryIniFile::TRegistryIniFile(std::string key, TRootKey root)
    : TCustomIniFile(std::move(key)), RootKey(root) {
    try {
        RegCreateKey(RootKey, FileName());
    } catch (const EWinError&) {
        // The first write reports it, or the caller's write probe finds it.
    }
}

std::string TRegistryIniFile::SectionKey(std::string_view section) const {
    // For example, key "Software\ORV\ORVAUTO" and section "IniFile" give
    // "Software\ORV\ORVAUTO\IniFile".
    return section.empty() ? FileName() : FileName() + "\\" + std::string(section);
}

std::string TRegistryIniFile::ReadString(std::string_view section, std::string_view name,
                                         std::string_view defaultValue) const {
    const auto value = RegQueryValue(RootKey, SectionKey(section), name);
    // A string value is returned as stored, even when it is empty, so the default applies only to
    // a missing value or a value of another kind.
    if (value && value->IsString())
        return value->Data;
    // A DWORD of 1 reads as "1", so ReadInteger and ReadBool accept DWORD values.
    if (const auto number = value ? value->AsDWord() : std::nullopt)
        return std::to_string(*number);
    return std::string(defaultValue);
}

void TRegistryIniFile::WriteString(std::string_view section, std::string_view name,
                                   std::string_view value) {
    // The error message names the section key but not the value name.
    Write(SectionKey(section),
          [&] { RegSetValue(RootKey, SectionKey(section), name, TRegValue::String(value)); });
}

std::vector<std::string> TRegistryIniFile::ReadSection(std::string_view section) const {
    return NamesOrNone([&] { return RegEnumValues(RootKey, SectionKey(section)); });
}

std::vector<std::string> TRegistryIniFile::ReadSections() const {
    // Sections are the key's subkeys, so values stored directly in the key (the empty section) are
    // never listed as a section.
    return NamesOrNone([&] { return RegEnumKeys(RootKey, FileName()); });
}

void TRegistryIniFile::EraseSection(std::string_view section) {
    // With an empty section, SectionKey is the key itself, so the whole key is deleted.
    Write(SectionKey(section), [&] { RegDeleteKey(RootKey, SectionKey(section)); });
}

void TRegistryIniFile::DeleteKey(std::string_view section, std::string_view name) {
    Write(SectionKey(section), [&] { RegDeleteValue(RootKey, SectionKey(section), name); });
}

void TRegistryIniFile::UpdateFile() {
    // Every change of the registry is complete when it returns.
}

} // namespace orv
