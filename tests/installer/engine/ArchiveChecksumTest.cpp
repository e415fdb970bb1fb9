/*
 * Tests the checksum a zip comment can carry. CommentChecksum reads "CRC32=" and eight hex digits
 * at the comment's start, and ChecksumComment writes one. ChecksumDataStart finds where the
 * checked bytes begin in a self-extracting program, and opening a TZipArchive throws EOrvError
 * when the comment's sum does not match the bytes. The test archives come from the ZipBytes and
 * ChecksummedZip helpers, built from kMembers; the second member is flagged true in its
 * TZipMember.
 */
#include "installer/engine/archives/ArchiveChecksum.h"

#include "foundation/core/Errors.h"
#include "installer/engine/archives/ZipArchive.h"
#include "tests/installer/engine/ZipBytes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::TZipMember;

// readme.txt holds Cyrillic text with a CRLF, and data.bin holds 5000 bytes of 'x'.
const std::vector<TZipMember> kMembers = {{"readme.txt", "Программа ОРВ\r\n"},
                                          {"data.bin", std::string(5000, 'x'), true}};

// Opening checks the comment; the failure text, or empty when it opened.
std::string OpenFailure(const std::string& bytes) {
    try {
        // The archive is built only for its constructor's checks and is discarded at once.
        TZipArchive(std::make_unique<TMemoryArchiveInput>(bytes), "d.zip");
    } catch (const EOrvError& e) {
        return e.what();
    }
    return "";
}

// A self-extracting program: "MZ", the PE header offset at byte 60, "PE\0\0",
// and a file header whose optional-header size is 0xE0.
std::string StubProgram() {
    // "MZ" and 58 zero bytes reach byte 60, where the offset 0x80 goes. Padding then reaches 0x80
    // for "PE\0\0", and 16 zero bytes bring the optional-header size to 0x94. The stub is filled
    // with 'S' up to 0x400.
    std::string stub = "MZ" + std::string(58, '\0');
    test::Put32(stub, 0x80);
    stub.resize(0x80, '\0');
    stub += std::string("PE\0\0", 4);
    stub += std::string(16, '\0');
    test::Put16(stub, 0xE0);
    stub.resize(0x400, 'S');
    return stub;
}

TEST(ArchiveChecksumTest, CommentsThatAskForACheck) {
    EXPECT_EQ(CommentChecksum("CRC32=352441C2"), 0x352441C2u);
    EXPECT_EQ(CommentChecksum("CRC32=352441c2\r\nстарый комментарий"), 0x352441C2u);
    // Each of these gives no checksum: an empty comment, seven digits, a lowercase key, non-hex
    // digits, FFFFFFFF, a leading space and a space inside. Lowercase hex digits are accepted, as
    // the line above shows.
    for (const std::string_view none : {"", "CRC32=352441C", "crc32=352441C2", "CRC32=zzzzzzzz",
                                        "CRC32=FFFFFFFF", " CRC32=352441C2", "CRC32=3524 1C2"})
        EXPECT_EQ(CommentChecksum(none), std::nullopt) << none;
    EXPECT_EQ(ChecksumComment(0x0A1B2C3D), "CRC32=0A1B2C3D");
}

TEST(ArchiveChecksumTest, DataStartIsTheSectionTableOfASelfExtractingProgram) {
    // 0x80 plus 4 bytes of signature, 20 of file header and 0xE0 of optional header gives 0x1F8,
    // or 504.
    EXPECT_EQ(ChecksumDataStart(StubProgram()), 0x80u + 24 + 0xE0);
    EXPECT_EQ(ChecksumDataStart("PK\x03\x04"), 0u);
    std::string notPe = StubProgram();
    // Byte 0x82 is the first zero after "PE", so the signature no longer matches and checking
    // starts at 0.
    notPe[0x82] = 'X';
    EXPECT_EQ(ChecksumDataStart(notPe), 0u);
    std::string beyond = StubProgram();
    // Bytes 60 and 61 set to 0x7F give an offset of 0x7F7F, or 32639, far past the 0x400-byte
    // stub.
    beyond[60] = '\x7F';
    beyond[61] = '\x7F'; // a PE header offset past the bytes there are
    EXPECT_EQ(ChecksumDataStart(beyond), 0u);
    EXPECT_EQ(ChecksumDataStart("MZ"), 0u);
}

TEST(ArchiveChecksumTest, OpeningChecksTheComment) {
    const std::string good = test::ChecksummedZip(kMembers, "\r\nстарый комментарий");
    EXPECT_EQ(OpenFailure(good), "");
    EXPECT_EQ(OpenFailure(test::ZipBytes(kMembers)), "");
    // A comment whose digits cannot be read, or that says FFFFFFFF, opens unchecked. Only a
    // readable sum that differs, as with 12345678, fails.
    EXPECT_EQ(OpenFailure(test::ZipBytes(kMembers, "CRC32=zzzzzzzz")), "");
    EXPECT_EQ(OpenFailure(test::ZipBytes(kMembers, "CRC32=FFFFFFFF")), "");
    EXPECT_EQ(OpenFailure(test::ZipBytes(kMembers, "CRC32=12345678")),
              "Неверная контрольная сумма файла");

    // One changed byte before the central directory.
    std::string changed = good;
    // Byte 40 lies inside the first member's data area, which the sum covers.
    changed[40] ^= 1;
    EXPECT_EQ(OpenFailure(changed), "Неверная контрольная сумма файла");
}

TEST(ArchiveChecksumTest, ASelfExtractingProgramIsCheckedFromItsSectionTable) {
    const std::string stub = StubProgram();
    const std::size_t start = 0x80 + 24 + 0xE0;
    EXPECT_EQ(OpenFailure(test::ChecksummedZip(kMembers, "", stub, start)), "");
    // A sum computed from byte 0 differs from the one opening computes from the section table, so
    // the archive is refused.
    EXPECT_EQ(OpenFailure(test::ChecksummedZip(kMembers, "", stub, 0)),
              "Неверная контрольная сумма файла");
    // The stub's headers before the section table are not covered.
    std::string header = test::ChecksummedZip(kMembers, "", stub, start);
    // Byte 0x90 lies between 0x80 and the section table at 0x1F8, outside the checked range, so
    // changing it keeps the archive valid.
    header[0x90] ^= 1;
    EXPECT_EQ(OpenFailure(header), "");
}

} // namespace
} // namespace orv
