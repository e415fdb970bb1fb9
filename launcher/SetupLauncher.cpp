/*
 * Carries out the launcher's pass. Launch picks the installer's source. UpdateFileSource handles a
 * single update-file argument: it finds the installation the update belongs to and uses that
 * installation's installer. MediumSource uses the installer beside the launcher, or unpacks one
 * from orvsetup.zip when that installer is missing or too old. Either way a copy in the fresh work
 * folder is what runs. PrepareCompatibility then sets the layer, the startup option is appended,
 * and StartInstaller starts the copy. RunSetupLauncher turns any exception into an error box.
 */
#include "launcher/SetupLauncher.h"

#include "foundation/core/Errors.h"
#include "foundation/files/FileTool.h"
#include "foundation/files/FileVersion.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/processes/ExecApi.h"
#include "foundation/processes/WinTools.h"
#include "launcher/CompatibilityDatabase.h"
#include "launcher/InstallerCommandLine.h"
#include "launcher/UpdateInstallation.h"
#include "launcher/WorkDirectory.h"
#include "launcher/diSetupTools.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/processes/CommandLine.h"
#include "platform/processes/ProgramStart.h"
#include "platform/system/EnvironmentVariables.h"
#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"

#include <optional>

namespace orv {

namespace {

constexpr std::string_view kNotFoundText = "Файл orvsetup.exe не найден. Выполнение невозможно.";
constexpr std::string_view kUpdateCaption = "Программа установки ООО \"ОРВ\"";
constexpr std::string_view kArchiveName = "orvsetup.zip";
// Installers before this version cannot take the launcher's arguments; the
// archive beside them holds a newer one.
constexpr std::string_view kFirstUsableVersion = "5";

// Where the installer comes from and what it is told.
struct TInstallerSource {
    // The directory the installer came from; it is passed as /STARTUP.
    std::string SourceDir;
    // The installer's copy in the work folder, which is the file actually started.
    std::string WorkInstaller;
    // The command-line tail, without the startup option.
    std::string Parameters;
};

// Only exactly one argument qualifies. ExtractFileExt keeps the dot, so ".rnw" and ".RN3" match,
// while ".r" or two arguments do not.
bool IsUpdateFileArgument(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) {
        return false;
    }
    const std::string extension = ExtractFileExt(arguments.front());
    return extension.size() >= 3 && SameText(std::string_view(extension).substr(0, 3), ".rn");
}

// Versions compare as their bytes, so that "4.9" and "10.1" are older than "5".
bool OlderThanUsable(std::string_view version) {
    // Both sides are converted to code page 1251 before the comparison. An empty version, as from
    // a file without a version resource, counts as usable.
    return !version.empty() && Utf8ToCp1251(version) < Utf8ToCp1251(kFirstUsableVersion);
}

std::optional<TInstallerSource> UpdateFileSource(std::string_view argument,
                                                 std::string_view workDir) {
    std::string updateFile = FullWindowsPath(argument);
    if (!FileExists(updateFile)) {
        // When the path does not exist, a file of the same name in the current directory is used
        // instead. The installation is then looked up by the file name alone.
        updateFile = CurrentDirectory() + "\\" + ExtractFileName(updateFile);
    }
    const TUpdateInstallation installation = FindUpdateInstallation(ExtractFileName(updateFile));
    // An empty directory means no installation was found; the lookup's own text explains why.
    if (installation.Directory.empty()) {
        ShowMessageBox(EMessageKind::Error, installation.FailureText, kUpdateCaption);
        return std::nullopt;
    }
    const std::string installer = InstallerIn(installation.Directory);
    if (installer.empty()) {
        ShowMessageBox(EMessageKind::Error, kNotFoundText);
        return std::nullopt;
    }
    // Only the upgrade option is passed here; a single update-file argument is never passed on as
    // a plain argument.
    return TInstallerSource{installation.Directory, CopyInstaller(installer, workDir),
                            UpgradeOption(updateFile)};
}

std::optional<TInstallerSource> MediumSource(const std::vector<std::string>& arguments,
                                             std::string_view workDir) {
    TInstallerSource source;
    source.SourceDir = GetProgramPath();
    const std::string installer = InstallerIn(source.SourceDir);
    // The installer beside the launcher is copied only if it exists and is not older than version
    // 5. Otherwise the archive is tried, and an absent archive or an empty extraction result ends
    // the pass.
    if (!installer.empty() && !OlderThanUsable(GetFileVersionString(installer, "ProductVersion"))) {
        source.WorkInstaller = CopyInstaller(installer, workDir);
    } else {
        const std::string archive = source.SourceDir + std::string(kArchiveName);
        if (FileExists(archive)) {
            source.WorkInstaller = ExtractInstaller(archive, workDir);
        }
        if (source.WorkInstaller.empty()) {
            ShowMessageBox(EMessageKind::Error, kNotFoundText);
            return std::nullopt;
        }
    }
    source.Parameters = PassedArguments(arguments);
    return source;
}

// Where the compatibility database cannot be installed, the installer
// inherits the layer through the environment.
void PrepareCompatibility() {
    // With recheck, true means the installed file is really there. Only otherwise is the layer
    // added to this process's environment, for the installer to inherit.
    if (!EnsureCompatibilityDatabase(true)) {
        SetEnvironmentVariable(
            kCompatibilityLayerVariable,
            WithCompatibilityLayer(GetEnvironmentVariable(kCompatibilityLayerVariable),
                                   kCompatibilityLayer));
    }
}

void StartInstaller(const TInstallerSource& source) {
    // This code is reported when RunsHere refuses the file, because StartProcess is then never
    // called.
    int error = kErrorBadExeFormat;
    // A Windows installer of a medium made for Windows cannot run here; it is
    // never handed to the system.
    const bool started =
        RunsHere(source.WorkInstaller) &&
        StartProcess(QuoteArgument(source.WorkInstaller) + source.Parameters, false, &error) != 0;
    if (!started) {
        ShowMessageBox(EMessageKind::Error, "Ошибка при запуске orvsetup.exe (" +
                                                std::to_string(error) +
                                                "): " + SysErrorMessage(error));
    }
}

void Launch(const std::vector<std::string>& arguments) {
    // A second running instance ends the pass with no message.
    if (!IsOnlyInstance(GetProgramFileName(), true)) {
        return;
    }
    const std::string workDir = ChooseWorkDirectory(WorkBaseDir());
    // A failure raises an exception, which RunSetupLauncher shows.
    if (!ForceDirs(workDir)) {
        throw EOrvError("Невозможно создать каталог \"" + workDir + "\"");
    }
    const auto source = IsUpdateFileArgument(arguments)
                            ? UpdateFileSource(arguments.front(), workDir)
                            : MediumSource(arguments, workDir);
    if (!source) {
        return;
    }
    PrepareCompatibility();
    // A copy is made so that the startup option always comes last, for example ` /UPGRADE /RNW="…"
    // /STARTUP="…"`.
    TInstallerSource started = *source;
    started.Parameters += StartupOption(source->SourceDir);
    StartInstaller(started);
}

} // namespace

void RunSetupLauncher(const std::vector<std::string>& arguments) {
    try {
        Launch(arguments);
    } catch (const std::exception& failure) {
        // Any exception escaping the pass ends here as a single error box with its text.
        ShowMessageBox(EMessageKind::Error, failure.what());
    }
}

} // namespace orv
