#include "fuzz/FuzzCheck.h"
#include "platform/registry/RegistryHive.h"
#include "platform/system/WinError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// A hive is a text file in the emulated machine that a user may edit. Whatever
// it reads must write out as a text that reads back to the same hive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orv::TRegKey root;
    try {
        root = orv::ParseHive(text, "user.reg");
    } catch (const orv::EWinError&) {
        return 0;
    }
    const std::string written = orv::HiveText(root);
    const orv::TRegKey again = orv::ParseHive(written, "user.reg");
    orv::fuzz::Require(orv::HiveText(again) == written, "a written hive reads back the same");
    return 0;
}
