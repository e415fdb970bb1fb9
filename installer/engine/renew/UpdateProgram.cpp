/*
 * Resolves an update file name to an archive on disk and applies that archive's renew.cmd to the
 * installed program. UpdateFileFor takes a plain name as it is. For a name ending in a digit it
 * tries the ".rnw" form, and if that is missing it joins the volumes into the temporary directory.
 * UpdateProgram reads the installation's description and program list, clears leftovers of killed
 * runs, and then runs RenewCommands. Only when RenewCommands returns true does it copy program
 * files, with user settings kept. A scope guard drops both lists, forgets the loaded description
 * and empties the temporary directory on every exit, including exceptions.
 */
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/Volumes.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/renew/RenewCmdFile.h"
#include "installer/engine/renew/ZipFile.h"
#include "installer/engine/setup/DeadRunLeftovers.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "installer/engine/setup/ScopeEnd.h"
#include "platform/files/Files.h"
#include "platform/system/WinError.h"
#include "platform/text/TextTrim.h"

#include <cctype>
#include <chrono>

namespace orv {

namespace {

// renew.cmd is a short text; anything near this is not one.
constexpr std::size_t kRenewCmdLimit = 16u << 20;
// AskUser is given kYesNoQuestion as flags, and its result is compared with kAnswerYes.
constexpr int kAnswerYes = 6;
constexpr unsigned kYesNoQuestion = 36;
// A failed command whose item has flag "k" adds this to the error weight, and any other failure
// adds 1. So any total of 1000 or more means at least one critical failure.
constexpr int kCriticalWeight = 1000;

} // namespace

std::string TOrvSetup::UpdateFileFor(std::string_view fileName) {
    const std::string name(Trim(fileName));
    if (name.empty())
        RaiseRuntime(111, "Не указан файл обновления");
    std::string file = name;
    // Example: a name ending in "1" is looked up with its extension changed to ".rnw". When that
    // file is missing, the volumes are joined, asking the host for each one through
    // RequestDistrFile.
    if (std::isdigit(static_cast<unsigned char>(name.back())) != 0) {
        file = ChangeFileExt(name, ".rnw");
        if (!FileExists(file)) {
            // The joined file goes into TempDir under the bare file name, so EndFileOperation
            // removes it with the rest of the temporary files.
            const std::string joined = TempDir + ExtractFileName(file);
            bool found = false;
            try {
                // Errors from joining or from the volume request become the single message 109,
                // the same one a false result gives.
                found = JoinVolumes(
                    file, joined, ".rn", [this](std::string& path) { RequestDistrFile(path); }, 1,
                    false);
            } catch (const EOrvError&) {
                found = false;
            } catch (const EWinError&) {
                found = false;
            }
            if (!found)
                RaiseRuntime(109, "Ошибка сборки файла обновления");
            file = joined;
        }
    }
    if (!FileExists(file)) {
        std::string text = RuntimeText(110, "Файл обновления \"%s\" не существует", {file});
        // Under the renew service, the text adds a hint about access rights to a network drive.
        if (RenewService)
            text += RuntimeText(132, ". Возможно файл находится на сетевом диске и у службы "
                                     "запуска обновления программ недостаточно прав для "
                                     "доступа к файлу обновления");
        throw EOrvError(text);
    }
    return file;
}

void TOrvSetup::UpdateProgram(std::string_view fileName) {
    // The guard runs last on every exit. Clearing both lists and DescriptionLoaded makes the next
    // operation reload them. EndFileOperation then closes the backup archive and deletes the
    // joined volumes and extracted members.
    const TScopeEnd end([this] {
        RenewList.reset();
        ProgramList.reset();
        DescriptionLoaded = false;
        EndFileOperation();
    });
    // The file is resolved before any state changes, so a missing or unjoinable file stops the
    // call with the engine untouched.
    const std::string file = UpdateFileFor(fileName);
    // UpdateMode must be set before ReadSetupDescription, which only then sets InstallDir from
    // SourceDir and reads the installation's configuration.
    UpdateMode = true;
    CheckInstallDirExists();
    ReadSetupDescription(false);
    CompleteUnfinishedBackups();
    LoadProgramList();
    // Runs after LoadProgramList, so the program list's target folders are cleaned too. RenewList
    // is still empty here.
    RemoveDeadRunLeftovers(*this);
    RenewList = std::make_unique<TProgramLstFile>();
    std::string toVersion;
    // A false result (the user declined, or the errors were not accepted) leaves the program files
    // uncopied and the versions unchanged.
    if (!RenewCommands(file, toVersion))
        return;
    // Version still holds the installed version here. It becomes OldVersion before the copy step.
    OldVersion = Version;
    NewVersion = toVersion;
    KeepUserSettings = true;
    CopyProgramFiles(false);
}

bool TOrvSetup::RenewCommands(const std::string& file, std::string& toVersion) {
    const auto start = std::chrono::steady_clock::now();
    InstallItems.Clear();
    TZipFile zip(file, TempDir);

    // The engine's own list name is the default. A setup description inside the archive overrides
    // it with its FilesLst.
    std::string listName = FilesLst;
    if (zip.Contains(kSetupIniName))
        listName =
            ReadSetupDescriptionFile(zip.ExtractMember(kSetupIniName), LanguageSection).FilesLst;
    if (!zip.Contains(listName))
        RaiseRuntime(98,
                     "Файл %s не найден в файле обновления, возможно файл обновления от другой "
                     "программы",
                     {listName});
    RenewList->Load(zip.ExtractMember(listName), true, true);
    InstallItems.Add(RenewList->Item(RenewList->Count() - 1));

    TRenewCmdFile commands(zip, InstallDir, *RenewList, *ProgramList);
    // renew.cmd is read into memory, capped at kRenewCmdLimit bytes.
    commands.Load(zip.ReadMember("renew.cmd", kRenewCmdLimit));
    if (commands.HasVersion)
        ReportMessage(kMessageInformation, RuntimeText(76, "Обновление с версии %s на версию %s",
                                                       {commands.FromVersion, commands.ToVersion}));
    toVersion = commands.ToVersion;

    // A version mismatch throws when silent. Otherwise the user is asked, and anything but yes
    // returns false before any command runs.
    if (Version != commands.FromVersion) {
        const std::string text =
            RuntimeText(227, "Файл обновления предназначен для версии %s, установлена версия %s.",
                        {commands.FromVersion, Version});
        if (Silent)
            throw EOrvError(text);
        if (AskUser(text + RuntimeText(228, " Выполнить обновление ?"), kYesNoQuestion) !=
            kAnswerYes)
            return false;
    }

    const std::string caption = RuntimeText(229, "Обновление файлов");
    if (OnProgress)
        OnProgress(caption, " ", Aborted, 0, " ");
    int weight = 0;
    const std::size_t count = commands.Items.size();
    for (std::size_t i = 0; i < count; ++i) {
        TRenewCmdItem& command = *commands.Items[i];
        if (Aborted != 0)
            RaiseRuntime(77, "Обновление файлов прервано пользователем");
        if (OnProgress)
            OnProgress(caption, command.OldPath, Aborted, -1, " ");
        // With OnMessage set, a failure is reported and the loop goes on with the next command.
        // Without it, the first failure ends the update.
        try {
            if (command.Execute(zip))
                InstallItems.Add(command.Item);
        } catch (const std::exception& e) {
            weight += command.Item.HasFlag("k") ? kCriticalWeight : 1;
            const std::string text =
                (command.OldPath.empty() ? command.Item.RelPath() : command.OldPath) + ": " +
                e.what();
            if (!OnMessage)
                throw EOrvError(text);
            OnMessage(kMessageError, text, "");
        }
        if (OnProgress)
            OnProgress(caption, "", Aborted, static_cast<int>((i + 1) * 100 / count), " ");
    }
    if (Aborted != 0)
        RaiseRuntime(77, "Обновление файлов прервано пользователем");
    if (OnProgress)
        OnProgress(caption, " ", Aborted, 100, " ");
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    ReportMessage(kMessageInformation,
                  RuntimeText(78, "Время обновления: %s мс", {std::to_string(elapsed.count())}));

    // Example weights: two ordinary failures give 2, which asks the user (or returns false when
    // silent). One "k" failure plus two ordinary ones give 1002, which raises message 75.
    if (weight == 0)
        return true;
    if (weight >= kCriticalWeight)
        RaiseRuntime(75, "При обновлении файлов были критичные ошибки, обновление программы "
                         "невозможно");
    if (Silent)
        return false;
    return AskUser(RuntimeText(230,
                               "При обновлении файлов были ошибки - %d. Продолжить "
                               "обновление ?",
                               {weight}),
                   kYesNoQuestion) == kAnswerYes;
}

} // namespace orv
