/*
 * Reads and prepares the family's common settings files. EnsureCommonCfg seeds orv.cfg from
 * orv.ini once. ReadInstalledRecords parses a common file's raw text, converted from code page
 * 1251, in one pass and keeps for each section its product ID and installation path.
 */
#include "installer/engine/common/CommonIniFiles.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/settings/OrvIni.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/registry/IniText.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"

#include <set>

namespace orv {

std::string CommonCfgFileName() {
    return GetCommonFilesDir() + "\\ORV\\orv.cfg";
}

void EnsureCommonCfg() {
    const std::string cfg = CommonCfgFileName();
    if (FileExists(cfg))
        return;
    // A missing orv.ini or a folder that cannot be made only leaves orv.cfg absent.
    try {
        ForceDirectories(ExtractFileDir(cfg));
        CopyFile(ProfileFilePath(kCommonIniName), cfg, true);
    } catch (const EWinError&) {
    }
}

std::vector<TInstalledRecord> ReadInstalledRecords(std::string_view commonFile) {
    std::string text;
    try {
        // Opened with read and write sharing, so the file can be read while another process has it
        // open.
        text = TWinFile(ProfileFilePath(commonFile), kAccessRead, kShareRead | kShareWrite,
                        TCreation::OpenExisting)
                   .ReadAll();
    } catch (const EWinError&) {
        return {};
    }
    std::vector<TInstalledRecord> records;
    // A repeated section name leaves current null, so its entries are ignored; the set's ordering
    // decides which names count as the same.
    std::set<std::string, TextLess> seen;
    TInstalledRecord* current = nullptr;
    const TIniText ini(Cp1251ToUtf8(text));
    for (const std::string& line : ini.Lines()) {
        const TIniLine parsed = ParseIniLine(line);
        if (parsed.Kind == TIniLine::TKind::Section) {
            current = nullptr;
            if (seen.emplace(parsed.Name).second)
                current = &records.emplace_back(TInstalledRecord{std::string(parsed.Name), {}, {}});
        } else if (parsed.Kind == TIniLine::TKind::Entry && current != nullptr) {
            // Only the first value of each key is kept.
            if (SameText(parsed.Name, "ProductID") && current->ProductID.empty())
                current->ProductID = parsed.Value;
            else if (SameText(parsed.Name, "InstallPath") && current->InstallPath.empty())
                current->InstallPath = parsed.Value;
        }
    }
    return records;
}

} // namespace orv
