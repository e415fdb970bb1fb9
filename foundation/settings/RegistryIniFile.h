#pragma once

#include "foundation/settings/CustomIniFile.h"
#include "platform/registry/Registry.h"

// A registry key used like an ini file: its subkeys are the sections and
// their named values the values. Texts are written as string values; a
// DWORD value reads as its decimal text, any other kind as missing.
namespace orv {

class TRegistryIniFile : public TCustomIniFile {
public:
    // Creates the key when it is missing; a key that cannot be created is
    // left for the first write to report.
    explicit TRegistryIniFile(std::string key, TRootKey root = TRootKey::CurrentUser);

    TRootKey Root() const { return RootKey; }

    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const override;
    // Raise ESystemError with the system's text and the key.
    void WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override;
    std::vector<std::string> ReadSection(std::string_view section) const override;
    std::vector<std::string> ReadSections() const override;
    void EraseSection(std::string_view section) override;
    void DeleteKey(std::string_view section, std::string_view name) override;
    void UpdateFile() override;

private:
    // The section's key; an empty section is the key itself.
    std::string SectionKey(std::string_view section) const;

    TRootKey RootKey;
};

} // namespace orv
