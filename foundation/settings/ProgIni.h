#pragma once

#include "foundation/settings/CustomIniFile.h"

#include <memory>

// A program's settings store: an ini file, or the registry key
// "Software\ORV\" + the file's program name under the current user. A store
// that cannot be written is read-only: its writes are dropped without a word
// and the program goes on with what it reads.
namespace orv {

class TProgIni : public TCustomIniFile {
public:
    // The folder of an ini file is created when missing (unless `readOnly`;
    // failures are left to the write probe). Unless `readOnly` is asked, the
    // store writes, deletes and flushes a test value; when that fails the
    // store is read-only. With `ownerOnly` an ini file is made readable by its
    // owner only before anything is written to it (a file that will hold a
    // secret); a store that cannot be made so is read-only. The current
    // user's registry is always readable by its owner only.
    TProgIni(std::string fileName, bool useRegistry, bool readOnly, bool ownerOnly = false);
    // Flushes the store.
    ~TProgIni() override;

    bool UseRegistry() const { return Registry; }
    bool ReadOnly() const { return IsReadOnly; }
    // Before a secret goes into the store: an ini file is made readable by its
    // owner only (later writes keep that). False when that fails. The user's
    // registry always is, and a read-only store writes nothing.
    bool RestrictToOwner();
    // "Software\ORV\" + the program name of the file name (also without registry).
    std::string RegistryKey() const;

    std::string ReadString(std::string_view section, std::string_view name,
                           std::string_view defaultValue) const override;
    void WriteString(std::string_view section, std::string_view name,
                     std::string_view value) override;
    std::vector<std::string> ReadSection(std::string_view section) const override;
    std::vector<std::string> ReadSections() const override;
    std::vector<std::string> ReadSectionValues(std::string_view section) const override;
    void EraseSection(std::string_view section) override;
    void DeleteKey(std::string_view section, std::string_view name) override;
    void UpdateFile() override;

private:
    std::unique_ptr<TCustomIniFile> Store;
    bool Registry;
    bool IsReadOnly;
};

// "Software\ORV\" + ProgramNameOf(fileName).
std::string ProgramRegistryKey(std::string_view fileName);

} // namespace orv
