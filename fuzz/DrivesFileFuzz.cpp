#include "fuzz/FuzzCheck.h"
#include "platform/machine/DrivesFile.h"
#include "platform/system/WinError.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The drives file is edited by hand. What it accepts must hold what the
// emulated machine relies on: a fixed drive C: and each letter once, in order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orv::TDrivesConfig config;
    try {
        config = orv::ParseDrivesFile(text, "drives.ini", "/orv-root");
    } catch (const orv::EWinError&) {
        return 0;
    }
    const orv::TDriveEntry* c = config.Drive('C');
    orv::fuzz::Require(c && c->Type == orv::TDriveType::Fixed && !c->HostDir.empty(),
                       "drive C: is a fixed drive with a host folder");
    orv::fuzz::Require(std::adjacent_find(config.Drives.begin(), config.Drives.end(),
                                          [](const orv::TDriveEntry& a, const orv::TDriveEntry& b) {
                                              return a.Letter >= b.Letter;
                                          }) == config.Drives.end(),
                       "each drive letter once, in order");
    return 0;
}
