/*
 * Reads and writes the installation's configuration file. Whole groups of keys go through
 * TIniFile, and single keys through direct profile calls. The product section names the section
 * for most keys. Station versions use a fixed section keyed by computer name.
 */
#include "installer/engine/setup/InstallRecords.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/settings/IniFile.h"
#include "installer/engine/common/SetupIniValues.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/system/MachineNames.h"

namespace orv {

namespace {

constexpr std::string_view kStationSection = "StationSetup";

// Writes only when the key is missing or differs. Using !value as the read default makes a stored
// value that reads back as that default count as different, so it gets rewritten.
void WriteBoolIfChanged(TIniFile& ini, std::string_view section, std::string_view name,
                        bool value) {
    if (!ini.ValueExists(section, name) || ini.ReadBool(section, name, !value) != value)
        ini.WriteBool(section, name, value);
}

} // namespace

std::string InstallConfigFile(std::string_view installDir) {
    return IncludeTrailingBackslash(installDir) + std::string(kInstallConfigName);
}

TInstallConfig ReadInstallConfig(std::string_view installDir, std::string_view productSection,
                                 std::string_view targetGroup) {
    // Missing keys fall back to the product section for SectionName, to targetGroup for GroupName,
    // and to false for both options.
    const TIniFile ini(InstallConfigFile(installDir));
    TInstallConfig config;
    config.SectionName = ini.ReadString(productSection, "SectionName", productSection);
    config.GroupName = ini.ReadString(productSection, "GroupName", targetGroup);
    config.BackupFiles = ini.ReadBool(productSection, "BackupFiles", false);
    config.RenewService = ini.ReadBool(productSection, "OrvRenewService", false);
    return config;
}

void WriteInstallConfig(std::string_view installDir, std::string_view productSection,
                        const TInstallConfig& config) {
    TIniFile ini(InstallConfigFile(installDir));
    // Options and Distr are rewritten on every install. Distr is the installation directory plus
    // "DISTR", with no trailing backslash.
    ini.WriteString(productSection, "Options", "* REDISTR");
    ini.WriteString(productSection, "Distr", IncludeTrailingBackslash(installDir) + "DISTR");
    ini.WriteString(productSection, "SectionName", config.SectionName);
    ini.WriteString(productSection, "GroupName", config.GroupName);
    // The two options go through WriteBackupOptions, so they too are written only when changed.
    WriteBackupOptions(installDir, productSection, config.BackupFiles, config.RenewService);
}

void WriteBackupOptions(std::string_view installDir, std::string_view productSection,
                        bool backupFiles, bool renewService) {
    TIniFile ini(InstallConfigFile(installDir));
    WriteBoolIfChanged(ini, productSection, "BackupFiles", backupFiles);
    WriteBoolIfChanged(ini, productSection, "OrvRenewService", renewService);
}

void WriteStationRecord(std::string_view installDir, std::string_view version) {
    // The key is this computer's name, so each station sharing the installation keeps its own
    // version line.
    WriteProfileString(InstallConfigFile(installDir), kStationSection, ComputerName(), version);
}

std::string ReadMakeDistr(std::string_view installDir, std::string_view productSection) {
    return GetProfileString(InstallConfigFile(installDir), productSection, "MakeDistr", "");
}

void WriteMakeDistr(std::string_view installDir, std::string_view productSection,
                    std::string_view dir) {
    WriteProfileString(InstallConfigFile(installDir), productSection, "MakeDistr", dir);
}

} // namespace orv
