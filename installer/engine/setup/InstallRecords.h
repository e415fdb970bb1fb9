#pragma once

#include <string>
#include <string_view>

// The installation configuration "InstCfg.ini" in the installation directory.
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

} // namespace orv
