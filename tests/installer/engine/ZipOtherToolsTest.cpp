/*
 * Checks TZipArchive and TZipWriter against archives that Info-ZIP zip and unzip and Python's
 * zipfile make and read, with the other tools run through a shell in the emulated C:\work folder.
 * The fixture sets a umask of 022 for each test and restores the old one afterwards, so files
 * created by the tools get predictable modes. Put writes a file and then forces its mode, so the
 * mask never touches the sources. Each test builds its inputs with Put, runs the other tool
 * through Shell, and then reads or checks the result.
 */
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/archives/ZipWriter.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/installer/engine/ZipBytes.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

// Archives as Info-ZIP's zip and unzip and Python's zipfile write and read them.
namespace orv {
namespace {

namespace fs = std::filesystem;

class ZipOtherToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        OldMask = ::umask(022);
        fs::create_directories(Work());
    }
    void TearDown() override { ::umask(OldMask); }

    // C:\work, where the other tools run.
    fs::path Work() const { return Root.DriveC() / "work"; }
    fs::path Put(const std::string& name, const std::string& bytes, fs::perms permissions) {
        const fs::path file = Root.Write("drive_c/work/" + name, bytes);
        fs::permissions(file, permissions);
        return file;
    }
    void Shell(const std::string& command) {
        const test::TShellResult result =
            test::RunShell("cd '" + Work().string() + "' && (" + command + ") >/dev/null 2>&1");
        ASSERT_EQ(result.Status, 0) << command;
    }
    static fs::perms Permissions(const fs::path& file) { return fs::status(file).permissions(); }

    test::TTestRoot Root;
    mode_t OldMask = 0;
};

// Text that compresses, then bytes that do not.
std::string Content() {
    std::string text;
    // The Cyrillic lines repeat with small changes and deflate well; the char cast keeps only the
    // low 8 bits of each product, giving a tail that does not, so one deflated member holds both
    // kinds of data.
    for (int i = 0; i < 2000; ++i)
        text += "строка " + std::to_string(i) + "\n";
    for (int i = 0; i < 3000; ++i)
        text += static_cast<char>((i * 7919) >> 3);
    return text;
}

TEST_F(ZipOtherToolsTest, ArchivesWrittenToAPipeAreRead) {
    const std::string content = Content();
    Put("a.txt", content, fs::perms(0644));
    const struct {
        std::string Command;
        std::string Member;
    } cases[] = {
        // Sizes in the local header as far as zip knew them, then a descriptor.
        {"zip -q - a.txt | cat > d.zip", "a.txt"},
        {"zip -q -0 - a.txt | cat > d.zip", "a.txt"},
        // Nothing known in advance: ZIP64 zeros and a ZIP64 descriptor.
        {"zip -q - - < a.txt | cat > d.zip", "-"},
        {"python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.stdout.buffer, 'w', "
         "zipfile.ZIP_DEFLATED); z.write('a.txt'); z.close()\" | cat > d.zip",
         "a.txt"},
    };
    for (const auto& c : cases) {
        // Piping through cat makes the output unseekable, so the writer cannot go back to fill in
        // sizes and CRC and must use data descriptors; "-" is the member name zip gives standard
        // input.
        Shell(c.Command);
        // A failing case is recorded and the loop goes on, so the output of every tool is tried.
        try {
            TZipArchive zip("C:\\work\\d.zip");
            zip.Test();
            zip.ExtractAs(c.Member, "C:\\out\\a.txt");
            EXPECT_EQ(test::ReadFile(Root.DriveC() / "out/a.txt"), content) << c.Command;
        } catch (const EOrvError& e) {
            ADD_FAILURE() << c.Command << ": " << e.what();
        }
    }
}

