#include "platform/resources/VersionInfo.h"
#include "platform/system/WinError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The programs read the versions of executables that distributions bring:
// PE files with a version resource and our own ELF files with a version note.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        orv::ParseVersionInfo(bytes, "setup.exe");
    } catch (const orv::EWinError&) {
    }
    return 0;
}
