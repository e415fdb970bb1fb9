/*
 * Looks for the user's mail server and address in two places: first the Internet Account Manager's
 * first account, then the account file of The Bat! in the folder that its Users Depot key names.
 */
#include "installer/app/letters/MailAccounts.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/RegistryValues.h"
#include "platform/files/Files.h"

namespace orv {

std::optional<TMailAccount> FindMailAccount() {
    TMailAccount account;
    account.Server =
        ReadRegistryText(TRootKey::CurrentUser, kInternetAccountKey, "SMTP Server", "");
    // A server found here wins even when its address is empty. The Bat! file is consulted only
    // when "SMTP Server" is empty or absent.
    if (!account.Server.empty()) {
        account.Address =
            ReadRegistryText(TRootKey::CurrentUser, kInternetAccountKey, "SMTP Email Address", "");
        return account;
    }
    const std::string dir =
        ReadRegistryText(TRootKey::CurrentUser, kBatUsersDepotKey, "Dir #1", "");
    // An empty or nonexistent "Dir #1" folder, or a missing account file, ends the search with
    // nothing.
    if (dir.empty() || !DirectoryExists(dir))
        return std::nullopt;
    const std::string file = IncludeTrailingBackslash(dir) + std::string(kBatAccountFileName);
    if (!FileExists(file))
        return std::nullopt;
    return ReadBatAccountFile(file);
}

} // namespace orv