TEST_F(ZipOtherToolsTest, DamagedDataWrittenToAPipeIsStillRefused) {
    Put("a.txt", "stored data to check", fs::perms(0644));
    Shell("zip -q -0 - a.txt | cat > d.zip");
    std::string bytes = test::ReadFile(Work() / "d.zip");
    // With -0 the member is stored, so its text appears as is in the archive; flipping the low bit
    // of its first byte changes the data but no header, leaving only the checksum to catch it.
    const std::size_t data = bytes.find("stored data");
    ASSERT_NE(data, std::string::npos);
    bytes[data] ^= 1;
    Root.Write("drive_c/work/d.zip", bytes);
    try {
        TZipArchive("C:\\work\\d.zip").ExtractAs("a.txt", "C:\\out\\a.txt");
        ADD_FAILURE();
    } catch (const EOrvError& e) {
        EXPECT_STREQ(e.what(), "Архив:\u00A0C:\\work\\d.zip; Файл:\u00A0A.TXT; "
                               "Сообщение:\u00A0неверная контрольная сумма распакованных данных");
    }
    // A refused member must leave no partial output file behind.
    EXPECT_FALSE(fs::exists(Root.DriveC() / "out/a.txt"));
}

TEST_F(ZipOtherToolsTest, UnzipGivesTheFilesTheirPermissions) {
    Put("run.sh", "#!/bin/sh\n", fs::perms(0755));
    Put("private.txt", "secret", fs::perms(0600));
    Put("shared.txt", "anyone may write", fs::perms(0666));
    Put("plain.txt", "text", fs::perms(0644));
    TZipWriter writer("C:\\work\\d.zip");
    for (const char* name : {"run.sh", "private.txt", "shared.txt", "plain.txt"})
        writer.AddFile(std::string("C:\\work\\") + name, std::string("sub\\") + name);
    writer.Close();
    // With umask 0 the shell masks nothing, so the modes seen are those the archive records:
    // shared.txt, written as 0666, is expected back as 0644.
    Shell("umask 0 && unzip -q d.zip -d out");
    EXPECT_EQ(Permissions(Work() / "out/sub/run.sh"), fs::perms(0755));
    EXPECT_EQ(Permissions(Work() / "out/sub/private.txt"), fs::perms(0600));
    EXPECT_EQ(Permissions(Work() / "out/sub/shared.txt"), fs::perms(0644));
    EXPECT_EQ(Permissions(Work() / "out/sub/plain.txt"), fs::perms(0644));
}

TEST_F(ZipOtherToolsTest, ExtractedFilesGetTheirPermissionsLessSetIdAndUmask) {
    Put("run.sh", "#!/bin/sh\n", fs::perms(0755));
    Put("private.txt", "secret", fs::perms(0600));
    Shell("zip -q d.zip run.sh private.txt");
    test::TZipMember setuid("setuid.sh", "#!/bin/sh\n");
    // System 3 marks Unix attributes, whose upper 16 bits hold st_mode: 0106775 is a regular file
    // with set-user-ID and set-group-ID on 0775.
    setuid.System = 3;
    setuid.ExternalAttributes = 0106775u << 16;
    // dos.txt keeps the default attributes and carries no Unix mode, so it gets the default mode
    // less the mask.
    test::TZipMember dos("dos.txt", "text");
    Root.Write("drive_c/work/hand.zip", test::ZipBytes({setuid, dos}));
    const struct {
        mode_t Mask;
        std::string Archive;
        std::string Member;
        fs::perms Expected;
    } cases[] = {
        {022, "d.zip", "run.sh", fs::perms(0755)},
        {022, "d.zip", "private.txt", fs::perms(0600)},
        {077, "d.zip", "run.sh", fs::perms(0700)},
        {002, "hand.zip", "setuid.sh", fs::perms(0775)},
        {022, "hand.zip", "setuid.sh", fs::perms(0755)},
        {022, "hand.zip", "dos.txt", fs::perms(0644)},
    };
    for (const auto& c : cases) {
        ::umask(c.Mask);
        TZipArchive zip("C:\\work\\" + c.Archive);
        const std::string target = zip.Extract(c.Member, "C:\\out");
        EXPECT_EQ(Permissions(Root.DriveC() / "out" / c.Member), c.Expected)
            << c.Member << " umask " << c.Mask;
        // Removed so the next case for the same member creates the file anew instead of finding
        // the last one.
        fs::remove(Root.DriveC() / "out" / c.Member);
        // Extract returns the Windows path of the written file, the target folder joined with the
        // member name.
        EXPECT_EQ(target, "C:\\out\\" + c.Member);
    }
}

} // namespace
} // namespace orv
