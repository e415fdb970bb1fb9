/*
 * Collects the folders an engine operation writes to in a case-insensitive set, so each folder is
 * cleaned once, and removes the parts that killed runs left beside their targets. The installation
 * directory is cleaned first with the flag true. Folders that lie below it are then skipped. The
 * rest come from the program and renew lists' targets, the Windows directory, the common
 * configuration file's folder and alsoIn. A failure to determine any of them only leaves that
 * folder out.
 */
#include "installer/engine/setup/DeadRunLeftovers.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/CommonIniFiles.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/FileBeside.h"
#include "platform/text/TextCase.h"

#include <exception>
#include <set>
#include <string>

namespace orv {

namespace {

// A case-insensitive prefix test. Example: "C:\ORV\APP\BIN\" is below "c:\orv\app\".
bool IsBelow(const std::string& folder, const std::string& dir) {
    return folder.size() >= dir.size() && SameText(folder.substr(0, dir.size()), dir);
}

// The folders of a list's targets, each once.
void AddTargetFolders(const TProgramLstFile* list, const std::string& installDir,
                      std::set<std::string, TextLess>& folders) {
    if (list == nullptr)
        return;
    for (std::size_t i = 0; i < list->Count(); ++i) {
        try {
            // One item whose target cannot be built is skipped, and the rest are still added.
            folders.insert(ExtractFilePath(list->Item(i).TargetFor(installDir)));
        } catch (const std::exception&) {
            // A name that leaves its folder names no folder of ours.
        }
    }
}

} // namespace

void RemoveDeadRunLeftovers(const TOrvSetup& engine, std::string_view alsoIn) {
    const std::string& installDir = engine.InstallDir;
    if (!installDir.empty())
        RemoveDeadWinFilesBeside(installDir, true);
    std::set<std::string, TextLess> folders;
    if (!installDir.empty()) {
        // An operation that has not read its list yet (a restore, the start)
        // still cleans where the list's targets lie.
        TProgramLstFile own;
        const TProgramLstFile* list = engine.ProgramList.get();
        // When no list is loaded yet, the one in SourceDir is read into a local copy. If reading
        // fails, list stays null and adds nothing.
        if (list == nullptr && !engine.FilesLst.empty()) {
            try {
                own.Load(engine.SourceDir + engine.FilesLst, false, false);
                list = &own;
            } catch (const std::exception&) {
            }
        }
        AddTargetFolders(list, installDir, folders);
        AddTargetFolders(engine.RenewList.get(), installDir, folders);
    }
    // Added even when there is no installation directory. A lookup that throws just leaves its
    // folder out.
    try {
        folders.insert(IncludeTrailingBackslash(GetWindowsDir()));
        folders.insert(ExtractFilePath(CommonCfgFileName()));
    } catch (const std::exception&) {
    }
    if (!alsoIn.empty())
        folders.insert(IncludeTrailingBackslash(alsoIn));
    // With no installation directory, every collected folder is cleaned. With one, only folders
    // outside its tree are cleaned here.
    for (const std::string& folder : folders)
        if (!folder.empty() && (installDir.empty() || !IsBelow(folder, installDir)))
            RemoveDeadWinFilesBeside(folder, false);
}

} // namespace orv
