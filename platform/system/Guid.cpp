/*
 * Builds a version 4 GUID from sixteen bytes of the kernel's random source and spells it in
 * lower-case hexadecimal.
 */
#include "platform/system/Guid.h"

#include "platform/system/WinError.h"

#include <array>
#include <cerrno>
#include <sys/random.h>

namespace orv {

std::string NewGuidText() {
    std::array<unsigned char, 16> bytes{};
    std::size_t done = 0;
    // getrandom may be interrupted by a signal or return fewer bytes than asked. The loop retries
    // on EINTR and continues after a short read until all sixteen bytes are filled.
    while (done < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            RaiseHostError(errno);
        done += static_cast<std::size_t>(got);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

} // namespace orv
