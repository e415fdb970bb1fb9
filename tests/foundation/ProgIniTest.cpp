/*
 * Tests TProgIni against an emulated machine root, once with a file store and once with a registry
 * store wherever both apply. Each test opens a store on a Windows-style path. The second
 * constructor argument chooses the registry and the third asks for read-only. The test writes and
 * reads through the store, then checks the host file, its permission bits or the registry directly
 * with the fixture helpers. Typed values are checked against the texts the Russian format settings
 * give them.
 */
#include "foundation/settings/ProgIni.h"

#include "foundation/text/DateTools.h"
#include "platform/files/Files.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/registry/Registry.h"
#include "tests/support/TestRoot.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orv {
namespace {

namespace fs = std::filesystem;

// Every store here is opened on this Windows-style path; IniHost gives the host file it maps to
// under the test root's drive C.
constexpr const char* kIni = "C:\\Program Files\\ORV\\orvauto.ini";
// A registry store for kIni keeps its sections under this key of the current user, named after the
// file's base name.
constexpr const char* kKey = "Software\\ORV\\ORVAUTO";

class ProgIniTest : public ::testing::Test {
protected:
    // EmulatedRoot runs at the start of every test, before any store is opened.
    void SetUp() override { EmulatedRoot(); }

    fs::path IniHost() const { return Root.DriveC() / "Program Files" / "ORV" / "orvauto.ini"; }
    // Reads the value straight from the registry rather than through TProgIni, so the test sees
    // the stored text itself. The test fails unless the value exists and is of type kRegSz; a
    // missing value returns "".
    std::string RegistryText(std::string_view section, std::string_view name) const {
        const auto value = RegQueryValue(TRootKey::CurrentUser,
                                         std::string(kKey) + "\\" + std::string(section), name);
        EXPECT_TRUE(value && value->Type == kRegSz) << name;
        return value ? value->Data : "";
    }
    // Keeps only the nine rwx bits of the mode, so a regular file's type bits don't spoil a
    // comparison with 0600; a failed stat leaves info zeroed and gives 0.
    static mode_t Permissions(const fs::path& file) {
        struct stat info {};
        ::stat(file.c_str(), &info);
        return info.st_mode & 0777;
    }

