/*
 * Cleans the machine-wide uninstall list. It enumerates the list's subkeys and reads each one's
 * uninstall command and publisher. It deletes entries that repeat the given command, and the
 * maker's entries whose program file is gone. The entry named keepKey is never touched.
 */
#include "installer/engine/common/UninstallEntries.h"

#include "installer/engine/common/RegistryValues.h"
#include "platform/files/Files.h"
#include "platform/system/WinError.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

constexpr std::string_view kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The company as the programs' version resources name it.
constexpr std::string_view kMakerPublisher = "ООО \"ОРВ\"";

} // namespace

void RemoveStaleUninstallEntries(std::string_view keepKey, std::string_view uninstallCommand) {
    std::vector<std::string> keys;
    try {
        // When the list cannot be enumerated, nothing is removed.
        keys = RegEnumKeys(TRootKey::LocalMachine, kUninstallKey);
    } catch (const EWinError&) {
        return;
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        if (SameText(*key, keepKey))
            continue;
        const std::string path = std::string(kUninstallKey) + "\\" + *key;
        const std::string command =
            ReadRegistryText(TRootKey::LocalMachine, path, "UninstallString", "");
        const std::string publisher =
            ReadRegistryText(TRootKey::LocalMachine, path, "Publisher", "");
        // The publisher must match exactly, including case.
        const bool ours = publisher == kMakerPublisher || publisher == "ORVSETUP";
        // An entry with the same command is removed whatever its publisher; the commands compare
        // without regard to case.
        if (SameText(command, uninstallCommand) || (ours && !FileExists(command))) {
            try {
                // A failed delete is skipped, and the walk goes on with the next key.
                RegDeleteKey(TRootKey::LocalMachine, path);
            } catch (const EWinError&) {
            }
        }
    }
}

} // namespace orv
