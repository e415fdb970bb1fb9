/*
 * Serializes a TShellLink into the bytes of a Windows shell link file: a fixed 0x4C-byte header, a
 * LinkInfo block that locates the target either by local path or by network share, the optional
 * string data, and an empty terminal block. ShellLinkBytes accepts only a drive-rooted or UNC
 * target. LinkInfo fills its fixed parts with zeros first and writes each offset and size with
 * PutAt once the position of the part it counts is known. ANSI strings are converted to code page
 * 1251, and Unicode strings are written as UTF-16 little-endian.
 */
#include "platform/shell/ShellLink.h"

#include "platform/system/WinError.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/LittleEndian.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf16.h"

#include <limits>

namespace orv {

namespace {

// The header size is also the first field written.
constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Link flags.
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kHasName = 0x04;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kHasIconLocation = 0x40;
constexpr std::uint32_t kIsUnicode = 0x80;

// LinkInfo flags.
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kCommonNetworkRelativeLinkAndPathSuffix = 0x2;

constexpr std::uint32_t kLinkInfoHeaderSize = 0x24;
constexpr std::uint32_t kValidDevice = 0x1;
constexpr std::uint32_t kValidNetType = 0x2;
constexpr std::uint32_t kNetLanman = 0x00020000;
constexpr std::uint32_t kShowNormal = 1;

void Put(std::string& out, std::uint64_t value, int bytes) {
    AppendLittleEndian(out, value, static_cast<std::size_t>(bytes));
}

// A 32-bit offset or size filled in once the part it counts is written.
void PutAt(std::string& out, std::size_t offset, std::uint32_t value) {
    // The replaced 4 bytes must already exist, which is why every fixed part is zero-filled before
    // its fields are set.
    std::string bytes;
    AppendLittleEndian(bytes, value, 4);
    out.replace(offset, 4, bytes);
}

void PutAnsiZ(std::string& out, std::string_view utf8) {
    out += Utf8ToCp1251(utf8);
    out += '\0';
}

void PutUnicodeZ(std::string& out, std::string_view utf8) {
    out += Utf16ToLittleEndian(Utf8ToUtf16(utf8));
    // The Unicode terminator is two zero bytes.
    Put(out, 0, 2);
}

// FILETIME: 100-nanosecond steps since 1 January 1601; zero stays zero.
std::uint64_t FileTime(std::chrono::system_clock::time_point time) {
    // A default time_point writes 0; a time one second after 1970 writes 10000000 +
    // 116444736000000000.
    if (time == std::chrono::system_clock::time_point{}) {
        return 0;
    }
    constexpr std::int64_t kUnixEpochIn1601Steps = 116444736000000000LL;
    const auto steps =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count() / 100;
    return static_cast<std::uint64_t>(steps + kUnixEpochIn1601Steps);
}

// A UNC target names its share in its first two components.
std::pair<std::string, std::string> SplitUnc(std::string_view target) {
    // The search starts past the leading "\\"; "\\srv\share\dir\a.exe" splits into "\\srv\share"
    // and "dir\a.exe", and "\\srv\share" alone stays whole with an empty suffix.
    std::size_t pos = 2;
    for (int component = 0; component < 2 && pos != std::string_view::npos; ++component) {
        pos = target.find('\\', pos + (component == 0 ? 0 : 1));
    }
    if (pos == std::string_view::npos) {
        return {std::string(target), {}};
    }
    return {std::string(target.substr(0, pos)), std::string(target.substr(pos + 1))};
}

std::string LinkInfo(const TShellLink& link) {
    const bool unc = link.Target.starts_with("\\\\");
    const bool network = unc || !link.NetName.empty();
    std::string netName;
    std::string device;
    std::string suffix;
    if (unc) {
        std::tie(netName, suffix) = SplitUnc(link.Target);
    } else if (network) {
        netName = link.NetName;
        device = link.Target.substr(0, 2);
        suffix = link.Target.size() > 3 ? link.Target.substr(3) : std::string();
    }

    // Header fields as used here: 0 total size, 4 header size, 8 flags, 12 volume id, 16 local
    // base path, 20 network part, 24 ANSI suffix, 28 and 32 the Unicode path and suffix.
    std::string info(kLinkInfoHeaderSize, '\0');
    PutAt(info, 4, kLinkInfoHeaderSize);
    if (!network) {
        PutAt(info, 8, kVolumeIdAndLocalBasePath);
        PutAt(info, 12, static_cast<std::uint32_t>(info.size()));
        // Volume id: size at 0, drive type at 4, serial at 8, and label offset 0x10 at 12, so the
        // label follows the 16 fixed bytes.
        std::string volume(16, '\0');
        PutAt(volume, 4, static_cast<std::uint32_t>(link.DriveType));
        PutAt(volume, 8, link.DriveSerial);
        PutAt(volume, 12, 0x10);
        PutAnsiZ(volume, link.VolumeLabel);
        PutAt(volume, 0, static_cast<std::uint32_t>(volume.size()));
        info += volume;
        PutAt(info, 16, static_cast<std::uint32_t>(info.size()));
        PutAnsiZ(info, link.Target);
        PutAt(info, 24, static_cast<std::uint32_t>(info.size()));
        // A local link has an empty common path suffix in both ANSI and Unicode.
        PutAnsiZ(info, "");
        PutAt(info, 28, static_cast<std::uint32_t>(info.size()));
        PutUnicodeZ(info, link.Target);
        PutAt(info, 32, static_cast<std::uint32_t>(info.size()));
        PutUnicodeZ(info, "");
    } else {
        PutAt(info, 8, kCommonNetworkRelativeLinkAndPathSuffix);
        PutAt(info, 20, static_cast<std::uint32_t>(info.size()));
        // Share part: size at 0, flags at 4, the name's offset 20 at 8, the device's offset at 12
        // when there is a device, and the provider type at 16.
        std::string share(20, '\0');
        PutAt(share, 4, kValidNetType | (device.empty() ? 0 : kValidDevice));
        PutAt(share, 8, 20);
        PutAt(share, 16, kNetLanman);
        PutAnsiZ(share, UpperCase(netName));
        if (!device.empty()) {
            PutAt(share, 12, static_cast<std::uint32_t>(share.size()));
            PutAnsiZ(share, UpperCase(device));
        }
        PutAt(share, 0, static_cast<std::uint32_t>(share.size()));
        info += share;
        PutAt(info, 24, static_cast<std::uint32_t>(info.size()));
        PutAnsiZ(info, suffix);
        PutAt(info, 32, static_cast<std::uint32_t>(info.size()));
        PutUnicodeZ(info, suffix);
    }
    // The total size is written last, once every part has been appended.
    PutAt(info, 0, static_cast<std::uint32_t>(info.size()));
    return info;
}

void PutStringData(std::string& out, std::string_view utf8) {
    const std::u16string text = Utf8ToUtf16(utf8);
    // The length prefix counts UTF-16 units in 16 bits, so a longer string is rejected rather than
    // truncated.
    if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw EWinError(kErrorInvalidParameter);
    }
    Put(out, text.size(), 2);
    out += Utf16ToLittleEndian(text);
}

} // namespace

