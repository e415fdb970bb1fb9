/*
 * Puts a registry store or an ini-file store behind TCustomIniFile and decides once, in the
 * constructor, whether it may be written. The constructor creates the file's folder, builds the
 * store, optionally restricts the file to its owner, and then probes with a test write. If any of
 * these fails, IsReadOnly becomes true. From then on every change and UpdateFile does nothing,
 * while reads still reach the store. The destructor flushes and swallows any error.
 */
#include "foundation/settings/ProgIni.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/ProgramPaths.h"
#include "foundation/settings/RegistryIniFile.h"
#include "platform/registry/PrivateProfile.h"

#include <exception>

namespace orv {

namespace {

constexpr std::string_view kProbeSection = "CheckWrite";
constexpr std::string_view kProbeName = "Success";

// Any std::exception from the write, the delete or the flush counts as "not writable". When all
// three succeed, the probe value is gone again.
bool CanWrite(TCustomIniFile& store) {
    try {
        store.WriteInteger(kProbeSection, kProbeName, 1);
        store.DeleteKey(kProbeSection, kProbeName);
        store.UpdateFile();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A bare file name gives an empty directory, so nothing is created for it.
void CreateFolderOf(const std::string& fileName) {
    try {
        if (const std::string dir = ExtractFileDir(fileName); !dir.empty())
            ForceDirectories(dir);
    } catch (const std::exception&) {
        // The write probe tells what this means for the store.
    }
}

} // namespace

std::string ProgramRegistryKey(std::string_view fileName) {
    return "Software\\ORV\\" + ProgramNameOf(fileName);
}

TProgIni::TProgIni(std::string fileName, bool useRegistry, bool readOnly, bool ownerOnly)
    : TCustomIniFile(std::move(fileName)), Registry(useRegistry), IsReadOnly(readOnly) {
    if (Registry) {
        Store = std::make_unique<TRegistryIniFile>(RegistryKey());
    } else {
        if (!IsReadOnly)
            CreateFolderOf(FileName());
        Store = std::make_unique<TIniFile>(FileName());
        // The restriction comes before the probe, so the test write already goes to the restricted
        // file.
        if (!IsReadOnly && ownerOnly)
            IsReadOnly = !RestrictToOwner();
    }
    // The probe is skipped when the store is already read-only. Such a store is never written, not
    // even by the probe.
    if (!IsReadOnly)
        IsReadOnly = !CanWrite(*Store);
}

// UpdateFile does nothing for a read-only store, so only a writable store flushes here.
TProgIni::~TProgIni() {
    try {
        UpdateFile();
    } catch (const std::exception&) {
        // Nothing is left to tell at the end of the program.
    }
}

bool TProgIni::RestrictToOwner() {
    // Neither a registry store nor a read-only store has a file to restrict, so both report
    // success.
    if (Registry || IsReadOnly)
        return true;
    try {
        RestrictProfileToOwner(FileName());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string TProgIni::RegistryKey() const {
    return ProgramRegistryKey(FileName());
}

std::string TProgIni::ReadString(std::string_view section, std::string_view name,
                                 std::string_view defaultValue) const {
    return Store->ReadString(section, name, defaultValue);
}

void TProgIni::WriteString(std::string_view section, std::string_view name,
                           std::string_view value) {
    // A read-only store drops the write without raising an error.
    if (!IsReadOnly)
        Store->WriteString(section, name, value);
}

std::vector<std::string> TProgIni::ReadSection(std::string_view section) const {
    return Store->ReadSection(section);
}

std::vector<std::string> TProgIni::ReadSections() const {
    return Store->ReadSections();
}

std::vector<std::string> TProgIni::ReadSectionValues(std::string_view section) const {
    return Store->ReadSectionValues(section);
}

void TProgIni::EraseSection(std::string_view section) {
    if (!IsReadOnly)
        Store->EraseSection(section);
}

void TProgIni::DeleteKey(std::string_view section, std::string_view name) {
    if (!IsReadOnly)
        Store->DeleteKey(section, name);
}

void TProgIni::UpdateFile() {
    if (!IsReadOnly)
        Store->UpdateFile();
}

} // namespace orv
