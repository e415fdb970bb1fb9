/*
 * Tests TZipArchive against archives built byte by byte with ZipBytes.h. The tests cover
 * extracting members into a base folder, refusing names and links that would leave it, detecting
 * damaged data, headers and directories, and reading streamed members that carry data descriptors.
 * Each archive is written under C:\distr on the emulated drive. A failed extraction reports the
 * archive path, the member name in upper case and a reason. FilesOnDriveC then confirms that no
 * file was left behind. The last tests cover TArchiveList, which keeps one opened archive per
 * path, and escaping in error messages.
 */
#include "installer/engine/archives/ZipArchive.h"

#include "foundation/core/Errors.h"
#include "installer/engine/archives/ArchiveList.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/installer/engine/ZipBytes.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TZipMember;

class ZipArchiveTest : public ::testing::Test {
protected:
    // Each test starts on a fresh emulated root.
    void SetUp() override { EmulatedRoot(); }

    // Writes the archive as C:\distr\<name> and returns its Windows path.
    std::string Archive(const std::string& bytes, const std::string& name = "d.zip") {
        Root.Write("drive_c/distr/" + name, bytes);
        return "C:\\distr\\" + name;
    }
    // The extraction's failure text, or empty.
    std::string ExtractFailure(const std::string& archive, std::string_view member) {
        try {
            TZipArchive(archive).Extract(member, "C:\\temp\\DI");
        } catch (const EOrvError& e) {
            return e.what();
        }
        return "";
    }
    // The names of everything below the root's drive C:, relative to it.
    std::vector<std::string> FilesOnDriveC() const {
        std::vector<std::string> names;
        // Symlinks are listed too, so a refused link member that still got written would show up
        // here.
        for (const auto& entry : fs::recursive_directory_iterator(Root.DriveC()))
            if (entry.is_regular_file() || entry.is_symlink())
                names.push_back(fs::relative(entry.path(), Root.DriveC()).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TTestRoot Root;
};

TEST_F(ZipArchiveTest, ExtractsMembersBelowTheBaseFolder) {
    const std::string archive =
        Archive(test::ChecksummedZip({{"Readme.TXT", "Программа\r\n"},
                                      {"sub/Data.bin", std::string(100000, 'd'), true},
                                      {"empty/", ""}}));
    TZipArchive zip(archive);
    EXPECT_EQ(zip.MemberNames(),
              (std::vector<std::string>{"Readme.TXT", "sub/Data.bin", "empty/"}));
    // Lookup ignores case and accepts either separator. The returned path keeps the archive's own
    // spelling, and a trailing backslash on the base folder does not double.
    EXPECT_EQ(zip.Extract("readme.txt", "C:\\temp\\DI"), "C:\\temp\\DI\\Readme.TXT");
    EXPECT_EQ(zip.Extract("SUB\\data.bin", "C:\\temp\\DI\\"), "C:\\temp\\DI\\sub\\Data.bin");
    // A directory member is created as a folder, and its path has no trailing separator.
    EXPECT_EQ(zip.Extract("empty/", "C:\\temp\\DI"), "C:\\temp\\DI\\empty");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/DI/Readme.TXT"), "Программа\r\n");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/DI/sub/Data.bin"), std::string(100000, 'd'));
    EXPECT_TRUE(fs::is_directory(Root.DriveC() / "temp/DI/empty"));
    // The member's time is kept: 1 January 2025, 12:00 local time.
    std::tm local{};
    // tm_year counts from 1900, so 125 is 2025, and the zeroed tm_mon is January. tm_isdst of -1
    // lets mktime choose daylight saving.
    local.tm_year = 125;
    local.tm_mday = 1;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    EXPECT_EQ(FileInfo("C:\\temp\\DI\\Readme.TXT")->LastWrite,
              std::chrono::system_clock::from_time_t(std::mktime(&local)));
    // Test checks every member and, on this valid archive, must not throw.
    EXPECT_NO_THROW(zip.Test());
}

