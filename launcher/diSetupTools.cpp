/*
 * Brings the installer into a work folder, either by copying it with its ".lng" and ".spl"
 * companions or by extracting the same names from a zip archive. Only a failed copy of the
 * installer itself is fatal; the companions are best effort. ExtractInstaller looks the program up
 * again with InstallerIn, so its result is what the folder actually holds.
 */
#include "launcher/diSetupTools.h"

#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/ZipArchive.h"
#include "launcher/WorkDirectory.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/processes/ProgramStart.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

#include <array>

namespace orv {

namespace {

constexpr std::array<std::string_view, 2> kCompanionExtensions = {".lng", ".spl"};

} // namespace

std::string SystemErrorText(int code) {
    return "Системная ошибка.  Код: " + std::to_string(code) + ".\r\n" + SysErrorMessage(code);
}

std::string CopyInstaller(std::string_view installer, std::string_view workDir) {
    const std::string target = std::string(workDir) + ExtractFileName(installer);
    try {
        CopyFile(installer, target, false);
    } catch (const EWinError& failure) {
        // The platform error is turned into ESystemError with the same code and the standard
        // system-error wording, so callers show one message format.
        throw ESystemError(failure.Code, SystemErrorText(failure.Code));
    }
    for (const auto extension : kCompanionExtensions) {
        // The extension is swapped, so an installer "D:\orvsetup.exe" looks for "D:\orvsetup.lng"
        // and "D:\orvsetup.spl".
        const std::string companion = ChangeFileExt(installer, extension);
        if (FileExists(companion)) {
            try {
                CopyFile(companion, std::string(workDir) + ExtractFileName(companion), false);
            } catch (const EWinError&) {
                // The installer runs without its language file or picture.
            }
        }
    }
    return target;
}

std::string ExtractInstaller(std::string_view archive, std::string_view workDir) {
    TZipArchive zip(archive);
    // With base "orvsetup", the wanted names are "orvsetup.exe", "orvsetup", "orvsetup.lng" and
    // "orvsetup.spl", compared ignoring case. A member with a folder in its name never matches.
    const std::string base = ChangeFileExt(kInstallerName, "");
    for (const auto& member : zip.MemberNames()) {
        // Members of the archive's root only: the installer's names.
        const bool wanted = SameText(member, kInstallerName) || SameText(member, base) ||
                            SameText(member, base + ".lng") || SameText(member, base + ".spl");
        if (wanted) {
            const std::string written = zip.Extract(member, workDir);
            // Every extracted file gets this call, not only the program.
            AllowProgramToRun(written);
        }
    }
    // Empty when the archive held no program member of the installer's name.
    return InstallerIn(workDir);
}

} // namespace orv
