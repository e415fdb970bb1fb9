/*
 * Locates the installer's help files and registers them with the HTML Help viewer. It uses two
 * local-machine registry keys: the ITSS list of allowed places, which a file on a network path
 * must join, and the folder record kept under the file's name. RegisterHelpFile calls
 * AllowNetworkFile first and then records the folder.
 */
#include "installer/engine/common/HelpFiles.h"

#include "foundation/core/Errors.h"
#include "foundation/files/NetTools.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/text/TextFormat.h"
#include "installer/engine/common/RegistryValues.h"
#include "platform/files/Files.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

constexpr std::string_view kRestrictionsKey =
    "SOFTWARE\\Microsoft\\HTMLHelp\\1.x\\ItssRestrictions";
constexpr std::string_view kHelpFoldersKey = "SOFTWARE\\Microsoft\\Windows\\HTML Help";

// An entry is in the list when ";entry;" occurs in ";list;", without case.
bool ListHolds(const std::string& list, std::string_view entry) {
    // Wrapping both sides in ";" keeps "a.chm" from matching inside "ba.chm": the list "x;y"
    // becomes ";X;Y;", which holds ";Y;".
    return UpperCase(";" + list + ";").find(UpperCase(";" + std::string(entry) + ";")) !=
           std::string::npos;
}

void AllowNetworkFile(std::string_view fileName) {
    std::string list =
        ReadRegistryText(TRootKey::LocalMachine, kRestrictionsKey, "UrlAllowList", "");
    bool added = false;
    // Each form is added only when missing, with ";" put between it and a list that does not
    // already end with one.
    for (const std::string& entry : {"file://" + std::string(fileName), std::string(fileName)}) {
        if (ListHolds(list, entry))
            continue;
        if (!list.empty() && list.back() != ';')
            list += ';';
        list += entry;
        added = true;
    }
    // When both forms are already listed, the registry is not written.
    if (!added)
        return;
    try {
        RegSetValue(TRootKey::LocalMachine, kRestrictionsKey, "UrlAllowList",
                    TRegValue::String(list));
    } catch (const EWinError& error) {
        // The Windows error text and its code are combined into the raised message.
        const std::vector<TFormatArg> args = {std::string(error.what()), error.Code};
        throw EOrvError(FormatArgs("%s (%d)", args).Text);
    }
}

} // namespace

std::string FindHelpFile(std::string_view fileName) {
    const std::string beside = GetProgramPath() + std::string(fileName);
    if (FileExists(beside))
        return beside;
    // The COMMON path is returned without checking that the file exists there.
    return ExtractFilePath(GetProgramDir()) + "COMMON\\" + std::string(fileName);
}

THelpFiles ResolveHelpFiles() {
    // The third argument names the file to use when the language gives none.
    return {FindHelpFile(LangGetText("HelpFile", "OrvTools", "OrvTools.hlp")),
            FindHelpFile(LangGetText("HelpFile", "OrvBar", "OrvBar.hlp"))};
}

void RegisterHelpFile(std::string_view fileName, bool registerFolder) {
    if (!FileExists(fileName))
        return;
    if (IsNetworkPath(fileName))
        AllowNetworkFile(fileName);
    if (!registerFolder)
        return;
    const std::string name = ExtractFileName(fileName);
    const std::string recorded =
        ReadRegistryText(TRootKey::LocalMachine, kHelpFoldersKey, name, "");
    // A record stays while its folder still holds the file; a stale one is overwritten with this
    // file's folder.
    if (!recorded.empty() && FileExists(IncludeTrailingBackslash(recorded) + name))
        return;
    WriteRegistryString(TRootKey::LocalMachine, kHelpFoldersKey, name, ExtractFileDir(fileName));
}

} // namespace orv
