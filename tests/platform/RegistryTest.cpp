/*
 * Tests the registry emulation, kept as two text hives in the emulated root: system.reg for the
 * machine and user.reg for the current user, with the classes root stored under the machine's
 * Software\Classes. The tests cover the seeded machine values, value types, key trees, the hive's
 * text format, damaged hives, the nesting limit and two writers at once. Key and value names are
 * matched without regard to case. A damaged hive makes reads and writes throw EWinError and is
 * left unchanged on disk.
 */
#include "platform/registry/Registry.h"

#include "platform/machine/EmulatedRoot.h"
#include "platform/system/WinError.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

constexpr TRootKey HKLM = TRootKey::LocalMachine;
constexpr TRootKey HKCU = TRootKey::CurrentUser;
constexpr TRootKey HKCR = TRootKey::ClassesRoot;

std::string StringValue(TRootKey root, std::string_view key, std::string_view name) {
    const auto value = RegQueryValue(root, key, name);
    return value && value->IsString() ? value->Data : "<none>";
}

class RegistryTest : public ::testing::Test {
protected:
    // Root is constructed before SetUp, so the hives are made in the test root.
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
};

TEST_F(RegistryTest, TheMachineHiveIsSeeded) {
    EXPECT_EQ(StringValue(HKLM, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "programfilesdir"),
              "C:\\Program Files");
    EXPECT_EQ(StringValue(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir"),
              "C:\\Program Files\\Common Files");
    EXPECT_TRUE(std::filesystem::exists(Root.Dir() / "system.reg"));
    EXPECT_TRUE(std::filesystem::exists(Root.Dir() / "user.reg"));
}

TEST_F(RegistryTest, ValuesRoundTripWithoutCaseInNames) {
    const std::string key = "Software\\ORV\\Настройки";
    RegSetValue(HKCU, key, "Путь", TRegValue::String("C:\\Программы\\ОРВ \"x\"\nвторая"));
    RegSetValue(HKCU, key, "", TRegValue::String("по умолчанию"));
    RegSetValue(HKCU, key, "Count", TRegValue::DWord(0xDEADBEEF));
    RegSetValue(HKCU, key, "Env", TRegValue::String("%TEMP%\\x", kRegExpandSz));
    RegSetValue(HKCU, key, "Blob", TRegValue{kRegBinary, std::string("\0\x01\xff", 3)});
    // Count keeps its first spelling and third place in the enumeration; only its data becomes 7.
    RegSetValue(HKCU, key, "count", TRegValue::DWord(7)); // replaces, keeps its place

    EXPECT_EQ(StringValue(HKCU, "software\\orv\\НАСТРОЙКИ", "ПУТЬ"),
              "C:\\Программы\\ОРВ \"x\"\nвторая");
    EXPECT_EQ(StringValue(HKCU, key, ""), "по умолчанию");
    EXPECT_EQ(RegQueryValue(HKCU, key, "COUNT")->AsDWord(), 7u);
    EXPECT_EQ(RegQueryValue(HKCU, key, "env")->Type, kRegExpandSz);
    EXPECT_EQ(RegQueryValue(HKCU, key, "Blob")->Data, std::string("\0\x01\xff", 3));
    EXPECT_EQ(RegEnumValues(HKCU, key),
              (std::vector<std::string>{"Путь", "", "Count", "Env", "Blob"}));
    const TRegKeyInfo info = RegQueryInfoKey(HKCU, key);
    EXPECT_EQ(info.Values, 5u);
    // The longest name counts in characters: "Count" has 5, while "Путь" has 4 characters but 8
    // bytes in UTF-8.
    EXPECT_EQ(info.MaxValueNameLength, 5u);
    EXPECT_FALSE(RegQueryValue(HKCU, key, "missing"));
    EXPECT_FALSE(RegQueryValue(HKCU, "Software\\Missing", "Count"));
    EXPECT_TRUE(RegDeleteValue(HKCU, key, "ПУТЬ"));
    // The value is already gone, so a second delete under another case returns false.
    EXPECT_FALSE(RegDeleteValue(HKCU, key, "путь"));
    // The machine hive is another file.
    EXPECT_FALSE(RegKeyExists(HKLM, key));
}

TEST_F(RegistryTest, KeysAreCreatedEnumeratedAndDeletedAsTrees) {
    RegCreateKey(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\orvauto1\\x");
    RegCreateKey(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ORVAUTO");
    RegCreateKey(HKLM, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ёж");
    const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    // Subkeys come back sorted, not in creation order: orvauto1 was created first yet follows
    // ORVAUTO.
    EXPECT_EQ(RegEnumKeys(HKLM, uninstall),
              (std::vector<std::string>{"ORVAUTO", "orvauto1", "Ёж"}));
    EXPECT_EQ(RegQueryInfoKey(HKLM, uninstall).SubKeys, 3u);
    // Deleting a key removes its subkeys too; a second delete returns false.
    EXPECT_TRUE(RegDeleteKey(HKLM, uninstall + "\\OrvAuto1"));
    EXPECT_FALSE(RegKeyExists(HKLM, uninstall + "\\orvauto1\\x"));
    EXPECT_FALSE(RegDeleteKey(HKLM, uninstall + "\\orvauto1"));
    // Enumerating a missing key, deleting the root "\" and creating a name with a line break all
    // throw.
    EXPECT_THROW(RegEnumKeys(HKLM, uninstall + "\\missing"), EWinError);
    EXPECT_THROW(RegDeleteKey(HKCU, "\\"), EWinError);
    EXPECT_THROW(RegCreateKey(HKCU, "bad\nname"), EWinError);
    // The classes root is a branch of the machine hive.
    RegSetValue(HKCR, ".rnw", "", TRegValue::String("ORVRenewFile"));
    EXPECT_EQ(StringValue(HKLM, "Software\\Classes\\.RNW", ""), "ORVRenewFile");
}

TEST_F(RegistryTest, TheHiveIsTheDocumentedText) {
    RegSetValue(HKCU, "Software\\ORV", "Имя", TRegValue::String("a\\b\"c"));
    RegSetValue(HKCU, "Software\\ORV", "", TRegValue::DWord(10));
    // Each key is written after a blank line as a bracketed path; a backslash and a quote in a
    // string are escaped, the default value is "@", and a DWORD is written as eight hex digits.
    EXPECT_EQ(test::ReadFile(Root.Dir() / "user.reg"), "ORV REGISTRY 1\n"
                                                       "\n[Software]\n"
                                                       "\n[Software\\Classes]\n"
                                                       "\n[Software\\ORV]\n"
                                                       "\"Имя\"=\"a\\\\b\\\"c\"\n"
                                                       "@=dword:0000000a\n");
    // Reading accepts CRLF lines, ";" comments, a hex(7) value read as REG_MULTI_SZ, and an
    // expand: string in which "\x01" is read as the byte 1.
    Root.Write("user.reg", "ORV REGISTRY 1\r\n"
                           "; written by hand\r\n"
                           "[Software\\Мой ключ]\r\n"
                           "\"Multi\"=hex(7):61,00,00\r\n"
                           "@=expand:\"%PATH%\\x01\"\r\n");
    EXPECT_EQ(RegQueryValue(HKCU, "software\\МОЙ КЛЮЧ", "")->Data, "%PATH%\x01");
    EXPECT_EQ(RegQueryValue(HKCU, "software\\мой ключ", "multi")->Type, kRegMultiSz);
    // Windows stored a DWORD of any length as given; the hive must stay readable.
    const TRegValue shortDWord{kRegDWord, std::string("\x01\x02", 2)};
    // A DWORD of only two bytes is stored and read back unchanged.
    RegSetValue(HKCU, "Software\\ORV", "Short", shortDWord);
    EXPECT_EQ(RegQueryValue(HKCU, "Software\\ORV", "Short"), shortDWord);
}

TEST_F(RegistryTest, ADamagedHiveIsReportedAndLeftAlone) {
    const char* damaged[] = {
        "",
        "REGEDIT4\n[Software]\n",
        "ORV REGISTRY 1\n\"x\"=\"y\"\n",
        "ORV REGISTRY 1\n[Software\n",
        "ORV REGISTRY 1\n[Software]\n\"x\"=dword:12\n",
        "ORV REGISTRY 1\n[Software]\n\"x\"=\"unterminated\n",
        "ORV REGISTRY 1\n[Software]\n\"x\" \"y\"\n",
        "ORV REGISTRY 1\n[Software]\n\"x\"=hex(1):00\n",
        "ORV REGISTRY 1\n[Software]\n\"x\"=\"1\"\n\"X\"=\"2\"\n",
    };
    // Each text breaks one rule: it is empty, has the wrong first line, has a value before any
    // key, an unclosed bracket, a short dword, an unterminated string, a value without "=", hex
    // type 1, or two names differing only in case. Reading must report kErrorBadDatabase with a
    // message naming system.reg and the line; writing must throw too and leave the file as it was.
    for (const char* text : damaged) {
        Root.Write("system.reg", text);
        try {
            RegQueryValue(HKLM, "Software", "x");
            ADD_FAILURE() << text;
        } catch (const EWinError& error) {
            EXPECT_EQ(error.Code, kErrorBadDatabase);
            EXPECT_NE(std::string(error.what()).find("system.reg\" повреждён, строка"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_THROW(RegSetValue(HKLM, "Software", "x", TRegValue::DWord(1)), EWinError);
        EXPECT_EQ(test::ReadFile(Root.Dir() / "system.reg"), text);
    }
}

// Builds a key path of depth components named "a": depth 1 gives "a" and depth 3 gives "a\a\a".
std::string NestedKey(std::size_t depth) {
    std::string path = "a";
    for (std::size_t level = 1; level < depth; ++level)
        path += "\\a";
    return path;
}

// Windows stops at 512 levels; a hive nested deeper (a 40 KB file of 20,000
// levels took the stack when written and destroyed) is damaged.
TEST_F(RegistryTest, KeysNestMostFiveHundredAndTwelveDeep) {
    const std::string tooDeep = "ORV REGISTRY 1\n[" + NestedKey(20000) + "]\n";
    Root.Write("system.reg", tooDeep);
    try {
        RegQueryValue(HKLM, "a", "x");
        ADD_FAILURE();
    } catch (const EWinError& error) {
        EXPECT_EQ(error.Code, kErrorBadDatabase);
        EXPECT_NE(std::string(error.what()).find("строка 2: ключ вложен глубже 512 уровней"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(test::ReadFile(Root.Dir() / "system.reg"), tooDeep);

    // Exactly 512 levels can be read, written and found.
    Root.Write("system.reg", "ORV REGISTRY 1\n[" + NestedKey(512) + "]\n");
    RegSetValue(HKLM, NestedKey(512), "x", TRegValue::DWord(1));
    EXPECT_EQ(RegQueryValue(HKLM, NestedKey(512), "x"), TRegValue::DWord(1));
    EXPECT_TRUE(RegKeyExists(HKLM, NestedKey(512)));
    try {
        // A 513th level fails with kErrorInvalidParameter and creates nothing.
        RegCreateKey(HKLM, NestedKey(513));
        ADD_FAILURE();
    } catch (const EWinError& error) {
        EXPECT_EQ(error.Code, kErrorInvalidParameter);
    }
    EXPECT_FALSE(RegKeyExists(HKLM, NestedKey(513)));
}

TEST_F(RegistryTest, TwoProcessesWritingTheSameHiveLoseNothing) {
    constexpr int kKeys = 25;
    // Two children each create 25 subkeys under their own key in the same hive; both sets must
    // survive, so neither child's write may drop the other's keys.
    ASSERT_TRUE(test::RunInChildren(2, [](int child) {
        for (int i = 0; i < kKeys; ++i)
            RegSetValue(HKCU, "Software\\P" + std::to_string(child) + "\\K" + std::to_string(i),
                        "N", TRegValue::DWord(static_cast<std::uint32_t>(i)));
    }));
    for (int child = 0; child < 2; ++child)
        EXPECT_EQ(RegEnumKeys(HKCU, "Software\\P" + std::to_string(child)).size(),
                  std::size_t(kKeys));
}

} // namespace
} // namespace orv
