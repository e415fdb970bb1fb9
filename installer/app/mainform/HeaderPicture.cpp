/*
 * Chooses the main window's header picture and reads the replacement splash file.
 * ChooseHeaderPicture looks for the splash file in a directory such as the one ProgramDirectory
 * gives, and ReadSplashPicture loads the file it found, within a size limit.
 */
#include "installer/app/mainform/HeaderPicture.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/run/ProgramRun.h"
#include "platform/files/Files.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

// 16 << 20 is 16777216 bytes, that is 16 MiB.
constexpr std::uint64_t kMaxSplashSize = 16u << 20;

} // namespace

THeaderPicture ChooseHeaderPicture(bool hasLanguages, std::string_view currentId,
                                   std::string_view programDir) {
    THeaderPicture picture;
    // English is chosen only when languages exist and the current id differs from "$00000419".
    // Otherwise the Russian resource is used.
    picture.Resource = hasLanguages && !SameText(currentId, "$00000419")
                           ? std::string(kHeaderEnglish)
                           : std::string(kHeaderRussian);
    const std::string splash = std::string(programDir) + std::string(kSplashFileName);
    // A splash file only hides the portal link; Resource is still set for the caller.
    if (FileExists(splash)) {
        picture.SplashFile = splash;
        picture.PortalLink = false;
    }
    return picture;
}

std::string ProgramDirectory() {
    const TProgramRun* run = TProgramRun::Current();
    // Without a current run, the path from GetProgramPath is used.
    return run != nullptr ? ExtractFilePath(run->ProgramFileName()) : GetProgramPath();
}

std::optional<std::string> ReadSplashPicture(const std::string& file) {
    try {
        TWinFile picture(file, kAccessRead, kShareRead, TCreation::OpenExisting);
        // The size is checked before anything is read. A failure to open or read gives nothing.
        if (picture.Size() > kMaxSplashSize)
            return std::nullopt;
        return picture.ReadAll();
    } catch (const EWinError&) {
        return std::nullopt;
    }
}

} // namespace orv
