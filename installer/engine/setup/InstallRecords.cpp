#include "installer/engine/setup/InstallRecords.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/OrvIni.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/system/MachineNames.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

constexpr std::string_view kStationSection = "StationSetup";

// "orv.cfg", made from "orv.ini" when it is missing.
std::string CommonCopyFile() {
    const std::string folder = IncludeTrailingBackslash(GetCommonFilesDir()) + "ORV";
    const std::string file = folder + "\\orv.cfg";
    if (!FileExists(file)) {
        ForceDirectories(folder);
        const std::string original = ProfileFilePath(kCommonIniName);
        if (FileExists(original))
            CopyFile(original, file, true);
    }
    return file;
}

void WriteBoolIfChanged(TIniFile& ini, std::string_view section, std::string_view name,
                        bool value) {
    if (!ini.ValueExists(section, name) || ini.ReadBool(section, name, !value) != value)
        ini.WriteBool(section, name, value);
}

} // namespace

std::string InstallConfigFile(std::string_view installDir) {
    return IncludeTrailingBackslash(installDir) + "InstCfg.ini";
}

TInstallConfig ReadInstallConfig(std::string_view installDir, std::string_view productSection,
                                 std::string_view targetGroup) {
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
    ini.WriteString(productSection, "Options", "* REDISTR");
    ini.WriteString(productSection, "Distr", IncludeTrailingBackslash(installDir) + "DISTR");
    ini.WriteString(productSection, "SectionName", config.SectionName);
    ini.WriteString(productSection, "GroupName", config.GroupName);
    WriteBackupOptions(installDir, productSection, config.BackupFiles, config.RenewService);
}

void WriteBackupOptions(std::string_view installDir, std::string_view productSection,
                        bool backupFiles, bool renewService) {
    TIniFile ini(InstallConfigFile(installDir));
    WriteBoolIfChanged(ini, productSection, "BackupFiles", backupFiles);
    WriteBoolIfChanged(ini, productSection, "OrvRenewService", renewService);
}

void WriteStationRecord(std::string_view installDir, std::string_view version) {
    WriteProfileString(InstallConfigFile(installDir), kStationSection, ComputerName(), version);
}

std::string ReadMakeDistr(std::string_view installDir, std::string_view productSection) {
    return GetProfileString(InstallConfigFile(installDir), productSection, "MakeDistr", "");
}

void WriteMakeDistr(std::string_view installDir, std::string_view productSection,
                    std::string_view dir) {
    WriteProfileString(InstallConfigFile(installDir), productSection, "MakeDistr", dir);
}

std::string FindSectionName(std::string_view productSection, std::string_view installDir) {
    const std::string wanted = ExcludeTrailingBackslash(installDir);
    const std::vector<std::string> sections = GetProfileSectionNames(kCommonIniName);
    // Every candidate but the last is an existing section, so the search ends.
    for (std::size_t number = 0;; ++number) {
        const std::string candidate =
            std::string(productSection) + (number == 0 ? std::string() : std::to_string(number));
        bool exists = false;
        for (const std::string& section : sections)
            exists = exists || SameText(section, candidate);
        if (!exists)
            return candidate;
        const std::string path = ReadCommonIni(candidate, "InstallPath", "");
        if (path.empty() || !DirExists(path) || SameText(ExcludeTrailingBackslash(path), wanted))
            return candidate;
    }
}

void WriteInstalledRecords(std::string_view sectionName, std::string_view installDir,
                           std::string_view productSection, std::string_view version) {
    const std::string path = ExcludeTrailingBackslash(installDir);
    const std::string distr = IncludeTrailingBackslash(installDir) + "DISTR";
    for (const std::string& file : {std::string(kCommonIniName), CommonCopyFile()}) {
        WriteProfileString(file, sectionName, "InstallPath", path);
        WriteProfileString(file, sectionName, "ProductID", productSection);
        WriteProfileString(file, sectionName, "Distr", distr);
        WriteProfileString(file, sectionName, "Version", version);
    }
}

void EraseInstalledRecords(std::string_view sectionName) {
    EraseProfileSection(kCommonIniName, sectionName);
    EraseProfileSection(CommonCopyFile(), sectionName);
}

} // namespace orv
