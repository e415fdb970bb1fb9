#include "foundation/run/Tempdir.h"

#include "foundation/core/Crc_32.h"
#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "platform/files/FileOperations.h"
#include "platform/files/Files.h"
#include "platform/system/Guid.h"
#include "platform/system/WinError.h"

#include <chrono>
#include <thread>

namespace orv {

namespace {

constexpr std::string_view kTempSuffix = ".~-~";
// The clean-up takes a directory under this name for a stale one only once it
// has been left alone far longer than putting its lock in place takes.
constexpr std::string_view kPendingSuffix = ".new";

void PauseBeforeNextName() {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

std::string UniqueTempName(std::string_view guidText) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uint32_t value = Crc32(guidText, kCrc32Start, false) >> 1;
    std::string name(6, '0');
    for (auto digit = name.rbegin(); digit != name.rend() && value != 0; ++digit, value /= 36)
        *digit = kDigits[value % 36];
    return name;
}

TTempDirectory::TTempDirectory() : TTempDirectory(GetTempDir()) {}

TTempDirectory::TTempDirectory(std::string_view base)
    : TLockDirectory(IncludeTrailingBackslash(base), TNoLock{}),
      TempBase(IncludeTrailingBackslash(base)) {
    DeleteOnRelease = true;
    // A new name that nobody has, created here, so no other process shares it.
    std::string stem;
    for (;;) {
        stem = TempBase + "~" + UniqueTempName(NewGuidText()) + "~";
        if (DirectoryExists(stem + std::string(kTempSuffix))) {
            PauseBeforeNextName();
            continue;
        }
        try {
            ForcePrivateDirectories(TempBase);
            CreatePrivateDirectory(stem + std::string(kPendingSuffix));
            Moved(stem + std::string(kPendingSuffix));
        } catch (const EWinError& error) {
            // Another name only helps when the name was taken, not the folder.
            if (error.Code == kErrorAlreadyExists && DirectoryExists(TempBase)) {
                PauseBeforeNextName();
                continue;
            }
            // Acquire fails there the same way, reports it and ends the program.
            Moved(stem + std::string(kTempSuffix));
        }
        break;
    }
    Acquire(true);
    // Then it takes its name; one that appeared meanwhile means another one.
    while (Path() != IncludeTrailingBackslash(stem + std::string(kTempSuffix))) {
        try {
            MoveFile(ExcludeTrailingBackslash(Path()), stem + std::string(kTempSuffix), false);
            Moved(stem + std::string(kTempSuffix));
        } catch (const EWinError& error) {
            if (error.Code != kErrorAlreadyExists)
                return; // it stays locked under the pending name
            PauseBeforeNextName();
            stem = TempBase + "~" + UniqueTempName(NewGuidText()) + "~";
        }
    }
}

} // namespace orv
