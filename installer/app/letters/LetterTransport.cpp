/*
 * Reads the letter transport settings from the machine's settings key, section kOrderRenewSection,
 * on top of the defaults that TLetterTransport sets. A value that is absent from the key comes
 * back as the default passed in.
 */
#include "installer/app/letters/LetterTransport.h"

#include "foundation/settings/RegistryIniFile.h"
#include "installer/app/letters/LetterSettings.h"
#include "platform/system/WinError.h"

namespace orv {

TLetterTransport ReadLetterTransport() {
    TLetterTransport transport;
    // A read that throws partway keeps the values already read before it, and the defaults for the
    // rest.
    try {
        const TRegistryIniFile ini(std::string(kLetterSettingsKey), TRootKey::LocalMachine);
        const std::string_view s = kOrderRenewSection;
        transport.OrderMailbox = ini.ReadString(s, "OrderMailbox", transport.OrderMailbox);
        transport.TrustedCertificates = ini.ReadString(s, "TrustedCertificates", "");
        const int timeout =
            ini.ReadInteger(s, "Timeout", static_cast<int>(transport.Timeout.count()));
        // A zero or negative Timeout is ignored: Timeout 0 keeps 30000 ms.
        if (timeout > 0)
            transport.Timeout = std::chrono::milliseconds(timeout);
    } catch (const EWinError&) {
        // A machine hive that cannot be read keeps the defaults.
    }
    return transport;
}

} // namespace orv
