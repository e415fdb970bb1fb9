/*
 * Opens one version of a product and hands out its files' bytes, checked against the program list.
 * The constructor reads the setup description and the list it names. A folder holding the
 * installation config file is read in place as an installation. Any other folder is read as a
 * distribution, whose files come through a silent TOrvSetup.
 */
#include "ProductVersion.h"

#include "foundation/core/Crc_32.h"
#include "foundation/core/Errors.h"
#include "foundation/files/FileTool.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/InstallRecords.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/text/TextCase.h"

namespace orv {

std::string ReadWholeFile(const std::string& path) {
    // The path is used as given, with no host-path mapping.
    return TWinFile(path, kAccessRead, kShareRead, TCreation::OpenExisting).ReadAll();
}

TProductVersion::TProductVersion(std::string_view dir, const std::string& tempDir)
    : Folder(IncludeTrailingBackslash(dir)) {
    Setup = ReadSetupDescriptionFile(Folder + std::string(kSetupIniName), "");
    const std::string listFile = Folder + Setup.FilesLst;
    if (!FileExists(listFile))
        RaiseRuntime(118, "Файл \"%s\" не найден", {listFile});
    Version = std::make_unique<TDIVersion>(Setup.Version, listFile);
    // For an installation, the version is prepared from the folder itself and no distribution is
    // opened.
    if (FileExists(InstallConfigFile(Folder))) {
        Version->Prepare(Folder);
        return;
    }
    Distribution = std::make_unique<TOrvSetup>(Folder);
    Distribution->Silent = true;
    Distribution->TempDir = IncludeTrailingBackslash(tempDir);
    ForceDirs(Distribution->TempDir);
    Distribution->ReadSetupDescription(false);
    Distribution->LoadProgramList();
}

std::string TProductVersion::Bytes(const TProgramLstFileItem& item) {
    std::string path = item.TargetPath;
    std::string bytes;
    if (Distribution) {
        const TSourceFile source = Distribution->SourceFileFor(item);
        path = source.Path;
        bytes = ReadWholeFile(source.Path);
        // A file the distribution extracted for this call is deleted once read, so temporary files
        // do not pile up.
        if (source.Temporary)
            DeleteFile(source.Path);
    } else {
        bytes = ReadWholeFile(path);
    }
    // Either check is skipped when the list entry leaves Len or CRC empty. The CRC text is
    // compared without regard to case.
    const bool lengthDiffers = !item.Len().empty() && std::to_string(bytes.size()) != item.Len();
    if (lengthDiffers || (!item.CRC().empty() && !SameText(Crc32Text(Crc32(bytes)), item.CRC())))
        throw EOrvError(path + ": the file does not have the length and CRC of its list entry (" +
                        item.RelPath() + " Len=" + item.Len() + " CRC=" + item.CRC() + ")");
    return bytes;
}

} // namespace orv
