/*
 * Tests TZipWriter: the archive it writes is checked byte by byte against the ZIP format and then
 * read back with TZipArchive, and failed or abandoned writes are checked to leave an existing
 * target as it was. Sources queued with AddFile are read only in Close, so read errors appear
 * there, and a writer destroyed without a successful Close leaves no file and no temporary part.
 */
#include "installer/engine/archives/ZipWriter.h"

#include "foundation/core/Errors.h"
#include "installer/engine/archives/ArchiveChecksum.h"
#include "installer/engine/archives/ZipArchive.h"
#include "platform/files/WinFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/installer/engine/ZipBytes.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

class ZipWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        fs::create_directories(Root.DriveC() / "out");
    }
    test::TTestRoot Root;
};

// The 16-bit and 32-bit numbers of the bytes, little-endian.
std::uint32_t Number(const std::string& bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    // Reads from the last byte down, shifting each earlier one in below it: bytes 50 4B 05 06 give
    // 0x06054B50.
    for (int i = size; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

TEST_F(ZipWriterTest, WritesDeflatedMembersAndTheChecksumComment) {
    Root.Write("drive_c/src/Prog.exe", std::string(50000, 'p'));
    Root.Write("drive_c/src/sub/a.txt", "text");
    Root.Write("drive_c/out/d.zip", "old archive");
    TZipWriter writer("C:\\out\\d.zip");
    writer.AddFile("C:\\src\\Prog.exe", "Prog.exe");
    writer.AddFile("C:\\src\\sub\\a.txt", "sub\\a.txt");
    writer.Close();

    // Checked from the bytes by the format's rules: the end record's comment
    // is the checksum of everything before the central directory.
    const std::string bytes = test::ReadFile(Root.DriveC() / "out/d.zip");
    // The end record is 22 bytes and the comment CRC32=XXXXXXXX is 14, so with no ZIP64 records
    // the end record starts 36 bytes before the end of the file.
    ASSERT_GT(bytes.size(), 22u + 14);
    const std::size_t end = bytes.size() - 22 - 14;
    // Inside the end record, offset 16 holds where the central directory starts and offset 20 the
    // comment length.
    EXPECT_EQ(Number(bytes, end, 4), 0x06054B50u);
    EXPECT_EQ(Number(bytes, end + 20, 2), 14u);
    const std::uint32_t directory = Number(bytes, end + 16, 4);
    char expected[16];
    std::snprintf(expected, sizeof expected, "CRC32=%08X",
                  test::ZlibCrc(std::string_view(bytes).substr(0, directory)));
    EXPECT_EQ(bytes.substr(end + 22), expected);
    // Offset 8 of the first local header is the compression method, where 8 means deflate; 50000
    // equal bytes deflate far below 1000, which bounds the whole archive.
    EXPECT_EQ(Number(bytes, 8, 2), 8u); // the first member is deflated
    EXPECT_LT(bytes.size(), 1000u);

    TZipArchive archive("C:\\out\\d.zip");
    // Member names are stored with forward slashes, while Extract accepts the backslash form.
    EXPECT_EQ(archive.MemberNames(), (std::vector<std::string>{"Prog.exe", "sub/a.txt"}));
    archive.Extract("sub\\a.txt", "C:\\x");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "x/sub/a.txt"), "text");
    // Only d.zip remains in the folder: no temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root.DriveC() / "out"), {}), 1);
}

TEST_F(ZipWriterTest, AnEmptyArchiveAndAFailedOneLeaveTheTargetWhole) {
    {
        TZipWriter writer("C:\\out\\empty.zip");
        writer.Close();
    }
    // An empty archive is just the end record: its signature, sixteen zero bytes for disk numbers,
    // counts, directory size and offset, comment length 14, and the CRC32 of no bytes.
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "out/empty.zip"), std::string("PK\x05\x06", 4) +
                                                                   std::string(16, '\0') + "\x0E" +
                                                                   '\0' + "CRC32=00000000");

    Root.Write("drive_c/out/d.zip", "old archive");
    {
        TZipWriter writer("C:\\out\\d.zip");
        writer.AddFile("C:\\src\\missing.txt", "missing.txt");
        // The missing source is only read in Close, so the error comes there and not from AddFile.
        EXPECT_THROW(writer.Close(), EOrvError);
    }
    {
        // Destroyed without Close, this writer must change nothing on disk.
        TZipWriter dropped("C:\\out\\d.zip");
        Root.Write("drive_c/src/a.txt", "a");
        dropped.AddFile("C:\\src\\a.txt", "a.txt");
    }
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "out/d.zip"), "old archive");
    // Two entries: empty.zip and the untouched d.zip.
    EXPECT_EQ(std::distance(fs::directory_iterator(Root.DriveC() / "out"), {}), 2);
}

// Members are read through the platform's files: an open that denies reading
// is honoured, and a failure names the file by its Windows path; the target
// stays as it was and no part is left beside it.
TEST_F(ZipWriterTest, AMemberThatCannotBeReadNamesItsFileAndLeavesTheTarget) {
    Root.Write("drive_c/src/held.txt", "held");
    Root.Write("drive_c/out/d.zip", "old archive");
    // Opened for writing with no sharing, this handle makes every other open of held.txt fail
    // while it lives.
    const TWinFile holder("C:\\src\\held.txt", kAccessWrite, kShareNone, TCreation::OpenExisting);
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\src\\missing.txt", "Не удается найти указанный файл. (C:\\src\\missing.txt)"},
        {"C:\\src\\held.txt",
         "Процесс не может получить доступ к файлу, так как этот файл занят другим процессом. "
         "(C:\\src\\held.txt)"},
    };
    // Each message is the platform's text for the error, followed by the Windows path of the
    // source in parentheses.
    for (const auto& [source, message] : cases) {
        TZipWriter writer("C:\\out\\d.zip");
        writer.AddFile(source, "member.txt");
        try {
            writer.Close();
            ADD_FAILURE() << source << " was archived";
        } catch (const EOrvError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "out/d.zip"), "old archive");
    EXPECT_EQ(std::distance(fs::directory_iterator(Root.DriveC() / "out"), {}), 1);
}

} // namespace
} // namespace orv