std::string ShellLinkBytes(const TShellLink& link) {
    // Only "X:\..." or a UNC path passes; a relative path or "C:x" raises kErrorInvalidParameter.
    const bool full =
        (link.Target.size() >= 3 && link.Target[1] == ':' && link.Target[2] == '\\') ||
        link.Target.starts_with("\\\\");
    if (!full) {
        throw EWinError(kErrorInvalidParameter);
    }
    // LinkInfo and Unicode strings are always present; each other flag is set only when its string
    // is not empty.
    std::uint32_t flags = kHasLinkInfo | kIsUnicode;
    flags |= link.Description.empty() ? 0 : kHasName;
    flags |= link.WorkingDir.empty() ? 0 : kHasWorkingDir;
    flags |= link.Arguments.empty() ? 0 : kHasArguments;
    flags |= link.IconLocation.empty() ? 0 : kHasIconLocation;

    std::string bytes;
    Put(bytes, kHeaderSize, 4);
    bytes.append(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid);
    Put(bytes, flags, 4);
    Put(bytes, link.FileAttributes, 4);
    Put(bytes, FileTime(link.Created), 8);
    Put(bytes, FileTime(link.LastAccess), 8);
    Put(bytes, FileTime(link.LastWrite), 8);
    // Only the low 32 bits of the file size fit the field.
    Put(bytes, link.FileSize & 0xFFFFFFFFu, 4);
    Put(bytes, static_cast<std::uint32_t>(link.IconIndex), 4);
    Put(bytes, kShowNormal, 4);
    Put(bytes, 0, 2);       // hot key
    bytes.append(10, '\0'); // reserved

    bytes += LinkInfo(link);
    // The strings are written in the fixed order of their flags, and empty ones are skipped to
    // match their cleared flags.
    for (const std::string* text :
         {&link.Description, &link.WorkingDir, &link.Arguments, &link.IconLocation}) {
        if (!text->empty()) {
            PutStringData(bytes, *text);
        }
    }
    Put(bytes, 0, 4); // terminal block
    return bytes;
}

} // namespace orv
