/*
 * Registers installed files after copying. RegisterItems walks the OLE, help and assembly lists
 * that CopyCounted filled, in that order, calling each kind's registration and logging a failure
 * as an error without stopping. Assemblies are registered with the RegAsm tool from a matching
 * .NET Framework folder. GrantRights gives the group write access to the installation folder and
 * logs a failure.
 */
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/ExecApi.h"
#include "installer/engine/common/HelpFiles.h"
#include "installer/engine/install/OleServer.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/files/Files.h"
#include "platform/files/Permissions.h"
#include "platform/system/WinError.h"
#include "platform/text/TextTrim.h"

#include <functional>

namespace orv {

namespace {

// "2.0, 4.0-4.5": version prefixes and ranges of versions.
bool MatchesNetVersion(std::string_view version, std::string_view wanted) {
    // Each comma-separated part matches on its own. A plain part matches when `version` starts
    // with it. A range matches when the version's prefixes, cut to each bound's length, lie
    // between the bounds as strings. For "4.0.30319" and "2.0, 4.0-4.5", "2.0" fails, but "4.0"
    // lies within "4.0".."4.5", so it matches.
    while (!wanted.empty()) {
        const std::size_t comma = wanted.find(',');
        std::string_view part = Trim(wanted.substr(0, comma));
        wanted = comma == std::string_view::npos ? std::string_view() : wanted.substr(comma + 1);
        const std::size_t dash = part.find('-');
        if (dash == std::string_view::npos) {
            if (!part.empty() && version.starts_with(part))
                return true;
            continue;
        }
        const std::string_view low = Trim(part.substr(0, dash));
        const std::string_view high = Trim(part.substr(dash + 1));
        if (version.substr(0, low.size()) >= low && version.substr(0, high.size()) <= high)
            return true;
    }
    return false;
}

void RegisterAssembly(const std::string& file, std::string_view netVersion) {
    const std::string framework = GetWindowsDir() + "\\Microsoft.NET\\Framework\\";
    std::string tool;
    if (DirectoryExists(framework)) {
        // Any framework folder whose name, without its first character, matches and holds
        // RegAsm.exe is taken, and the last one listed wins.
        for (const TFileInfo& info : FindFiles(framework + "*")) {
            const std::string candidate = framework + info.Name + "\\RegAsm.exe";
            if (info.IsDirectory() && info.Name.size() > 1 &&
                MatchesNetVersion(std::string_view(info.Name).substr(1), netVersion) &&
                FileExists(candidate))
                tool = candidate;
        }
    }
    if (tool.empty())
        throw EOrvError("\r\nТребуемая версия (" + std::string(netVersion) +
                        ") Microsoft.NET не найдена. Подробнее о Microsoft.NET в помощи "
                        "программы.");
    std::string output;
    int exitCode = -1;
    // RunConsoleCapture gives -1 when the tool ran; anything else is treated as a system error
    // code.
    const int error =
        RunConsoleCapture("\"" + tool + "\" /codebase \"" + file + "\"", output, exitCode);
    if (error != -1)
        throw EOrvError(SysErrorMessage(error));
    if (exitCode != 0) {
        // When RegAsm's own "RegAsm :" line is present, the captured output from that line on
        // becomes the error text.
        const std::size_t from = output.find("RegAsm :");
        throw EOrvError("\r\n" + (from == std::string::npos ? output : output.substr(from)));
    }
}

} // namespace

void TOrvSetup::RegisterItems() {
    // One row per registration kind, holding its list, progress caption, error message and the
    // call that registers one item.
    struct TRegistration {
        TProgramLstFileItems* Items;
        std::string Caption;
        int ErrorNumber;
        std::string_view ErrorText;
        std::function<void(const TProgramLstFileItem&)> Register;
    };
    const TRegistration registrations[] = {
        {&OleItems, RuntimeText(88, "Регистрация OLE-файлов"), 70,
         "Ошибка регистрации OLE-файла \"%s\": %s",
         [](const TProgramLstFileItem& item) { RegisterOleServer(item.TargetPath, false); }},
        {&HelpItems, RuntimeText(130, "Регистрация файлов справки"), 131,
         "Ошибка регистрации файла справки \"%s\": %s",
         [](const TProgramLstFileItem& item) {
             RegisterHelpFile(item.TargetPath, item.IsCommon());
         }},
        {&AsmItems, RuntimeText(301, "Регистрация ASM-файлов"), 302,
         "Ошибка регистрации ASM-файла \"%s\": %s",
         [](const TProgramLstFileItem& item) {
             RegisterAssembly(item.TargetPath, item.NetVersion());
         }},
    };
    for (const TRegistration& registration : registrations) {
        const TProgramLstFileItems& items = *registration.Items;
        if (items.Count() == 0)
            continue;
        // Each kind reports 0 percent, then every item before and after its call, then 100 at the
        // end; a kind with no items reports nothing.
        ReportProgress(registration.Caption, " ", 0);
        for (std::size_t i = 0; i < items.Count(); ++i) {
            const TProgramLstFileItem& item = items.Item(i);
            ReportProgress(registration.Caption, item.TargetPath, -1);
            // A failure is logged with the kind's message, and the next item is still registered.
            try {
                registration.Register(item);
            } catch (const std::exception& e) {
                ReportMessage(kMessageError,
                              RuntimeText(registration.ErrorNumber, registration.ErrorText,
                                          {item.TargetPath, std::string(e.what())}));
            }
            ReportProgress(registration.Caption, item.TargetPath,
                           static_cast<int>((i + 1) * 100 / items.Count()));
        }
        ReportProgress(registration.Caption, " ", 100);
    }
}

void TOrvSetup::GrantRights() {
    // A failure to grant rights is logged as an error and the install goes on.
    try {
        GrantGroupWriteAccess(InstallDir);
    } catch (const EWinError& e) {
        ReportMessage(kMessageError,
                      RuntimeText(108,
                                  "Ошибка назначения прав локальным пользователям на каталог "
                                  "установки программы: %s",
                                  {std::string(e.what())}));
    }
}

} // namespace orv
