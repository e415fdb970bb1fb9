/*
 * Tests ReadZipEndRecord, which finds the end-of-central-directory record in bytes held by
 * TMemoryArchiveInput and returns the central directory's offset, size and entry count along with
 * the archive comment. The cases cover a self-extracting prefix, a fake record hidden in the
 * comment, the ZIP64 locator, and truncated or inconsistent ends. Every failure message names the
 * archive passed as a.zip.
 */
#include "installer/engine/archives/ZipEndRecord.h"

#include "foundation/core/Errors.h"
#include "tests/installer/engine/ZipBytes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::TZipMember;

TZipEndRecord Read(std::string bytes) {
    TMemoryArchiveInput input(std::move(bytes));
    return ReadZipEndRecord(input, "a.zip");
}

std::string Failure(std::string bytes) {
    try {
        Read(std::move(bytes));
    } catch (const EOrvError& e) {
        return e.what();
    }
    // A sentinel that makes an unexpected success fail the comparison with a readable value.
    return "no failure";
}

TEST(ZipEndRecordTest, GivesTheCentralDirectoryAndTheCommentAsStored) {
    const test::TZipLayout layout =
        test::ZipLayout({{"a.txt", "abc"}, {"b.txt", "de", true}}, "CRC32=0\r\nстарый", "MZ stub");
    const TZipEndRecord end = Read(layout.Bytes);
    EXPECT_EQ(end.CentralDirOffset, layout.CentralDirOffset);
    EXPECT_EQ(end.EntryCount, 2u);
    // The record is 22 fixed bytes followed by the comment, which ends the file, and the central
    // directory sits just before the record.
    EXPECT_EQ(end.RecordOffset + 22 + end.Comment.size(), layout.Bytes.size());
    EXPECT_EQ(end.CentralDirOffset + end.CentralDirSize, end.RecordOffset);
    EXPECT_EQ(end.Comment, "CRC32=0\r\nстарый");
}

TEST(ZipEndRecordTest, TakesTheLastRecordWhoseCommentFitsTheFile) {
    // A comment that holds an end-record signature of its own with a length
    // running past the file does not count as a record.
    std::string inner = "PK\x05\x06";
    // Sixteen zero bytes complete a fake record, whose comment length of 0xFFFF runs past the
    // file, so the real record is taken.
    inner += std::string(16, '\0') + "\xFF\xFF";
    const test::TZipLayout layout = test::ZipLayout({{"a.txt", "abc"}}, inner);
    EXPECT_EQ(Read(layout.Bytes).Comment, inner);
}

TEST(ZipEndRecordTest, FollowsTheZip64Locator) {
    const test::TZipLayout small = test::ZipLayout({{"a.txt", "abc"}});
    // Drops the 22-byte classic record so a ZIP64 record, its locator and a new classic record can
    // be appended.
    std::string bytes = small.Bytes.substr(0, small.Bytes.size() - 22);
    const std::uint64_t directorySize = bytes.size() - small.CentralDirOffset;
    const std::uint64_t zip64Offset = bytes.size();
    test::Put32(bytes, 0x06064B50);
    // 44 is the ZIP64 record's size after this field. Then come the versions, the disk numbers,
    // one entry twice, the directory size and its offset.
    test::Put64(bytes, 44);
    test::Put16(bytes, 45);
    test::Put16(bytes, 45);
    test::Put32(bytes, 0);
    test::Put32(bytes, 0);
    test::Put64(bytes, 1);
    test::Put64(bytes, 1);
    test::Put64(bytes, directorySize);
    test::Put64(bytes, small.CentralDirOffset);
    // The locator holds disk 0, the ZIP64 record's offset and a total of one disk.
    test::Put32(bytes, 0x07064B50);
    test::Put32(bytes, 0);
    test::Put64(bytes, zip64Offset);
    test::Put32(bytes, 1);
    test::Put32(bytes, 0x06054B50);
    test::Put32(bytes, 0);
    // All-ones counts, size and offset send the reader to the ZIP64 record.
    test::Put16(bytes, 0xFFFF);
    test::Put16(bytes, 0xFFFF);
    test::Put32(bytes, 0xFFFFFFFF);
    test::Put32(bytes, 0xFFFFFFFF);
    test::Put16(bytes, 0);
    const TZipEndRecord end = Read(bytes);
    EXPECT_EQ(end.CentralDirOffset, small.CentralDirOffset);
    EXPECT_EQ(end.CentralDirSize, directorySize);
    EXPECT_EQ(end.EntryCount, 1u);

    // The locator pointing past itself.
    std::string beyond = bytes;
    // The locator starts 20 bytes before the classic record, and its offset field begins 8 bytes
    // in. This sets that field's low byte beyond where the locator lies.
    beyond[bytes.size() - 22 - 12] = '\x7F';
    EXPECT_EQ(Failure(beyond), "Архив \"a.zip\" повреждён: запись ZIP64 за пределами файла.");
}

TEST(ZipEndRecordTest, DamagedEndsFailWithTheArchiveName) {
    const std::string good = test::ZipBytes({{"a.txt", "abc"}}, "CRC32=zzzzzzzz");
    std::string beyond = good;
    // The comment is 14 bytes, so this is byte 16 of the end record: the low byte of the
    // central-directory offset.
    beyond[good.size() - 14 - 6] = '\x7F'; // central directory offset far past the file
    const struct {
        std::string Bytes;
        std::string Text;
    } cases[] = {
        {"", "Архив \"a.zip\" повреждён: это не архив ZIP."},
        {"PK\x05\x06", "Архив \"a.zip\" повреждён: это не архив ZIP."},
        {good.substr(0, good.size() - 20), "Архив \"a.zip\" повреждён: это не архив ZIP."},
        {std::string(100000, 'x'), "Архив \"a.zip\" повреждён: это не архив ZIP."},
        {beyond, "Архив \"a.zip\" повреждён: центральный каталог за пределами файла."},
        {good.substr(40), "Архив \"a.zip\" повреждён: центральный каталог за пределами файла."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Failure(c.Bytes), c.Text) << c.Bytes.size();
}

} // namespace
} // namespace orv
