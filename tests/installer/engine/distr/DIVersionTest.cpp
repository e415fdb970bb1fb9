/*
 * Tests TDIVersion, which builds a distribution from an installed program. It reads the
 * installation's packing list, packs the listed items into archives by their Arc value, copies
 * loose files, and writes a new list into the target folder. The fixture lays out C:\Prog with a
 * cp1251 Prog.lst covering several item kinds. Prepared creates the object, runs Prepare on the
 * installation, and only then hooks OnMessage, so Messages holds what Build reports. The tests
 * call Build and check the written files, archive members, list text, messages, error count, and
 * the refusal of unsuitable target folders.
 */
#include "installer/engine/distr/DIVersion.h"

#include "foundation/core/Errors.h"
#include "installer/engine/archives/ArchiveList.h"
#include "installer/engine/distr/DistrDir.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/text/CodePage1251.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace orv {
namespace {

namespace fs = std::filesystem;

// An installation in C:\Prog: two files in the archive Data.zip (named in
// two cases), a file kept as a distribution copy in DISTR\, a deleted item,
// a loose file with a Cyrillic name and a loose first-disk file.
class DIVersionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        // The file is 40000 bytes, matching Len=40000 on its list line.
        Root.Write("drive_c/Prog/Prog.exe", std::string(40000, 'x'));
        Root.Write("drive_c/Prog/Doc/Help.txt", "help");
        // The installed conf.ini differs from its DISTR copy. The build is expected to pack the
        // DISTR copy ("as delivered").
        Root.Write("drive_c/Prog/conf.ini", "changed by the user");
        Root.Write("drive_c/Prog/DISTR/conf.ini", "as delivered");
        Root.Write("drive_c/Prog/Рус.txt", "loose");
        Root.Write("drive_c/Prog/Setup.ini", "[Setup]");
        // The list is stored in cp1251. Arc names appear both as "Data" and "data.zip", which the
        // build treats as one archive.
        Root.Write("drive_c/Prog/Prog.lst",
                   Utf8ToCp1251("Prog.exe St=v Len=40000 CRC=0A0B0C0D Arc=Data\r\n"
                                "Help.txt Dir=Doc St=v Len=4 Arc=data.zip\r\n"
                                "conf.ini St=I Len=12 Arc=Conf\r\n"
                                "old.dll St=D Arc=Data\r\n"
                                "Рус.txt St=v Len=5\r\n"
                                "Setup.ini St=f Len=7\r\n"));
    }

    std::unique_ptr<TDIVersion> Prepared() {
        auto version = std::make_unique<TDIVersion>("6.02", "C:\\Prog\\Prog.lst");
        // OnMessage is set after Prepare, so only Build's messages are collected.
        version->Prepare("C:\\Prog");
        version->OnMessage = [this](int kind, const std::string& text, const std::string&) {
            Messages.emplace_back(kind, text);
        };
        return version;
    }

    // Extracts a member of a built archive into C:\x and returns that member's bytes.
    std::string Member(const std::string& archive, const std::string& member) {
        TArchiveList archives; // opening checks the checksum comment
        const std::string path = archives.Extract("C:\\Out\\" + archive, member, "C:\\x");
        return test::ReadFile(Root.DriveC() / "x" / member);
    }

    test::TTestRoot Root;
    std::vector<std::pair<int, std::string>> Messages;
};

TEST_F(DIVersionTest, BuildsArchivesLooseFilesAndTheListFromAnInstallation) {
    const auto owner = Prepared();
    TDIVersion& version = *owner;
    ASSERT_EQ(version.Archives().Count(), 2u); // Data.zip and data.zip are one
    // The installation folder is given with a trailing backslash. The program name is not expected
    // to appear in the written list.
    version.Build("C:\\Out", "Программа", "Prog.lst", "C:\\Prog\\");

    std::set<std::string> written;
    // All output names are lower case. Prog.exe and Help.txt sit inside data.zip, conf.ini inside
    // conf.zip, and the deleted old.dll produces no file.
    for (const auto& entry : fs::directory_iterator(Root.DriveC() / "Out"))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"data.zip", "conf.zip", "рус.txt",
                                              "setup.ini", "prog.lst"}));
    EXPECT_EQ(Member("data.zip", "Prog.exe"), std::string(40000, 'x'));
    EXPECT_EQ(Member("data.zip", "Help.txt"), "help"); // bare member names
    // conf.ini is packed from DISTR\conf.ini, not from the user-changed copy in the installation.
    EXPECT_EQ(Member("conf.zip", "conf.ini"), "as delivered");
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "Out" / "рус.txt"), "loose");

    // Setup.ini, listed St=f, is the one written file marked first-disk here.
    EXPECT_TRUE(version.Written().at("setup.ini").FirstDisk);
    EXPECT_FALSE(version.Written().at("data.zip").FirstDisk);
    // The recorded Size of data.zip is the size of the file actually written.
    EXPECT_EQ(version.Written().at("data.zip").Size,
              static_cast<std::int64_t>(fs::file_size(Root.DriveC() / "Out/data.zip")));

    // The list keeps the installation's values, the deleted item with its St,
    // and has no line naming the program.
    const std::string list = test::ReadFile(Root.DriveC() / "Out/prog.lst");
    EXPECT_EQ(list.find(Utf8ToCp1251("Программа")), std::string::npos);
    // The list keeps the installation's CRC and Len and turns Arc=Data into Arc=Data.zip. Len is
    // right-aligned in a padded field, as in "Len=   40000".
    EXPECT_NE(list.find("*\r\n;*****"), std::string::npos);
    EXPECT_NE(list.find("\r\n\r\nProg.exe     St=v    CRC=0A0B0C0D Len=   40000 Arc=Data.zip"),
              std::string::npos)
        << list;
    EXPECT_NE(list.find("old.dll      St=D"), std::string::npos);

    // Two messages are expected: a start line naming the version and the target with a trailing
    // backslash, then the elapsed build time.
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[0].second, "Построение дистрибутива версии 6.02 в каталоге C:\\Out\\");
    // rfind(prefix, 0) == 0 tests that the text starts with the prefix. A run under one minute
    // shows "0:00:".
    EXPECT_EQ(Messages[1].second.rfind("Время построения 0:00:", 0), 0u);
}

