#include "fuzz/FuzzCheck.h"
#include "installer/app/letters/BatAccountFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// "account.cfg" belongs to another program and may be anything. It either
// gives a server and an address no longer than their limit or nothing.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto account = orv::ParseBatAccount(bytes)) {
        // Code page 1251 takes at most three UTF-8 bytes a character.
        orv::fuzz::Require(account->Server.size() <= 600 && account->Address.size() <= 600,
                           "the texts keep within their limit");
        orv::fuzz::Require(size >= 80, "ten records take at least 80 bytes");
    }
    return 0;
}
