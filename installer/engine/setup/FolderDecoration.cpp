#include "foundation/files/FileTool.h"
#include "foundation/files/ShTools.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "installer/engine/common/ProductTypes.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/system/WinError.h"
#include "platform/text/Utf7.h"

namespace orv {

namespace {

// The folder's info tip in its desktop.ini; the folder becomes read-only so
// that the shell reads the file.
void SetInfoTip(const std::string& folder, const std::string& tip) {
    const std::string ini = IncludeTrailingBackslash(folder) + "desktop.ini";
    const std::string wide = Utf8ToUtf7(tip);
    if (GetProfileString(ini, ".ShellClassInfo", "InfoTip", "") == tip &&
        GetProfileString(ini, ".ShellClassInfo.W", "InfoTip", "") == wide)
        return;
    const std::uint32_t attributes = FileAttributes(ini);
    if (attributes != kInvalidAttributes)
        SetFileAttributes(ini, attributes & ~kAttrReadOnly);
    WriteProfileString(ini, ".ShellClassInfo", "InfoTip", tip);
    WriteProfileString(ini, ".ShellClassInfo.A", "InfoTip", tip);
    WriteProfileString(ini, ".ShellClassInfo.W", "InfoTip", wide);
    SetFileAttributes(folder, (FileAttributes(folder) & ~kAttrDirectory) | kAttrReadOnly);
    SetFileAttributes(ini, kAttrHidden | kAttrSystem);
}

} // namespace

// The family's folder gets its icon and every folder its info tip; none of
// it matters enough to stop an install.
void TOrvSetup::DecorateFolders() {
    try {
        SetInfoTip(ExcludeTrailingBackslash(InstallDir),
                   ProductName + " (версия: " + Version + ")");
        const std::string parent =
            ExcludeTrailingBackslash(ExtractFileDir(ExcludeTrailingBackslash(InstallDir)));
        // A drive's root keeps its attributes: read-only there would lock
        // the whole drive here.
        if (parent.size() <= 2)
            return;
        const std::string common = IncludeTrailingBackslash(parent) + "COMMON";
        ForceDirectories(common);
        const std::string icon = common + "\\folder.ico";
        ExtractRawResource(WindowsFacts().VistaOrLater ? "ORVFOLDERVISTA" : "ORVFOLDER", icon);
        if (FileExists(icon))
            SetFolderIcon(parent, "common\\folder.ico");
        SetInfoTip(parent,
                   RuntimeText(143, "Каталог программ ОРВ (" + std::string(kMakerWebSite) + ")"));
        SetInfoTip(common, RuntimeText(144, "Каталог общих модулей программ ОРВ"));
    } catch (const std::exception&) {
    }
}

} // namespace orv
