/*
 * Checks the launcher's pure text helpers, with no processes run. These cover the two-way mapping
 * between update version codes and dotted versions, the parsing of update file names, the
 * /STARTUP, /UPGRADE and argument text given to the installer, and the adding of a compatibility
 * layer.
 */
#include "launcher/InstallerCommandLine.h"

#include "launcher/CompatibilityDatabase.h"
#include "installer/engine/renew/UpdateFileName.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(UpdateFileNameTest, VersionsDecodeAndEncodeBothWays) {
    struct TCase {
        const char* Code;
        const char* Version;
    };
    // The first character is a digit for majors 0 to 9 or a letter a to z for 10 to 35, followed
    // by two minor digits; e.g. "b10" gives b as 11 and minor 10, so "11.10".
    for (const TCase& c : {TCase{"598", "5.98"}, TCase{"a01", "10.01"}, TCase{"z99", "35.99"},
                           TCase{"601", "6.01"}, TCase{"b10", "11.10"}}) {
        EXPECT_EQ(DecodeUpdateVersion(c.Code), c.Version) << c.Code;
        EXPECT_EQ(EncodeUpdateVersion(c.Version), c.Code) << c.Version;
    }
    // Upper-case codes are taken in lower case; anything else stays as it is.
    EXPECT_EQ(DecodeUpdateVersion("A01"), "10.01");
    EXPECT_EQ(DecodeUpdateVersion("_98"), "_98");
    EXPECT_EQ(DecodeUpdateVersion(""), "");
    // Majors outside 10..35 keep their digits; only the dots go.
    EXPECT_EQ(EncodeUpdateVersion("36.01"), "3601");
    EXPECT_EQ(EncodeUpdateVersion("9.1.2"), "912");
    EXPECT_EQ(EncodeUpdateVersion("x.5"), "x5");
}

TEST(UpdateFileNameTest, OnlyTwelveCharacterNamesNameATemplateAndVersion) {
    const auto name = ParseUpdateFileName("AUa01xyz.rnw");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Template, "AU");
    EXPECT_EQ(name->Version, "10.01");
    // Cyrillic letters count one each, as in the names' code page.
    const auto cyrillic = ParseUpdateFileName("ЖК598абв.rnw");
    ASSERT_TRUE(cyrillic);
    EXPECT_EQ(cyrillic->Template, "ЖК");
    EXPECT_EQ(cyrillic->Version, "5.98");
    // Thirteen and eleven characters both fail: the twelve include ".rnw", as in "AUa01xyz.rnw".
    EXPECT_FALSE(ParseUpdateFileName("AU598xyzw.rnw"));
    EXPECT_FALSE(ParseUpdateFileName("AU598xy.rnw"));
    EXPECT_FALSE(ParseUpdateFileName(""));
}

TEST(InstallerCommandLineTest, PathsAreEscapedAndArgumentsQuotedUnlessTheyHoldAQuote) {
    EXPECT_EQ(StartupOption("C:\\distr\\"), " /STARTUP=\"C:\\\\distr\"");
    EXPECT_EQ(StartupOption("\\\\server\\share\\"), " /STARTUP=\"\\\\\\\\server\\\\share\"");
    EXPECT_EQ(UpgradeOption("C:\\upd\\AU598abc.rnw"),
              " /UPGRADE /RNW=\"C:\\\\upd\\\\AU598abc.rnw\"");
    EXPECT_EQ(PassedArguments({}), "");
    // Non-empty output begins with an extra space, and each argument follows its own space. "a "b"
    // c" goes bare because it holds a quote.
    EXPECT_EQ(PassedArguments({"/AUTO", "a \"b\" c", "C:\\x y"}),
              "  \"/AUTO\" a \"b\" c \"C:\\x y\"");
}

TEST(CompatibilityLayerTest, TheLayerIsAddedOnce) {
    EXPECT_EQ(WithCompatibilityLayer(std::nullopt, "VistaSetUp"), "VistaSetUp");
    EXPECT_EQ(WithCompatibilityLayer("", "VistaSetUp"), "VistaSetUp");
    EXPECT_EQ(WithCompatibilityLayer("RunAsInvoker", "VistaSetUp"), "RunAsInvoker VistaSetUp");
    // The layer is found whatever its case and is then not appended again; an absent or empty
    // value yields the layer alone.
    EXPECT_EQ(WithCompatibilityLayer("A VISTASETUP B", "VistaSetUp"), "A VISTASETUP B");
}

} // namespace
} // namespace orv
