/*
 * Core setup of the engine object. The constructor decides between a fresh install and an update
 * by whether the source directory holds the installation's configuration file, and it creates the
 * temporary directory. ReadSetupDescription and LoadProgramList load once and then reuse their
 * result. DefaultDistrDir derives a distribution folder from the stored one and the version.
 * ReportProgress, ReportMessage and AskUser route to the host's callbacks and have fallbacks when
 * the host gives none. ResetFileOperation and EndFileOperation clear the per-operation lists and
 * the temporary files.
 */
#include "installer/engine/setup/OrvSetup.h"

#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "installer/engine/common/InstalledProgramRecords.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/distr/DistrDir.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/InstallRecords.h"
#include "platform/files/Files.h"
#include "platform/text/TextReplace.h"
#include "platform/text/TextTrim.h"

#include <cctype>

namespace orv {

namespace {

// The engine's temporary directory below the program's private one.
std::string EngineTempDir() {
    std::string base = ProgramTempPath();
    if (base.empty())
        throw EOrvError("The engine needs the program's temporary directory");
    const std::string dir = base + "DI\\";
    // Created here, so the constructor fails when the directory cannot be made.
    ForceDirs(dir);
    return dir;
}

// "1_22" for "1.22".
std::string VersionFolder(std::string_view version) {
    std::string folder(version);
    ReplaceAll(folder, ".", "_");
    return folder;
}

// The mask "N_NN".
bool IsVersionFolder(std::string_view name) {
    // Exactly one digit, an underscore, then two digits. "1_22" matches; "10_01" and "1_2" do not.
    return name.size() == 4 && std::isdigit(static_cast<unsigned char>(name[0])) &&
           name[1] == '_' && std::isdigit(static_cast<unsigned char>(name[2])) &&
           std::isdigit(static_cast<unsigned char>(name[3]));
}

} // namespace

TOrvSetup::TOrvSetup(std::string_view dir) {
    const std::string_view trimmed = Trim(dir);
    if (!trimmed.empty())
        SourceDir = IncludeTrailingBackslash(trimmed);
    // A source directory that holds the configuration file is an existing installation. It is
    // treated as an update of itself with settings kept.
    if (!SourceDir.empty() && FileExists(InstallConfigFile(SourceDir))) {
        UpdateMode = true;
        KeepUserSettings = true;
        SetInstallDir(SourceDir);
    } else {
        FromRemovableDisk = IsOnRemovableDisk(SourceDir);
    }
    TempDir = EngineTempDir();
}

TOrvSetup::~TOrvSetup() = default;

void TOrvSetup::SetInstallDir(std::string_view dir) {
    InstallDir = IncludeTrailingBackslash(dir);
    // DistrCopyDir is always derived here, so it stays in step with InstallDir.
    DistrCopyDir = InstallDir + "DISTR\\";
}

void TOrvSetup::ReadInstallConfig() {
    // The current TargetGroup is only the default, and the stored group replaces it.
    const TInstallConfig config = orv::ReadInstallConfig(InstallDir, ProductSection, TargetGroup);
    SectionName = config.SectionName;
    TargetGroup = config.GroupName;
    BackupFiles = config.BackupFiles;
    RenewService = config.RenewService;
}

void TOrvSetup::SaveBackupOptions() {
    WriteBackupOptions(InstallDir, ProductSection, BackupFiles, RenewService);
}

void TOrvSetup::SetOperation(TSetupOperation kind) {
    OperationKind = kind;
    // Clearing Aborted keeps an abort from an earlier operation from stopping the new one at its
    // first progress report.
    Aborted = 0;
}

bool TOrvSetup::ReadSetupDescription(bool force) {
    if (DescriptionLoaded && !force)
        return true;
    // Overwrites every description field of this object. SectionName is reset to ProductSection,
    // and in update mode it is then replaced from the configuration.
    static_cast<TSetupDescription&>(*this) =
        ReadSetupDescriptionFile(SourceDir + std::string(kSetupIniName), LanguageSection);
    SectionName = ProductSection;
    DescriptionLoaded = true;
    if (UpdateMode) {
        SetInstallDir(SourceDir);
        ReadInstallConfig();
    }
    return true;
}

void TOrvSetup::LoadProgramList() {
    // ProgramList is assigned only after both checks pass. A missing or empty list therefore
    // leaves it null, and a later call tries again.
    if (ProgramList)
        return;
    const std::string file = SourceDir + FilesLst;
    if (!FileExists(file))
        RaiseRuntime(118, "Файл \"%s\" не найден", {file});
    auto list = std::make_unique<TProgramLstFile>();
    list->Load(file, true, true);
    if (list->Count() == 0)
        RaiseRuntime(107, "Список файлов \"%s\" пустой", {file});
    ProgramList = std::move(list);
    if (!UpdateMode) {
        // Fresh installs only. The first packing list found is used.
        for (const char* name : {"packing.lst", "packing.144"}) {
            if (FileExists(SourceDir + name)) {
                PackingList = std::make_unique<TProgramLstFile>();
                PackingList->Load(SourceDir + name, false, true);
                break;
            }
        }
    }
}

// Examples: with nothing stored, drive "D:", section "APP" and version "1.22", the result is
// "D:\ORVDISTR\APP\1_22". A stored "E:\DIST\1_20\" becomes "E:\DIST\1_22". A stored folder whose
// last name does not match comes back without its trailing backslash.
std::string TOrvSetup::DefaultDistrDir() const {
    std::string dir = ReadMakeDistr(InstallDir, ProductSection);
    if (dir.empty()) {
        dir = ExtractFileDrive(InstallDir) + "\\ORVDISTR\\" + ProductSection + "\\";
        if (!Version.empty())
            dir += VersionFolder(Version);
        return dir;
    }
    if (Version.empty())
        return dir;
    dir = ExcludeTrailingBackslash(dir);
    const std::size_t slash = dir.rfind('\\');
    const std::string last = slash == std::string::npos ? dir : dir.substr(slash + 1);
    if (IsVersionFolder(last))
        dir = dir.substr(0, dir.size() - last.size()) + VersionFolder(Version);
    return dir;
}

void TOrvSetup::SaveDistrDir(std::string_view dir) {
    // Validated before it is stored. It is stored trimmed and without a trailing backslash.
    ValidateDistrDir(Trim(dir), InstallDir);
    WriteMakeDistr(InstallDir, ProductSection, ExcludeTrailingBackslash(Trim(dir)));
}

void TOrvSetup::ReportProgress(const std::string& caption, const std::string& text, int percent,
                               const std::string& extra) {
    if (!OnProgress)
        return;
    // The host sets Aborted through the reference. A nonzero value ends the operation right after
    // the callback returns.
    OnProgress(caption, text, Aborted, percent, extra);
    if (Aborted == 0)
        return;
    // Operations that are not setup ones end with EAbort. Setup operations raise message 168 with
    // their name and ending.
    if (!IsSetupOperation(OperationKind))
        throw EAbort();
    RaiseRuntime(168, "%s прерван%s пользователем",
                 {OperationName(OperationKind), OperationEnding(OperationKind)});
}

void TOrvSetup::ReportMessage(int kind, const std::string& text, const std::string& extra) {
    // With a host handler, every kind goes to the host and nothing throws here. Without one,
    // errors throw and other kinds are dropped.
    if (OnMessage) {
        OnMessage(kind, text, extra);
        return;
    }
    if (kind == kMessageError)
        throw EOrvError(text);
}

int TOrvSetup::AskUser(const std::string& text, unsigned flags) {
    if (OnQuestion)
        return OnQuestion(RuntimeText(116, "Программа установки"), text, flags);
    return AskQuestion(text, flags, RuntimeText(117, "Программа установки %s", {ProductName}));
}

void TOrvSetup::ResetFileOperation() {
    InstallItems.Clear();
    ShortcutItems.Clear();
    OleItems.Clear();
    AsmItems.Clear();
    HelpItems.Clear();
    Archives.Clear();
    // Only a fresh install without kept settings empties the temporary directory here and chooses
    // a new section name.
    if (!UpdateMode && !KeepUserSettings) {
        DeleteDirectory(TempDir, false, true, true);
        SectionName = ChooseSectionName(ProductSection, InstallDir);
    }
}

void TOrvSetup::EndFileOperation() {
    // The backup archive is closed before the temporary directory is deleted.
    CloseBackupArchive();
    Archives.Clear();
    DeleteDirectory(TempDir, false, true, true);
}

} // namespace orv
