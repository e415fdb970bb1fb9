/*
 * Derives the Windows-style computer and user names from the host: the hostname, and the effective
 * user's password entry, falling back to the USER and LOGNAME variables.
 */
#include "platform/system/MachineNames.h"

#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace orv {

namespace {

constexpr std::size_t kNetBiosLength = 15;

// The account entry of the effective user, read with a buffer of its own.
struct TAccount {
    std::string Logon;
    std::string Comment;
};

TAccount Account() {
    // sysconf may report no limit (-1); the reentrant lookup then gets a 16384-byte buffer.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return {found->pw_name ? found->pw_name : "", found->pw_gecos ? found->pw_gecos : ""};
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(variable); value && *value)
            return {value, ""};
    return {};
}

} // namespace

std::string ComputerName() {
    char host[256] = {};
    // One byte is held back so that a name truncated by gethostname still ends in the zeroed NUL.
    if (::gethostname(host, sizeof host - 1) != 0)
        return {};
    std::string name(host);
    name = name.substr(0, name.find('.'));
    return Utf8FirstChars(UpperCase(name), kNetBiosLength);
}

std::string UserName(bool displayName) {
    const TAccount account = Account();
    if (displayName) {
        // The comment field may hold more items after commas, and only the part before the first
        // comma is the full name: "Full Name,Room 5" gives "Full Name".
        const std::string full = account.Comment.substr(0, account.Comment.find(','));
        if (!full.empty())
            return full;
    }
    return account.Logon;
}

} // namespace orv