TEST_F(ZipArchiveTest, MembersThatWouldLeaveTheBaseFolderAreRefused) {
    TZipMember link("link", "/etc/passwd");
    // System 3 marks Unix attributes. The high 16 bits hold mode 0120777, the symlink file type.
    link.System = 3;
    link.ExternalAttributes = 0120777u << 16;
    TZipMember reparse("junction", "x");
    // 0x400 is the Windows reparse-point attribute, so the member is treated as a link.
    reparse.ExternalAttributes = 0x400;
    const struct {
        TZipMember Member;
        std::string Reason;
    } cases[] = {
        {{"../evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {{"a/../../evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {{"a\\..\\..\\evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {{"a/.. /../evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {{"/tmp/evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {{"\\evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {{"C:evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {{"D:\\evil.txt", "x"}, "имя файла ведёт за пределы каталога распаковки"},
        {link, "ссылки из архива не распаковываются"},
        {reparse, "ссылки из архива не распаковываются"},
    };
    for (const auto& c : cases) {
        const std::string archive = Archive(test::ZipBytes({c.Member}));
        EXPECT_EQ(ExtractFailure(archive, c.Member.Name),
                  "Архив:\u00A0C:\\distr\\d.zip; Файл:\u00A0" + UpperCase(c.Member.Name) +
                      "; Сообщение:\u00A0" + c.Reason)
            << c.Member.Name;
    }
    // Every case was refused before any byte was written; only the archive itself exists.
    EXPECT_EQ(FilesOnDriveC(), std::vector<std::string>{"distr/d.zip"});
}

TEST_F(ZipArchiveTest, DamagedMembersAndBombsLeaveNoFile) {
    TZipMember longer("bomb.bin", std::string(1 << 20, '\0'), true);
    // One mebibyte of zeros deflates to a small payload that inflates far beyond the declared 1000
    // bytes.
    longer.DeclaredSize = 1000;
    TZipMember huge("huge.bin", std::string(1000, '\0'), true);
    // A declared size near 4 GiB is refused against 1000 compressed bytes, before inflating.
    huge.DeclaredSize = 0xFFFFFFF0;
    TZipMember shorter("short.bin", std::string(1000, 'a'), true);
    shorter.DeclaredSize = 1001;
    std::string badData = test::ZipBytes({{"crc.txt", "some text to check"}});
    // 30 bytes of fixed local header plus the 7-byte name reach the data, and +3 flips a bit in
    // its fourth byte, so the CRC no longer matches.
    badData[30 + 7 + 3] ^= 1; // a byte of the stored data
    const struct {
        std::string Bytes;
        std::string Member;
        std::string Reason;
    } cases[] = {
        {test::ZipBytes({longer}), "bomb.bin", "распакованные данные длиннее объявленного размера"},
        {test::ZipBytes({huge}), "huge.bin", "объявленный размер не соответствует сжатым данным"},
        {test::ZipBytes({shorter}), "short.bin",
         "распакованные данные короче объявленного размера"},
        {badData, "crc.txt", "неверная контрольная сумма распакованных данных"},
        {test::ZipBytes({{"a.txt", "x"}}), "missing.txt", "файла нет в архиве"},
    };
    // A file already at the extraction path must keep its content when the CRC check fails.
    Root.Write("drive_c/temp/DI/crc.txt", "old");
    for (const auto& c : cases) {
        const std::string archive = Archive(c.Bytes);
        EXPECT_EQ(ExtractFailure(archive, c.Member), "Архив:\u00A0C:\\distr\\d.zip; Файл:\u00A0" +
                                                         UpperCase(c.Member) +
                                                         "; Сообщение:\u00A0" + c.Reason)
            << c.Member;
    }
    EXPECT_EQ(FilesOnDriveC(), (std::vector<std::string>{"distr/d.zip", "temp/DI/crc.txt"}));
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "temp/DI/crc.txt"), "old");
}

TEST_F(ZipArchiveTest, DamagedArchivesFailToOpen) {
    const std::string good = test::ZipBytes({{"a.txt", "abc"}, {"b.txt", "def"}});
    std::string wrongOffset = good;
    // Without a comment, the end record is the last 22 bytes. Offset 16 is the low byte of the
    // central-directory offset.
    wrongOffset[good.size() - 22 + 16] = 1; // central directory one byte off
    std::string lengthBeyond = good;
    // Bytes 18 to 21 of the first local header hold its compressed size.
    lengthBeyond[18] = '\x7F'; // compressed length of the first member past the file
    for (const std::string& bytes : {good.substr(0, good.size() - 1), wrongOffset, lengthBeyond}) {
        try {
            // Damage must be caught when the archive is opened, not later on extraction.
            TZipArchive(Archive(bytes));
            ADD_FAILURE();
        } catch (const EOrvError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with("Архив \"C:\\distr\\d.zip\" повреждён: "))
                << e.what();
        }
    }
}

TEST_F(ZipArchiveTest, MembersWithDataDescriptorsAreRead) {
    std::vector<TZipMember> members;
    for (const bool signature : {true, false}) {
        for (const bool deflate : {false, true}) {
            // Four members cover descriptors with and without signature, each stored and deflated,
            // with 5003 bytes of data.
            TZipMember member(std::string(signature ? "signed" : "bare") +
                                  (deflate ? ".deflated" : ".stored"),
                              std::string(5000, signature ? 's' : 'b') + "end", deflate);
            member.DescriptorSignature = signature;
            members.push_back(member);
        }
    }
    // A size the writer knew in advance may stay in the local header.
    TZipMember known("known.txt", "size known before", true);
    known.DescriptorSignature = true;
    // 17 is the length of "size known before", so the local header's size agrees with the data.
    known.LocalSize = 17;
    members.push_back(known);
    TZipArchive zip(Archive(test::ZipBytes(members)));
    EXPECT_NO_THROW(zip.Test());
    for (const TZipMember& member : members)
        EXPECT_EQ(zip.Read(member.Name, 10000), member.Data) << member.Name;
}

TEST_F(ZipArchiveTest, ContradictingHeadersDescriptorsAndOverlapsAreRefused) {
    TZipMember wrongCrc("a.txt", "some data", true);
    wrongCrc.DescriptorSignature = true;
    // The descriptor claims the CRC of other text, while the central directory holds the true one.
    wrongCrc.DescriptorCrc = test::ZlibCrc("other data");
    TZipMember bareWrongCrc("a.txt", "some data");
    bareWrongCrc.DescriptorSignature = false;
    bareWrongCrc.DescriptorCrc = 0x12345678;
    TZipMember wrongLocalSize("a.txt", "some data", true);
    wrongLocalSize.DescriptorSignature = true;
    // "some data" has 9 bytes, so a local size of 10 contradicts the directory, both for streamed
    // members and for plain ones.
    wrongLocalSize.LocalSize = 10;
    TZipMember plainWrongLocalSize("a.txt", "some data");
    plainWrongLocalSize.LocalSize = 10;
    std::string wrongDescriptorSize = test::ZipBytes({TZipMember("a.txt", "some data")});
    {
        TZipMember streamed("a.txt", "some data");
        streamed.DescriptorSignature = true;
        wrongDescriptorSize = test::ZipBytes({streamed});
        // 30 header bytes, the 5-byte name and 9 data bytes reach the descriptor. After its
        // signature and CRC, +8 is its compressed size.
        wrongDescriptorSize[30 + 5 + 9 + 8] ^= 1; // the descriptor's compressed size
    }
    // Two directory entries for the same local header.
    const test::TZipLayout twice =
        test::ZipLayout({TZipMember("a.txt", "abc"), TZipMember("a.txt", "abc")});
    std::string overlapping = twice.Bytes;
    // The first directory entry takes 46 fixed bytes plus the 5-byte name. At +42 within the
    // second entry is its local-header offset, now zero, so both entries claim the first header.
    overlapping.replace(twice.CentralDirOffset + 46 + 5 + 42, 4, std::string(4, '\0'));
    // A descriptor that reaches into the central directory.
    TZipMember cut("a.txt", "some data");
    cut.DescriptorSignature = true;
    test::TZipLayout cutLayout = test::ZipLayout({cut});
    std::string descriptorInDirectory = cutLayout.Bytes;
    // Removing the descriptor's last four bytes makes its 16 bytes run into the directory. Offset
    // 16 of the end record, size − 6, is lowered by 4 so that the directory is still found.
    descriptorInDirectory.erase(cutLayout.CentralDirOffset - 4, 4);
    descriptorInDirectory[descriptorInDirectory.size() - 6] -= 4; // the directory's offset
    for (const std::string& bytes :
         {test::ZipBytes({wrongCrc}), test::ZipBytes({bareWrongCrc}),
          test::ZipBytes({wrongLocalSize}), test::ZipBytes({plainWrongLocalSize}),
          wrongDescriptorSize, overlapping, descriptorInDirectory}) {
        try {
            TZipArchive(Archive(bytes));
            ADD_FAILURE();
        } catch (const EOrvError& e) {
            // All contradictions share one message.
            EXPECT_STREQ(e.what(), "Архив \"C:\\distr\\d.zip\" повреждён: записи архива "
                                   "противоречат друг другу.");
        }
    }
}

TEST_F(ZipArchiveTest, TheArchiveListOpensEachArchiveOnce) {
    const std::string archive = Archive(test::ChecksummedZip({{"a.txt", "abc"}}));
    TArchiveList list;
    TZipArchive& first = list.Open(archive);
    // A path differing only in case returns the same cached archive object.
    EXPECT_EQ(&list.Open("c:\\DISTR\\D.ZIP"), &first);
    EXPECT_EQ(list.Count(), 1u);
    // The extracted file takes the archive's spelling, a.txt, not the requested A.TXT.
    EXPECT_EQ(list.Extract("C:\\distr\\d.zip", "A.TXT", "C:\\temp"), "C:\\temp\\a.txt");
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    try {
        list.Open("C:\\distr\\none.zip");
        ADD_FAILURE();
    } catch (const EOrvError& e) {
        EXPECT_STREQ(e.what(), "Файл архива \"C:\\distr\\none.zip\" не найден");
    }
    Root.Write("drive_c/distr/bad.zip", test::ZipBytes({{"a.txt", "abc"}}, "CRC32=00000000"));
    // An archive that fails to open is not kept, so the count stays zero.
    EXPECT_THROW(list.Open("C:\\distr\\bad.zip"), EOrvError);
    EXPECT_EQ(list.Count(), 0u);
}

// The names asked for come from program lists, outside input: control
// characters in them are shown escaped, and a NUL does not end the message
// before its reason.
TEST_F(ZipArchiveTest, ControlCharactersInMemberNamesAreShownEscaped) {
    const struct {
        std::string Asked;
        std::string Shown;
    } missing[] = {
        {"a\0b.txt"s, "A\\x00B.TXT"},
        {"\x1B[2J.txt", "\\x1B[2J.TXT"},
        {"tab\t.txt", "TAB\\x09.TXT"},
    };
    const std::string archive = Archive(test::ZipBytes({{"a.txt", "x"}}));
    for (const auto& c : missing)
        EXPECT_EQ(ExtractFailure(archive, c.Asked), "Архив:\u00A0C:\\distr\\d.zip; Файл:\u00A0" +
                                                        c.Shown +
                                                        "; Сообщение:\u00A0файла нет в архиве")
            << c.Shown;
}

} // namespace
} // namespace orv
