#pragma once

#include <cstdint>
#include <filesystem>
#include <sys/stat.h>

// Windows file attributes on host files. Read-only is the owner write bit of
// a file; hidden, system and archive (and read-only of a directory, whose
// write bit must stay usable) live in the extended attribute "user.DOSATTRIB"
// as "0x" and hexadecimal digits, the form Samba and Wine use. Where the file
// system has no extended attributes they are silently absent.
namespace orv {

enum TFileAttribute : std::uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
    // A symbolic link, as Windows marked links and junctions: whoever walks
    // a tree to delete it must not follow one into another tree.
    kAttrReparsePoint = 0x400,
};

constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFF;

// The attributes of a host file whose stat information is `info`. A file
// without the extended attribute counts as archived, as Windows marks every
// new file.
std::uint32_t HostAttributes(const std::filesystem::path& host, const struct stat& info);

// Sets the attributes that can be set (read-only, hidden, system, archive).
// Raises EWinError when the owner write bit cannot be changed.
void SetHostAttributes(const std::filesystem::path& host, std::uint32_t attributes);

} // namespace orv