TEST_F(DIVersionTest, AMissingMemberIsCountedAndTheBuildGoesOn) {
    // Without Help.txt, data.zip ends up one member short.
    fs::remove(Root.DriveC() / "Prog/Doc/Help.txt");
    const auto owner = Prepared();
    TDIVersion& version = *owner;
    try {
        // Build does not stop at the missing member. It finishes and then throws a general "errors
        // during build" message.
        version.Build("C:\\Out", "", "Prog.lst", "C:\\Prog");
        FAIL() << "no error";
    } catch (const EOrvError& e) {
        EXPECT_STREQ(e.what(), "При построении дистрибутива были ошибки");
    }
    EXPECT_EQ(version.Errors(), 1);
    ASSERT_FALSE(Messages.empty());
    // Messages[0] is the start line and Messages[1] is the error, of kind 0, naming the archive.
    EXPECT_EQ(Messages[1].first, 0);
    EXPECT_EQ(Messages[1].second.rfind("Архив Data.zip: ", 0), 0u) << Messages[1].second;
    // The archive still holds the member that was present, and the remaining outputs are written.
    EXPECT_EQ(Member("data.zip", "Prog.exe"), std::string(40000, 'x'));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Out/setup.ini"));
    EXPECT_TRUE(fs::exists(Root.DriveC() / "Out/prog.lst"));
}

TEST_F(DIVersionTest, AMissingLooseFileStopsTheBuild) {
    // Setup.ini is a loose file. Failing to copy it stops the build at once instead of being
    // counted.
    fs::remove(Root.DriveC() / "Prog/Setup.ini");
    const auto owner = Prepared();
    TDIVersion& version = *owner;
    try {
        version.Build("C:\\Out", "", "Prog.lst", "C:\\Prog");
        FAIL() << "no error";
    } catch (const EOrvError& e) {
        // The message carries an error code in parentheses and the source => target pair.
        EXPECT_EQ(std::string(e.what()),
                  "Ошибка (2) копирования файла C:\\Prog\\Setup.ini => C:\\Out\\setup.ini");
    }
    // The build stopped before writing the list.
    EXPECT_FALSE(fs::exists(Root.DriveC() / "Out/prog.lst"));
}

TEST_F(DIVersionTest, StopsWhenTheUserAborts) {
    const auto owner = Prepared();
    TDIVersion& version = *owner;
    // The progress callback sets abort on its first report.
    version.OnProgress = [](const std::string&, const std::string&, int& abort, int,
                            const std::string&) { abort = 1; };
    try {
        version.Build("C:\\Out", "", "Prog.lst", "C:\\Prog");
        FAIL() << "no error";
    } catch (const EOrvError& e) {
        EXPECT_STREQ(e.what(), "Построение дистрибутива прервано пользователем");
    }
    // No list is written after a user abort.
    EXPECT_FALSE(fs::exists(Root.DriveC() / "Out/prog.lst"));
}

TEST_F(DIVersionTest, RefusesTargetsThatWouldOverwriteTheSource) {
    const struct {
        const char* Target;
        const char* Error;
    } cases[] = {
        {"C:\\", "Дистрибутив не может быть создан в этом каталоге"},
        {"Z:", "Дистрибутив не может быть создан в этом каталоге"},
        {"c:\\prog", "Дистрибутив не может быть создан в каталоге установки программы"},
        {"C:\\PROG\\", "Дистрибутив не может быть создан в каталоге установки программы"},
        {"C:\\Prog\\distr",
         "Дистрибутив не может быть создан в каталоге, который содержит файлы для построения "
         "дистрибутива"},
    };
    // A fresh object is used for each target, so one refusal cannot affect the next case.
    for (const auto& c : cases) {
        const auto owner = Prepared();
        TDIVersion& version = *owner;
        try {
            version.Build(c.Target, "", "Prog.lst", "C:\\Prog");
            ADD_FAILURE() << c.Target << ": no error";
        } catch (const EOrvError& e) {
            EXPECT_STREQ(e.what(), c.Error) << c.Target;
        }
        // The refusal comes before Build sends any message.
        EXPECT_TRUE(Messages.empty()) << c.Target;
    }
    EXPECT_FALSE(fs::exists(Root.DriveC() / "prog.lst"));
    // The DISTR copy that feeds the build is left untouched.
    EXPECT_EQ(test::ReadFile(Root.DriveC() / "Prog/DISTR/conf.ini"), "as delivered");
    // A folder below DISTR is accepted, unlike DISTR itself.
    EXPECT_NO_THROW(ValidateDistrDir("C:\\Prog\\DISTR\\Copy", "C:\\Prog"));
}

} // namespace
} // namespace orv
