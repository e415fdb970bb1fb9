/*
 * Keeps a file's read-only bit in its owner write permission, and stores hidden, system, archive
 * (and a directory's read-only) in an extended attribute as "0x" plus hex digits. HostAttributes
 * merges both sources. SetHostAttributes writes the attribute, briefly granting owner write when
 * the file lacks it, then applies the final mode.
 */
#include "platform/files/DosAttributes.h"

#include "platform/system/WinError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/xattr.h>

namespace orv {

namespace {

constexpr const char* kXattr = "user.DOSATTRIB";
// These bits are stored in the attribute for any file; read-only is stored there only for
// directories.
constexpr std::uint32_t kStored = kAttrHidden | kAttrSystem | kAttrArchive;

// The stored bits, or nothing when the file has none in our form.
std::optional<std::uint32_t> ReadStored(const std::filesystem::path& host) {
    char value[32] = {};
    // At most 31 bytes are read, so the zeroed buffer stays terminated for strtoul; a value
    // shorter than 3 bytes or without the "0x" prefix counts as absent.
    const ssize_t size = ::getxattr(host.c_str(), kXattr, value, sizeof value - 1);
    if (size < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X'))
        return std::nullopt;
    char* end = nullptr;
    const unsigned long bits = std::strtoul(value + 2, &end, 16);
    // A "0x" with no hex digit after it counts as absent.
    if (end == value + 2)
        return std::nullopt;
    return static_cast<std::uint32_t>(bits);
}

} // namespace

std::uint32_t HostAttributes(const std::filesystem::path& host, const struct stat& info) {
    const bool directory = S_ISDIR(info.st_mode);
    const std::optional<std::uint32_t> stored = ReadStored(host);
    std::uint32_t attributes = 0;
    if (stored)
        attributes = *stored & (directory ? kStored | kAttrReadOnly : kStored);
    else if (!directory)
        attributes = kAttrArchive;
    if (directory)
        attributes |= kAttrDirectory;
    else if (!(info.st_mode & S_IWUSR))
        attributes |= kAttrReadOnly;
    // With no bit set, for example a stored "0x0" on a writable file, the result is kAttrNormal.
    return attributes == 0 ? kAttrNormal : attributes;
}

void SetHostAttributes(const std::filesystem::path& host, std::uint32_t attributes) {
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0)
        RaiseHostError(errno);
    const bool directory = S_ISDIR(info.st_mode);
    const std::uint32_t stored = attributes & (directory ? kStored | kAttrReadOnly : kStored);
    char value[16];
    // For example, hidden and archive are written as "0x22".
    std::snprintf(value, sizeof value, "0x%x", stored);
    const auto storeBits = [&] {
        // A file system without extended attributes keeps none: hidden, system
        // and archive are then simply absent there.
        if (::setxattr(host.c_str(), kXattr, value, std::char_traits<char>::length(value), 0) !=
                0 &&
            errno != ENOTSUP && errno != EPERM)
            RaiseHostError(errno);
    };
    if (directory) {
        storeBits();
        return;
    }
    // Changing the extended attribute takes write permission, so a read-only
    // file is writable for that moment.
    const mode_t mode =
        (attributes & kAttrReadOnly) ? info.st_mode & ~mode_t(0222) : info.st_mode | S_IWUSR;
    mode_t current = info.st_mode;
    // Setting the attribute needs write permission, so a file without owner write gains it before
    // the attribute is stored.
    if (!(current & S_IWUSR)) {
        current |= S_IWUSR;
        if (::chmod(host.c_str(), current & 07777) != 0)
            RaiseHostError(errno);
    }
    try {
        storeBits();
    } catch (const EWinError&) {
        ::chmod(host.c_str(), info.st_mode & 07777);
        throw;
    }
    // chmod runs only when the final mode differs from the mode the file has now.
    if ((mode & 07777) != (current & 07777) && ::chmod(host.c_str(), mode & 07777) != 0)
        RaiseHostError(errno);
}

} // namespace orv
