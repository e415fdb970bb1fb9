/*
 * Tests the readers of an installation's Setup.ini. They cover the product named in [Products],
 * that product's Version, MainFile and FilesLst, and a value taken from a language section. A
 * missing folder, a missing file or a missing product section gives an empty result.
 */
#include "installer/engine/common/SetupIniValues.h"

#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class SetupIniValues : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(SetupIniValues, ReadsTheProductSectionsValues) {
    // The English section holds UTF-8 whatever the file's code page.
    Root.Write("drive_c/ORV/AUTO/Setup.ini", "[Products]\r\nProduct1=ORVAUTO\r\n"
                                             "[ORVAUTO]\r\nProductName1=\xC0\xE2\xF2\xEE\r\n"
                                             "Version=6.01\r\nMainFile=orvauto.exe\r\n"
                                             "FilesLst=orvauto.lst\r\n"
                                             "[$00000409]\r\nProductName1=\xD0\x90uto\r\n");
    // The folder is accepted with or without a trailing backslash.
    EXPECT_EQ(ReadSetupProduct("C:\\ORV\\AUTO"), "ORVAUTO");
    EXPECT_EQ(ReadSetupVersion("C:\\ORV\\AUTO\\"), "6.01");
    EXPECT_EQ(ReadSetupMainFile("C:\\ORV\\AUTO"), "orvauto.exe");
    // FilesLst is returned as a full path inside the installation folder.
    EXPECT_EQ(ReadSetupFilesList("C:\\ORV\\AUTO"), "C:\\ORV\\AUTO\\orvauto.lst");
    EXPECT_EQ(ReadSetupLanguageValue("C:\\ORV\\AUTO\\Setup.ini", "$00000409", "ProductName1"),
              "Аuto");
    // An empty language section name yields an empty value.
    EXPECT_EQ(ReadSetupLanguageValue("C:\\ORV\\AUTO\\Setup.ini", "", "ProductName1"), "");

    EXPECT_EQ(ReadSetupFilesList("C:\\ORV\\NONE"), "");
    EXPECT_EQ(ReadSetupVersion("C:\\ORV\\NONE"), "");
    // [Products] names MISSING, but there is no MISSING section, so the version and the files list
    // read back empty.
    Root.Write("drive_c/ORV/BAD/Setup.ini", "[Products]\r\nProduct1=MISSING\r\n");
    EXPECT_EQ(ReadSetupVersion("C:\\ORV\\BAD"), "");
    // The second argument names the ini file explicitly, here in lower case.
    EXPECT_EQ(ReadSetupFilesList("C:\\ORV\\BAD", "setup.ini"), "");
}

} // namespace
} // namespace orv
