/*
 * Tests the restore-version model. It scans the $BACKUP$ folder for archives named by the product
 * template plus a from and a to version, such as oa601603.bak for 6.01 to 6.03. It gives one row
 * for each earlier version that a chain of archives leads from back to the installed version. The
 * fixture writes stub archives with chosen modification days, so the row dates can be checked.
 */
#include "installer/app/dialogs/RestoreVersion.h"

#include "foundation/text/DateTools.h"
#include "platform/files/Files.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class RestoreVersionTest : public ::testing::Test {
protected:
    // A backup archive of the installation in C:\ORV, made on the given day.
    void Backup(const std::string& name, int day) const {
        Root.Write(std::filesystem::path("drive_c/ORV/$BACKUP$") / name, "PK");
        // Adding half a day sets the time to noon, so the local date read back is the intended
        // day.
        SetLastWriteTime("C:\\ORV\\$BACKUP$\\" + name,
                         LocalDateTimeToTime(EncodeDate(2024, 3, day) + 0.5L));
    }
    static std::vector<std::string> Names(const TRestoreRow& row) {
        std::vector<std::string> names;
        for (const auto& [name, item] : row.Chain->Names())
            names.push_back(name);
        return names;
    }

    test::TTestRoot Root;
};

TEST_F(RestoreVersionTest, EveryEarlierVersionIsOneRowWithTheDateOfItsChainsFirstArchive) {
    Backup("oa601602.bak", 1);
    Backup("oa602603.bak", 2);
    Backup("oa601603.bak", 3);
    Backup("xy601603.bak", 4); // another product's template
    Backup("oa5.bak", 4);      // not a backup name

    // With 6.03 installed, both 6.01 and 6.02 can be restored, while the foreign template and the
    // short name add no row.
    const TRestoreVersion model("C:\\ORV", "ОРВ Авто", "oa", "6.03");

    ASSERT_EQ(model.Rows().size(), 2u);
    EXPECT_EQ(model.Rows()[0].Version, "6.01");
    // The single archive from 6.01 beats the two through 6.02.
    EXPECT_EQ(Names(model.Rows()[0]), std::vector<std::string>{"oa601603.bak"});
    // The row takes the day of oa601603.bak, written on day 3, shown as day/month/year.
    EXPECT_EQ(model.Rows()[0].Date, "03/03/2024");
    EXPECT_EQ(model.Rows()[1].Version, "6.02");
    EXPECT_EQ(Names(model.Rows()[1]), std::vector<std::string>{"oa602603.bak"});
    EXPECT_EQ(model.Rows()[1].Date, "02/03/2024");
    EXPECT_EQ(model.Caption(), "Восстановление программы \"ОРВ Авто\"");
    // CanExecute takes a row index: 1 is the last of two rows, 2 is one past them, and no
    // selection cannot run.
    EXPECT_TRUE(model.CanExecute(1));
    EXPECT_FALSE(model.CanExecute(2));
    EXPECT_FALSE(model.CanExecute(std::nullopt));
}

TEST_F(RestoreVersionTest, AChainOfSeveralArchivesIsDatedByItsFirst) {
    Backup("oa601602.bak", 5);
    Backup("oa602603.bak", 9);

    // The folder may end in a backslash, and the template OA in upper case still matches the
    // lower-case archive names.
    const TRestoreVersion model("C:\\ORV\\", "P", "OA", "6.03");

    ASSERT_EQ(model.Rows().size(), 2u);
    EXPECT_EQ(Names(model.Rows()[0]), (std::vector<std::string>{"oa601602.bak", "oa602603.bak"}));
    // The chain's first archive oa601602.bak, from day 5, dates the row, not oa602603.bak from day
    // 9.
    EXPECT_EQ(model.Rows()[0].Date, "05/03/2024");
}

TEST_F(RestoreVersionTest, AKilledUpgradeIsUndoneFromTheVersionItStillNames) {
    Backup("oa601602.bak", 1);
    Backup("oa602603.bak", 2);
    // A .pending folder beside oa602603.bak marks that upgrade as unfinished. So with 6.02 named
    // as installed, a 6.02 row is still offered through that archive.
    std::filesystem::create_directories(Root.DriveC() / "ORV/$BACKUP$/oa602603.bak.pending");

    const TRestoreVersion model("C:\\ORV", "P", "oa", "6.02");

    ASSERT_EQ(model.Rows().size(), 2u);
    EXPECT_EQ(model.Rows()[0].Version, "6.01");
    EXPECT_EQ(model.Rows()[1].Version, "6.02");
    EXPECT_EQ(Names(model.Rows()[1]), std::vector<std::string>{"oa602603.bak"});
    EXPECT_EQ(model.Rows()[1].Date, "02/03/2024");
}

TEST_F(RestoreVersionTest, NoBackupsNoTemplateOrNoFolderGiveNoRows) {
    EXPECT_TRUE(TRestoreVersion("C:\\ORV", "P", "oa", "6.03").Rows().empty()); // no folder
    Backup("oa601603.bak", 1);
    // An empty, longer or different template matches no archive.
    EXPECT_TRUE(TRestoreVersion("C:\\ORV", "P", "", "6.03").Rows().empty());
    EXPECT_TRUE(TRestoreVersion("C:\\ORV", "P", "oax", "6.03").Rows().empty());
    EXPECT_TRUE(TRestoreVersion("C:\\ORV", "P", "pq", "6.03").Rows().empty());
    // Archives that lead past the installed version restore nothing.
    EXPECT_TRUE(TRestoreVersion("C:\\ORV", "P", "oa", "6.02").Rows().empty());
    // With no rows, even index 0 cannot run.
    EXPECT_FALSE(TRestoreVersion("C:\\ORV", "P", "oa", "6.02").CanExecute(0));
}

TEST(RestoreVersionTexts, TheQuestionQuotesTheCheckBoxCaption) {
    EXPECT_EQ(TRestoreVersion::UserFilesQuestion(), "Включен режим \"" +
                                                        TRestoreVersion::UserFilesCaption() +
                                                        "\". Выполнить восстановление версии ?");
    EXPECT_TRUE(TRestoreVersion::UserFilesCaption().starts_with(
        "Восстановление пользовательских файлов - ВСЕ"));
}

} // namespace
} // namespace orv
