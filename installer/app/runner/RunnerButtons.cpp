/*
 * Handles the runner's buttons: install into a directory, apply update files, build a
 * distribution, and take over an installation found at start-up. Each handler returns at once
 * while Busy is set or there is no engine. It then checks its input or asks the user, and runs the
 * work through RunOperation. The handlers chain: Upgrade may offer BuildDistribution after all
 * updates succeed, and BuildDistribution may first run a check operation.
 */
#include "foundation/core/Errors.h"
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/settings/OrvIni.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/app/runner/SubDirectory.h"
#include "installer/engine/common/ProductInstallation.h"
#include "installer/engine/common/RenewPath.h"
#include "installer/engine/renew/UpdateFileName.h"
#include "installer/engine/setup/EngineMessages.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/machine/WindowsPath.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"

#include <algorithm>

namespace orv {

namespace {

// The root of a drive ("D:", "D:\") or of a network share.
bool IsRootDirectory(const std::string& dir) {
    // "D:" and "D:\" both become "D:", which is caught by the two-character test. Longer paths go
    // through IsRootPath with a trailing backslash.
    const std::string bare = ExcludeTrailingBackslash(dir);
    if (bare.size() == 2 && bare[1] == ':')
        return true;
    return IsRootPath(FullWindowsPath(IncludeTrailingBackslash(bare)));
}

// Only files count: a directory that holds nothing but sub-directories does not hold files.
bool HoldsFiles(const std::string& dir) {
    if (!DirectoryExists(dir))
        return false;
    const std::vector<TFileInfo> entries = FindFiles(IncludeTrailingBackslash(dir) + "*.*");
    return std::ranges::any_of(entries,
                               [](const TFileInfo& entry) { return !entry.IsDirectory(); });
}

} // namespace

void TOperationRunner::Install(const std::string& directory, const std::string& group) {
    if (Busy || !EngineObject)
        return;
    // The path is trimmed first, so a path of only spaces counts as empty and raises the error.
    const std::string dir(Trim(directory));
    if (dir.empty())
        throw EOrvError(InformationText(63, "Не указан каталог установки программы"));
    if (IsRootDirectory(dir))
        throw EOrvError(InformationText(62, "Программа не может быть установлена в корневой "
                                            "каталог диска или сетевого ресурса"));
    // When Prepare refuses, the install ends without a message from here.
    if (!Prepare(opInstall))
        return;
    RunOperation(opInstall, dir, group, false, false);
    // Proposed to the next install only once a program is there: a folder
    // where the install failed or was stopped is no default.
    if (!Completed)
        return;
    const TOrvSetup& engine = *EngineObject;
    try {
        // The base of the install directory is remembered under two keys. For example,
        // "D:\Apps\ORV\Prog" with the default "\ORV\Prog" is stored as "D:\Apps". If the first
        // write fails, the second is skipped and only a warning is added; the install still counts
        // as done.
        WriteCommonIni("Common", "ORVDrive", StripSubDirectory(dir, engine.DefaultInstallDir));
        WriteCommonIni("Common", "ORVDriveEx", StripSubDirectory(dir, engine.DefaultDir));
    } catch (const std::exception& failure) {
        AddMessage(kMessageWarning, failure.what());
    }
}

void TOperationRunner::Upgrade() {
    if (Busy || !EngineObject)
        return;
    TOrvSetup& engine = *EngineObject;
    TUpdateFilesRequest request;
    const std::string remembered = GetRenewPath(engine.ProductSection);
    // The remembered folder is proposed only while it still exists.
    if (!remembered.empty() && DirectoryExists(remembered))
        request.InitialDir = remembered;
    const std::string allFiles =
        RuntimeText(177, "Все файлы обновлений (*.rnw)|*.rn?|Все файлы (*.*)|*.*");
    // With a template, the file mask narrows the dialog to this product's version: the template,
    // then the encoded version, then "*.rn?". The product's own filter entry comes before the
    // general one.
    if (!engine.Tmpl.empty()) {
        request.Filter = RuntimeText(178, "Файлы обновлений %s (в.%s)|*.rn?|",
                                     {engine.ProductName, engine.Version}) +
                         allFiles;
        request.FileName = engine.Tmpl + EncodeUpdateVersion(engine.Version) + "*.rn?";
    } else {
        request.Filter = allFiles;
        request.FileName = "*.rn?";
    }
    request.DefaultExt = "rnw";
    std::vector<std::string> files = FrontEnd.ChooseUpdateFiles(request);
    if (files.empty())
        return;
    // Files are applied in case-insensitive name order. The folder of the first file is remembered
    // for the next dialog.
    std::ranges::sort(
        files, [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    SetRenewPath(engine.ProductSection, ExtractFilePath(files.front()));
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The fourth argument is true only for the first file, and the fifth is true for every
        // file but the last. With three files that gives (true, true), (false, true) and (false,
        // false). The first failed update stops the rest and skips the distribution question.
        if (!RunOperation(opUpdate, files[i], {}, i == 0, i + 1 < files.size()))
            return;
    }
    if (engine.GenDistrAfterUpgrade &&
        Ask(RuntimeText(179, "Рекомендуется создать дистрибутив программы.#13#10Дистрибутив "
                             "даст возможность восстановить#13#10поврежденные файлы программы "
                             "в аварийных#13#10ситуациях или установить программу на "
                             "другой#13#10компьютер. Создать дистрибутив ?"),
            mb::YesNo | mb::IconQuestion) == id::Yes)
        BuildDistribution(false);
}

bool TOperationRunner::BuildDistribution(bool asPreparation) {
    if (Busy || !EngineObject)
        return false;
    // The check is optional. If it is chosen and fails, no distribution is built.
    if (Ask(RuntimeText(182, "Проверить версию перед изготовлением дистрибутива ?"),
            mb::YesNo | mb::IconQuestion) == id::Yes &&
        !RunOperation(opCheck, {}, {}, true, true))
        return false;
    TOrvSetup& engine = *EngineObject;
    const std::string proposed = engine.DefaultDistrDir();
    // The directory dialog appears only in an interactive start outside automatic mode; otherwise
    // the proposed directory is used as it is.
    const std::optional<std::string> chosen =
        ProcessFlags().Interactive && !Settings.Automatic
            ? FrontEnd.SelectDirectory(
                  LangGetMessage("TMainForm", 23, "Выбор каталога для дистрибутива"), proposed)
            : std::optional<std::string>(proposed);
    if (chosen) {
        // The choice is saved before the contents check, so it stays saved even when the user then
        // cancels.
        engine.SaveDistrDir(*chosen);
        if (HoldsFiles(*chosen)) {
            const TDialogTexts& texts = DialogTexts();
            TMessageBoxRequest request = BuildMessageBoxRequest(
                RuntimeText(183, "В каталоге %s обнаружены файлы. Удалить ?", {*chosen}),
                mb::YesNoCancel | mb::IconQuestion, texts.Confirmation, EMessageBoxIcon::Question);
            // The No button is dropped from Yes/No/Cancel, leaving Yes and Cancel; any answer but
            // Yes stops the build.
            std::erase_if(request.Buttons,
                          [](const TMessageBoxButton& button) { return button.Id == id::No; });
            if (Ask(request) != id::Yes)
                return false;
            DeleteDirectory(*chosen, false, false, false);
        }
        return RunOperation(opBuildDistr, *chosen, {}, true, asPreparation);
    }
    // A cancelled dialog during preparation without a window asks whether to update anyway. No
    // raises an error that ends the update; Yes returns true, so the update goes on without a
    // distribution.
    if (asPreparation && !FrontEnd.WindowShown()) {
        if (Ask(InformationText(41, "Выполнить обновление ?"), mb::YesNo | mb::IconQuestion) !=
            id::Yes)
            RaiseRuntime(77, "Обновление прервано пользователем");
        return true;
    }
    return false;
}

void TOperationRunner::OfferInstalledCopy() {
    if (Busy || !EngineObject)
        return;
    TOrvSetup& engine = *EngineObject;
    const std::string dir = FindProductInstallation(engine.ProductSection);
    // When no installation is found or the user declines, the free-space computation starts
    // instead.
    if (dir.empty() ||
        Ask(RuntimeText(181,
                        "В каталоге %s обнаружена установленная версия программы "
                        "\"%s\".#13#10Установить программу в тот же каталог с сохранением "
                        "установок пользователя ?",
                        {dir, engine.ProductName}),
            mb::YesNo | mb::IconQuestion) != id::Yes) {
        FrontEnd.StartFreeSpace();
        return;
    }
    // The engine is pointed at the found directory and reads its configuration, keeping the user's
    // settings. The window then shows that installation before the install runs there.
    engine.KeepUserSettings = true;
    engine.SetInstallDir(dir);
    engine.ReadInstallConfig();
    FrontEnd.ShowInstallation({dir, engine.TargetGroup, engine.BackupFiles, engine.RenewService});
    RunOperation(opInstall, dir, {}, true, false);
}

} // namespace orv
