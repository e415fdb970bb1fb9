#pragma once

#include <chrono>
#include <string>
#include <string_view>

// The settings of ours behind the letters, kept by the machine
// (HKLM\Software\ORV, section "OrderRenew"): the maker's order mailbox, a
// certificate file to trust besides the system's (a company's own mail
// server), and the longest wait for the mail server.
namespace orv {

inline constexpr std::string_view kDefaultOrderMailbox = "orders@orv.example";
inline constexpr std::chrono::milliseconds kDefaultMailTimeout{30000};

struct TLetterTransport {
    std::string OrderMailbox = std::string(kDefaultOrderMailbox); // "OrderMailbox"
    std::string TrustedCertificates;                              // "TrustedCertificates"
    std::chrono::milliseconds Timeout = kDefaultMailTimeout;      // "Timeout", ms
};

// Missing or unreadable values keep their defaults.
TLetterTransport ReadLetterTransport();

} // namespace orv