    test::TTestRoot Root;
};

// Typed values are the texts the class library made of them, in an ini file
// and in the registry alike.
TEST_F(ProgIniTest, TypedValuesAreStoredAsTextInBothStores) {
    // Each case names a value, writes it with one typed writer and gives the exact text the store
    // must then hold.
    struct TCase {
        const char* Name;
        std::function<void(TProgIni&)> Write;
        const char* Text;
    };
    // With Russian settings the decimal separator is a comma. 0.1 + 0.2 is stored as "0,3",
    // without its binary tail. 1.5e20 and -0.00001 take exponent form, while 0.0001 and 1e14 stay
    // plain. A date-time whose time part is zero keeps only the date (Midnight), and 0.75 of a day
    // reads 18:00:00. Each blob byte becomes two hex digits, the leading zero byte included.
    const TCase cases[] = {
        {"Int", [](TProgIni& ini) { ini.WriteInteger("S", "Int", -42); }, "-42"},
        {"True", [](TProgIni& ini) { ini.WriteBool("S", "True", true); }, "1"},
        {"False", [](TProgIni& ini) { ini.WriteBool("S", "False", false); }, "0"},
        {"Float", [](TProgIni& ini) { ini.WriteFloat("S", "Float", 1234.5); }, "1234,5"},
        {"Sum", [](TProgIni& ini) { ini.WriteFloat("S", "Sum", 0.1 + 0.2); }, "0,3"},
        {"Big", [](TProgIni& ini) { ini.WriteFloat("S", "Big", 1.5e20); }, "1,5E20"},
        {"Tiny", [](TProgIni& ini) { ini.WriteFloat("S", "Tiny", -0.00001); }, "-1E-5"},
        {"Small", [](TProgIni& ini) { ini.WriteFloat("S", "Small", 0.0001); }, "0,0001"},
        {"Long", [](TProgIni& ini) { ini.WriteFloat("S", "Long", 1e14); }, "100000000000000"},
        {"Date", [](TProgIni& ini) { ini.WriteDate("S", "Date", EncodeDate(2024, 3, 5)); },
         "05.03.2024"},
        {"Time",
         [](TProgIni& ini) { ini.WriteTime("S", "Time", (9 * 3600 + 5 * 60 + 3) / 86400.0); },
         "9:05:03"},
        {"Stamp",
         [](TProgIni& ini) { ini.WriteDateTime("S", "Stamp", EncodeDate(2024, 3, 5) + 0.75); },
         "05.03.2024 18:00:00"},
        {"Midnight",
         [](TProgIni& ini) { ini.WriteDateTime("S", "Midnight", EncodeDate(2000, 1, 1)); },
         "01.01.2000"},
        {"Blob",
         [](TProgIni& ini) { ini.WriteBinaryStream("S", "Blob", std::string("\0\xAB\x10", 3)); },
         "00AB10"},
    };
    for (const bool registry : {false, true}) {
        TProgIni ini(kIni, registry, false);
        // Set before any write, since the float and date texts depend on it.
        ini.FormatSettings = TFormatSettings::Russian();
        ASSERT_FALSE(ini.ReadOnly());
        for (const TCase& each : cases) {
            each.Write(ini);
            EXPECT_EQ(registry ? RegistryText("S", each.Name) : ini.ReadString("S", each.Name, "?"),
                      each.Text)
                << each.Name << (registry ? " in the registry" : " in the file");
        }
        // The typed readers parse those texts back; the blob comes back with its leading zero
        // byte, three bytes long.
        EXPECT_EQ(ini.ReadInteger("S", "Int", 0), -42);
        EXPECT_TRUE(ini.ReadBool("S", "True", false));
        EXPECT_FALSE(ini.ReadBool("S", "False", true));
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Big", 0), 1.5e20);
        EXPECT_DOUBLE_EQ(ini.ReadDateTime("S", "Stamp", 0), EncodeDate(2024, 3, 5) + 0.75);
        EXPECT_DOUBLE_EQ(ini.ReadDate("S", "Date", 0), EncodeDate(2024, 3, 5));
        EXPECT_EQ(ini.ReadBinaryStream("S", "Blob"), std::string("\0\xAB\x10", 3));
    }
}

TEST_F(ProgIniTest, ATextThatIsNoValueOfTheTypeGivesTheDefault) {
    TProgIni ini(kIni, false, false);
    ini.FormatSettings = TFormatSettings::Russian();
    // Leading spaces, "+", "$" hex and "0x" hex are accepted, and 0xFFFFFFFF wraps to -1 as 32
    // bits. 2147483648 and 0x100000000 don't fit in 32 bits and give the default 99. Trailing
    // text, a decimal point, an empty string or a lone "-" also give 99.
    const std::pair<const char*, int> integers[] = {
        {"17", 17},         {"  17", 17},        {"+17", 17},        {"-2147483648", INT32_MIN},
        {"$1F", 31},        {"0x1f", 31},        {"0xFFFFFFFF", -1}, {"17x", 99},
        {"2147483648", 99}, {"0x100000000", 99}, {"1.5", 99},        {"", 99},
        {"abc", 99},        {"-", 99},
    };
    for (const auto& [text, expected] : integers) {
        ini.WriteString("Typed", "Value", text);
        EXPECT_EQ(ini.ReadInteger("Typed", "Value", 99), expected) << '"' << text << '"';
    }
    // Any nonzero integer such as 2 reads as true; "yes" is no integer, so the passed default
    // comes back, as the two reads with opposite defaults show.
    ini.WriteString("Typed", "Value", "2");
    EXPECT_TRUE(ini.ReadBool("Typed", "Value", false));
    ini.WriteString("Typed", "Value", "yes");
    EXPECT_TRUE(ini.ReadBool("Typed", "Value", true));
    EXPECT_FALSE(ini.ReadBool("Typed", "Value", false));
    // 31 February is no day; "1.5" uses the wrong separator for these settings, so none of the
    // texts is a date or a float.
    for (const char* text : {"31.02.2024", "1.5", "12:00", ""}) {
        ini.WriteString("Typed", "Value", text);
        EXPECT_EQ(ini.ReadDate("Typed", "Value", -1), -1) << text;
        EXPECT_EQ(ini.ReadFloat("Typed", "Value", -1), -1) << text;
    }
    // Day and month wrap round at 256 in the calendar types: no date either.
    for (const char* text : {"257.01.2013", "01.257.2013", "-255.01.2013"}) {
        ini.WriteString("Typed", "Value", text);
        EXPECT_EQ(ini.ReadDate("Typed", "Value", -1), -1) << text;
        // The same wrapped day with a time appended must fail as a date-time too.
        ini.WriteString("Typed", "Value", std::string(text) + " 12:00:00");
        EXPECT_EQ(ini.ReadDateTime("Typed", "Value", -1), -1) << text;
    }
    // An hour of 25, a negative part or "-0" makes no time.
    for (const char* text : {"25:00", "-1:-1", "1:-1", "-0:00", "12:00:-1"}) {
        ini.WriteString("Typed", "Value", text);
        EXPECT_EQ(ini.ReadTime("Typed", "Value", -1), -1) << text;
    }
    ini.WriteString("Typed", "Value", "01.01.2013 -1:-1");
    EXPECT_EQ(ini.ReadDateTime("Typed", "Value", -1), -1);
    // Hex pairs are decoded up to the first pair that is not hex: "0A" gives one byte, and "xZ"
    // ends the stream.
    ini.WriteString("Typed", "Value", "0AxZ");
    EXPECT_EQ(ini.ReadBinaryStream("Typed", "Value"), "\x0A");
    EXPECT_EQ(ini.ReadString("Typed", "Missing", "default"), "default");
}

TEST_F(ProgIniTest, SectionsWorkAlikeInAFileAndInTheRegistry) {
    for (const bool registry : {false, true}) {
        SCOPED_TRACE(registry ? "registry" : "file");
        TProgIni ini(kIni, registry, false);
        ini.WriteString("TMainForm", "Left", "10");
        ini.WriteString("TMainForm", "Top", "20");
        ini.WriteString("FormColor", "Value", "255");
        // Section and value names compare without regard to case.
        EXPECT_TRUE(ini.ValueExists("tmainform", "LEFT"));
        EXPECT_FALSE(ini.ValueExists("TMainForm", "Width"));
        // Names come back in the order they were written; ReadSectionValues gives them as
        // name=value.
        EXPECT_EQ(ini.ReadSection("TMainForm"), (std::vector<std::string>{"Left", "Top"}));
        EXPECT_EQ(ini.ReadSectionValues("TMainForm"),
                  (std::vector<std::string>{"Left=10", "Top=20"}));
        const auto sections = ini.ReadSections();
        EXPECT_NE(std::find(sections.begin(), sections.end(), "FormColor"), sections.end());
        ini.DeleteKey("TMainForm", "Left");
        EXPECT_EQ(ini.ReadSection("TMainForm"), std::vector<std::string>{"Top"});
        ini.EraseSection("TMainForm");
        EXPECT_FALSE(ini.SectionExists("TMainForm"));
        EXPECT_TRUE(ini.ReadSection("Nothing").empty());
        // The write probe leaves no value behind.
        EXPECT_FALSE(ini.ValueExists("CheckWrite", "Success"));
    }
}

// Whether asked for or found out by the probe, a read-only store drops every
// change silently and leaves the file as it was.
TEST_F(ProgIniTest, AReadOnlyStoreDropsWritesAndLeavesTheFileUnchanged) {
    // The CRLF content is compared byte for byte at the end, so even a rewrite with the same
    // values but different line endings would fail the test.
    const std::string content = "[Settings]\r\nRegistry=0\r\n[TMainForm]\r\nLeft=10\r\n";
    Root.Write(fs::path("drive_c") / "Program Files" / "ORV" / "orvauto.ini", content);
    struct TCase {
        const char* Name;
        bool AskReadOnly;
        bool ReadOnlyAttribute;
    };
    // "asked" requests read-only through the third argument; "attribute" leaves that off and the
    // store must find the read-only file attribute itself.
    for (const TCase& each : {TCase{"asked", true, false}, TCase{"attribute", false, true}}) {
        SCOPED_TRACE(each.Name);
        // Resetting the attribute to normal in the "asked" case makes the request alone cause
        // read-only.
        SetFileAttributes(kIni, each.ReadOnlyAttribute ? kAttrReadOnly : kAttrNormal);
        {
            // The inner scope destroys the store before the file is compared, so a write made on
            // destruction would show as well.
            TProgIni ini(kIni, false, each.AskReadOnly);
            EXPECT_TRUE(ini.ReadOnly());
            EXPECT_EQ(ini.ReadInteger("TMainForm", "Left", 0), 10);
            ini.WriteString("TMainForm", "Left", "99");
            ini.WriteInteger("New", "Value", 1);
            ini.DeleteKey("Settings", "Registry");
            ini.EraseSection("TMainForm");
            // Even an explicit UpdateFile writes nothing.
            ini.UpdateFile();
        }
        EXPECT_EQ(test::ReadFile(IniHost()), content);
    }
}

TEST_F(ProgIniTest, TheRegistryKeyIsNamedAfterTheFilesProgramName) {
    // The key takes the base name up to its first dot, upper-cased: "orv.setup.v2.ini" gives
    // "ORV".
    EXPECT_EQ(ProgramRegistryKey("C:\\Program Files\\ORV\\orv.setup.v2.ini"), "Software\\ORV\\ORV");
    TProgIni ini("C:\\нет\\orvauto.ini", true, false);
    EXPECT_EQ(ini.RegistryKey(), kKey);
    ini.WriteString("Settings", "Value", "1");
    EXPECT_EQ(RegistryText("Settings", "Value"), "1");
    EXPECT_FALSE(DirectoryExists("C:\\нет"));
}

// A store that will hold a secret is readable by its owner only, also when
// the file existed before with wider permissions; so is the user's registry.
TEST_F(ProgIniTest, SecretsAreReadableByTheirOwnerOnly) {
    Root.Write(fs::path("drive_c") / "Program Files" / "ORV" / "orvauto.ini", "[A]\r\nb=1\r\n");
    // The file starts out readable by group and others.
    fs::permissions(IniHost(), fs::perms(0644));
    {
        // The fourth argument marks the store as holding a secret; once it is destroyed, the
        // existing file must have been narrowed to 0600.
        TProgIni ini(kIni, false, false, true);
        ASSERT_FALSE(ini.ReadOnly());
        ini.WriteString("OrderRenew", "Password", "0A1B2C");
    }
    EXPECT_EQ(Permissions(IniHost()), 0600u);
    // A fresh read-only store still reads the value after the permission change.
    EXPECT_EQ(TProgIni(kIni, false, true).ReadString("OrderRenew", "Password", ""), "0A1B2C");

    const std::string fresh = "C:\\Program Files\\ORV\\secret.ini";
    // A file that didn't exist before is created with owner-only permissions as well.
    TProgIni(fresh, false, false, true).WriteString("OrderRenew", "Password", "0A");
    EXPECT_EQ(Permissions(Root.DriveC() / "Program Files" / "ORV" / "secret.ini"), 0600u);

    fs::permissions(Root.Dir() / "user.reg", fs::perms(0644));
    // This registry store is opened without the fourth argument, yet after a write the user's
    // registry file ends at 0600 too.
    TProgIni("orvsetup.ini", true, false).WriteString("OrderRenew", "Password", "0A");
    EXPECT_EQ(Permissions(Root.Dir() / "user.reg"), 0600u);
}

} // namespace
} // namespace orv
