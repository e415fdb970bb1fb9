#pragma once

#include <string>
#include <string_view>

// Where an installation records itself: "InstCfg.ini" in the installation
// directory, and the installed-programs records in "orv.ini" of the Windows
// directory and its copy "orv.cfg" in the common files folder.
namespace orv {

// The installation's "InstCfg.ini" (installDir with a trailing backslash).
std::string InstallConfigFile(std::string_view installDir);

struct TInstallConfig {
    std::string SectionName;
    std::string GroupName;
    bool BackupFiles = false;
    bool RenewService = false;
};

// The stored values, with the product section and the group as defaults.
TInstallConfig ReadInstallConfig(std::string_view installDir, std::string_view productSection,
                                 std::string_view targetGroup);
// The base keys an install writes, then the two options.
void WriteInstallConfig(std::string_view installDir, std::string_view productSection,
                        const TInstallConfig& config);
// The two options, each only when it differs from the stored one.
void WriteBackupOptions(std::string_view installDir, std::string_view productSection,
                        bool backupFiles, bool renewService);
// The version installed on this computer (section "StationSetup").
void WriteStationRecord(std::string_view installDir, std::string_view version);
// The last target of a distribution build; empty when none.
std::string ReadMakeDistr(std::string_view installDir, std::string_view productSection);
void WriteMakeDistr(std::string_view installDir, std::string_view productSection,
                    std::string_view dir);

// The name to register an installation of the product in the directory
// under: the product section, or it followed by 1, 2, ...: the first whose
// record is missing, stale (no directory or a directory that is gone) or
// names this directory.
std::string FindSectionName(std::string_view productSection, std::string_view installDir);

// Writes the record into "orv.ini" and "orv.cfg" ("orv.cfg" is made from
// "orv.ini" first when it is missing). Raises EWinError.
void WriteInstalledRecords(std::string_view sectionName, std::string_view installDir,
                           std::string_view productSection, std::string_view version);
// Erases the record from both files. Raises EWinError.
void EraseInstalledRecords(std::string_view sectionName);

} // namespace orv
