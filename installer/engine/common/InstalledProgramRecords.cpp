/*
 * Chooses and keeps up an installed program's section in the common files. ChooseSectionName picks
 * the name, WriteInstalledProgramRecord writes the same four keys into both orv.ini and orv.cfg,
 * and EraseInstalledProgramRecord removes the section from both.
 */
#include "installer/engine/common/InstalledProgramRecords.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/OrvIni.h"
#include "installer/engine/common/CommonIniFiles.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"

#include <map>

namespace orv {

std::string ChooseSectionName(std::string_view productSection, std::string_view installDir) {
    std::map<std::string, std::string, TextLess> paths;
    // emplace keeps the first of repeated sections, as ReadInstalledRecords does.
    for (const TInstalledRecord& record : ReadInstalledRecords(kCommonIniName))
        paths.emplace(record.Section, record.InstallPath);
    const std::string dir = ExcludeTrailingBackslash(installDir);
    // Tries "Prod", "Prod1", "Prod2" and so on, and takes the first name that is unused, has no
    // path, names a missing folder or names this installation. If "Prod" holds an existing C:\A,
    // installing to D:\B gives "Prod1" when that name is free.
    for (std::size_t number = 0;; ++number) {
        const std::string name =
            std::string(productSection) + (number == 0 ? "" : std::to_string(number));
        const auto found = paths.find(name);
        if (found == paths.end() || found->second.empty() || !DirectoryExists(found->second) ||
            SameText(ExcludeTrailingBackslash(found->second), dir))
            return name;
    }
}

void WriteInstalledProgramRecord(std::string_view sectionName, std::string_view installDir,
                                 std::string_view productSection, std::string_view version) {
    const std::string dir = ExcludeTrailingBackslash(installDir);
    // orv.cfg is copied from orv.ini before either is written, so both then receive the same
    // section.
    EnsureCommonCfg();
    for (const std::string& file : {std::string(kCommonIniName), CommonCfgFileName()}) {
        TIniFile ini(file);
        ini.WriteString(sectionName, "InstallPath", dir);
        ini.WriteString(sectionName, "ProductID", productSection);
        // Distr is the DISTR folder below the installation folder.
        ini.WriteString(sectionName, "Distr", IncludeTrailingBackslash(dir) + "DISTR");
        ini.WriteString(sectionName, "Version", version);
    }
}

void EraseInstalledProgramRecord(std::string_view sectionName) {
    for (const std::string& file : {std::string(kCommonIniName), CommonCfgFileName()})
        TIniFile(file).EraseSection(sectionName);
}

} // namespace orv
