/*
 * Checks the bytes that ShellLinkBytes writes for a TShellLink by reading fields back at fixed
 * offsets with little-endian helpers. One test fills every field for a local drive and walks the
 * header, LinkInfo, StringData and terminal block in order. Another covers a UNC path and a mapped
 * network drive. The last test expects EWinError for input the format cannot hold.
 */
#include "platform/shell/ShellLink.h"

#include "platform/system/WinError.h"

#include <chrono>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Builds the value from the highest byte down, so bytes 4C 00 00 00 give 0x4C. at() throws
// std::out_of_range on short output, which makes a truncated link fail the test instead of reading
// past the end.
std::uint32_t U32(const std::string& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    }
    return value;
}

std::uint16_t U16(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                      static_cast<unsigned char>(bytes.at(offset + 1)) << 8);
}

// Writes each UTF-16 unit as its low byte and then its high byte, with no terminator, so it can be
// compared directly with the wide strings in the link.
std::string Utf16(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(ShellLink, LocalTargetFollowsTheFormat) {
    TShellLink link;
    link.Target = "C:\\ОРВ\\orvauto.exe";
    link.Arguments = "/HIDE";
    link.WorkingDir = "C:\\ОРВ";
    link.IconLocation = "C:\\ОРВ\\orvauto.exe";
    link.Description = "ОРВ Авто";
    link.FileAttributes = 0x20;
    // The size needs more than 32 bits, so only its low word, 0x23456789, is expected at 0x34.
    link.FileSize = 0x123456789;
    link.LastWrite = std::chrono::system_clock::time_point(std::chrono::seconds(946684800));
    link.DriveSerial = 0xA1B2C3D4;
    const std::string bytes = ShellLinkBytes(link);

    // ShellLinkHeader.
    EXPECT_EQ(U32(bytes, 0), 0x4Cu);
    EXPECT_EQ(bytes.substr(4, 16), std::string("\x01\x14\x02\x00\x00\x00\x00\x00"
                                               "\xC0\x00\x00\x00\x00\x00\x00\x46",
                                               16));
    EXPECT_EQ(U32(bytes, 0x14), 0xF6u); // link info, name, dir, arguments, icon, Unicode
    EXPECT_EQ(U32(bytes, 0x18), 0x20u);
    EXPECT_EQ(U32(bytes, 0x1C), 0u);          // creation time unknown
    EXPECT_EQ(U32(bytes, 0x2C), 0x256D4000u); // 2000-01-01 as FILETIME 0x01BF53EB256D4000
    EXPECT_EQ(U32(bytes, 0x30), 0x01BF53EBu);
    EXPECT_EQ(U32(bytes, 0x34), 0x23456789u);
    EXPECT_EQ(U32(bytes, 0x38), 0u); // icon index
    EXPECT_EQ(U32(bytes, 0x3C), 1u); // SW_SHOWNORMAL
    EXPECT_EQ(bytes.substr(0x40, 12), std::string(12, '\0'));

    // LinkInfo with VolumeID and LocalBasePath.
    const std::size_t info = 0x4C;
    // Offsets stored inside LinkInfo count from its start, hence info + U32(...) throughout. Its
    // total size is where StringData begins.
    const std::uint32_t infoSize = U32(bytes, info);
    EXPECT_EQ(U32(bytes, info + 4), 0x24u);
    EXPECT_EQ(U32(bytes, info + 8), 1u);
    const std::size_t volume = info + U32(bytes, info + 12);
    EXPECT_EQ(U32(bytes, volume), 0x11u);
    EXPECT_EQ(U32(bytes, volume + 4), 3u); // DRIVE_FIXED
    EXPECT_EQ(U32(bytes, volume + 8), 0xA1B2C3D4u);
    EXPECT_EQ(U32(bytes, volume + 12), 0x10u);
    EXPECT_EQ(bytes.at(volume + 16), '\0');
    const std::size_t base = info + U32(bytes, info + 16);
    // The narrow base path has one byte per character, so the 18-character target fills exactly 18
    // bytes.
    EXPECT_EQ(bytes.substr(base, 18), std::string("C:\\\xCE\xD0\xC2\\orvauto.exe\0", 18));
    EXPECT_EQ(U32(bytes, info + 20), 0u); // no network part
    EXPECT_EQ(bytes.at(info + U32(bytes, info + 24)), '\0');
    const std::size_t wide = info + U32(bytes, info + 28);
    // 18 UTF-16 units make 36 bytes, and the two-byte terminator brings this to 38.
    EXPECT_EQ(bytes.substr(wide, 38), Utf16(u"C:\\ОРВ\\orvauto.exe") + std::string(2, '\0'));
    EXPECT_EQ(U16(bytes, info + U32(bytes, info + 32)), 0u);

    // StringData: description, working directory, arguments, icon location.
    std::size_t pos = info + infoSize;
    // Each string is a 16-bit count of UTF-16 units followed by the units, with no terminator.
    // ASSERT ends the test on a wrong count so that pos is not thrown off for the reads that
    // follow.
    for (const std::u16string text : {u"ОРВ Авто", u"C:\\ОРВ", u"/HIDE", u"C:\\ОРВ\\orvauto.exe"}) {
        ASSERT_EQ(U16(bytes, pos), text.size());
        EXPECT_EQ(bytes.substr(pos + 2, text.size() * 2), Utf16(text));
        pos += 2 + text.size() * 2;
    }
    EXPECT_EQ(U32(bytes, pos), 0u); // terminal block
    EXPECT_EQ(bytes.size(), pos + 4);
}

TEST(ShellLink, NetworkTargetsNameTheirShare) {
    TShellLink unc;
    unc.Target = "\\\\server\\orv\\bin\\orvauto.exe";
    const std::string bytes = ShellLinkBytes(unc);
    EXPECT_EQ(U32(bytes, 0x14), 0x82u); // link info, Unicode, no optional strings
    const std::size_t info = 0x4C;
    // A UNC target is split after its share. \\server\orv, upper-cased, becomes the net name in
    // the network block, and bin\orvauto.exe becomes the common path suffix. The volume and wide
    // base path offsets stay zero.
    EXPECT_EQ(U32(bytes, info + 8), 2u);
    EXPECT_EQ(U32(bytes, info + 12), 0u);
    EXPECT_EQ(U32(bytes, info + 28), 0u);
    const std::size_t share = info + U32(bytes, info + 20);
    EXPECT_EQ(U32(bytes, share + 4), 2u); // ValidNetType
    EXPECT_EQ(U32(bytes, share + 16), 0x00020000u);
    EXPECT_EQ(bytes.substr(share + U32(bytes, share + 8), 13),
              std::string("\\\\SERVER\\ORV\0", 13));
    EXPECT_EQ(bytes.substr(info + U32(bytes, info + 24), 16),
              std::string("bin\\orvauto.exe\0", 16));

    // A mapped drive with DriveType Remote and NetName set also records N: as device name, and its
    // suffix leaves out the drive part.
    TShellLink mapped;
    mapped.Target = "N:\\bin\\orvauto.exe";
    mapped.DriveType = TDriveType::Remote;
    mapped.NetName = "\\\\server\\orv";
    const std::string drive = ShellLinkBytes(mapped);
    const std::size_t mappedShare = info + U32(drive, info + 20);
    EXPECT_EQ(U32(drive, mappedShare + 4), 3u); // ValidDevice and ValidNetType
    EXPECT_EQ(drive.substr(mappedShare + U32(drive, mappedShare + 12), 3), std::string("N:\0", 3));
    EXPECT_EQ(drive.substr(info + U32(drive, info + 24), 16),
              std::string("bin\\orvauto.exe\0", 16));
}

TEST(ShellLink, RefusesWhatTheFormatCannotHold) {
    TShellLink link;
    link.Target = "relative\\orvauto.exe";
    // A target with neither a drive nor a UNC prefix is refused.
    EXPECT_THROW(ShellLinkBytes(link), EWinError);
    link.Target = "C:\\orvauto.exe";
    // 70000 characters exceed what the 16-bit StringData count can hold.
    link.Arguments = std::string(70000, 'a');
    EXPECT_THROW(ShellLinkBytes(link), EWinError);
}

} // namespace
} // namespace orv
