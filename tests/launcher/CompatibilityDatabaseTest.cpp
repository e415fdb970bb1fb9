/*
 * Checks the compatibility database built into the program as the raw resource ORVSETUPSDB, and
 * how EnsureCompatibilityDatabase acts on it. TSdbReader splits the resource's bytes into a tree
 * of TTagNode values, and Resolve turns a string reference into UTF-8 through the string table.
 * The first test walks that tree to compare the header, the database's fields, the four executable
 * entries and the file-name index. TEnsureDatabaseTest sets the emulated Windows version through
 * the drives file and checks whether the database file appears in the program's temporary folder.
 */
#include "launcher/CompatibilityDatabase.h"

#include "foundation/run/ProgramRun.h"
#include "platform/machine/DrivesFile.h"
#include "platform/machine/EmulatedRoot.h"
#include "platform/machine/PathMapping.h"
#include "platform/resources/RawResources.h"
#include "tests/support/TestRoot.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv {
namespace {

// A reader of the shim database format written for this test from the
// format's rules alone: tags of a 16-bit id whose top four bits give the
// type and so the size of the data that follows.
struct TTagNode {
    // Where the tag's id starts in the whole file; string references and the name index count from
    // it.
    std::uint32_t Offset = 0;
    std::uint16_t Id = 0;
    std::string Data; // the data of a value, string or binary tag
    // Filled only for list tags, those of type 7.
    std::vector<TTagNode> Children;

    // Returns the first child with that id, or null, so callers check the pointer before using it.
    const TTagNode* Child(std::uint16_t id) const {
        for (const auto& child : Children) {
            if (child.Id == id) {
                return &child;
            }
        }
        return nullptr;
    }
    std::vector<const TTagNode*> All(std::uint16_t id) const {
        std::vector<const TTagNode*> found;
        for (const auto& child : Children) {
            if (child.Id == id) {
                found.push_back(&child);
            }
        }
        return found;
    }
    // Reads Data as a little-endian number, last byte highest: the bytes 01 02 give 0x0201, and an
    // empty Data gives 0.
    std::uint64_t Number() const {
        std::uint64_t value = 0;
        for (std::size_t i = Data.size(); i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(Data[i]);
        }
        return value;
    }
};

class TSdbReader {
public:
    explicit TSdbReader(std::string bytes) : Bytes(std::move(bytes)) {}

    // Parses the tags lying in [from, to). Each id gives a type in its top four bits: types 1 to 6
    // have the fixed data sizes of the table, while types 7 to 9 carry a four-byte size after the
    // id. Type 7 tags are lists and are parsed again within their own bounds; the others keep
    // their bytes as Data.
    std::vector<TTagNode> Tags(std::uint32_t from, std::uint32_t to) const {
        std::vector<TTagNode> tags;
        while (from < to) {
            TTagNode node;
            node.Offset = from;
            node.Id = static_cast<std::uint16_t>(Number(from, 2));
            from += 2;
            const unsigned type = node.Id >> 12;
            // Example: 0x5001 has type 5 and eight bytes of data, 0x6022 has type 6 and four, and
            // 0x7001 has type 7, so a four-byte size follows its id.
            static const std::map<unsigned, std::uint32_t> fixed = {{1, 0}, {2, 1}, {3, 2},
                                                                    {4, 4}, {5, 8}, {6, 4}};
            std::uint32_t size = 0;
            if (const auto known = fixed.find(type); known != fixed.end()) {
                size = known->second;
            } else {
                // An unknown type is reported but still read as if it carried a size.
                EXPECT_TRUE(type >= 7 && type <= 9) << "tag " << std::hex << node.Id;
                size = static_cast<std::uint32_t>(Number(from, 4));
                from += 4;
            }
            EXPECT_LE(from + size, to) << "tag " << std::hex << node.Id << " runs past its list";
            // A tag overrunning its list stops the parse here and returns what was read, instead
            // of reading beyond the list.
            if (from + size > to) {
                return tags;
            }
            if (type == 7) {
                node.Children = Tags(from, from + size);
            } else {
                node.Data = Bytes.substr(from, size);
            }
            from += size;
            tags.push_back(std::move(node));
        }
        return tags;
    }

    // Reads size bytes starting at at as a little-endian number; Bytes.at throws std::out_of_range
    // past the end.
    std::uint64_t Number(std::uint32_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = size; i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(Bytes.at(at + i));
        }
        return value;
    }

    const std::string& All() const { return Bytes; }

private:
    std::string Bytes;
};

// A string reference: an offset from the string table's own tag to an item
// holding UTF-16LE text with its zero.
std::string Resolve(const TSdbReader& reader, const TTagNode& table, const TTagNode& ref) {
    // The reference is relative to the string table tag's own offset. The item there must have id
    // 0x8801, then a four-byte size in bytes, then the UTF-16LE text.
    const std::uint32_t item = table.Offset + static_cast<std::uint32_t>(ref.Number());
    EXPECT_EQ(reader.Number(item, 2), 0x8801U);
    const auto size = static_cast<std::uint32_t>(reader.Number(item + 2, 4));
    std::string utf8;
    // i + 2 < size leaves out the last unit, the zero: a size of 6 reads units at 0 and 2 and
    // checks the zero at 4. Each unit becomes one, two or three UTF-8 bytes by its value.
    for (std::uint32_t i = 0; i + 2 < size; i += 2) {
        const auto unit = static_cast<char32_t>(reader.Number(item + 6 + i, 2));
        // The texts are in the Basic Multilingual Plane.
        if (unit < 0x80) {
            utf8 += static_cast<char>(unit);
        } else if (unit < 0x800) {
            utf8 += static_cast<char>(0xC0 | (unit >> 6));
            utf8 += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (unit >> 12));
            utf8 += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    EXPECT_EQ(reader.Number(item + 6 + size - 2, 2), 0U) << "a string ends with its zero";
    return utf8;
}

TEST(CompatibilityDatabaseTest, TheResourceHoldsTheDatabaseOfTheFourPrograms) {
    const auto resource = FindRawResource("ORVSETUPSDB");
    ASSERT_TRUE(resource);
    const TSdbReader reader{std::string(*resource)};
    ASSERT_GT(reader.All().size(), 12U);
    // The header is two four-byte numbers, 2 and 1, then the four bytes sdbf; tags start at offset
    // 12.
    EXPECT_EQ(reader.Number(0, 4), 2U);
    EXPECT_EQ(reader.Number(4, 4), 1U);
    EXPECT_EQ(reader.All().substr(8, 4), "sdbf");

    const auto top = reader.Tags(12, static_cast<std::uint32_t>(reader.All().size()));
    ASSERT_EQ(top.size(), 3U);
    EXPECT_EQ(top[0].Id, 0x7802); // indexes
    ASSERT_EQ(top[1].Id, 0x7001); // database
    ASSERT_EQ(top[2].Id, 0x7801); // string table
    const TTagNode& database = top[1];
    const TTagNode& table = top[2];
    const auto text = [&](const TTagNode& node, std::uint16_t id) {
        const TTagNode* ref = node.Child(id);
        return ref != nullptr ? Resolve(reader, table, *ref) : std::string("<none>");
    };

    // Created on 11 December 2006 (a file time).
    const TTagNode* time = database.Child(0x5001);
    ASSERT_TRUE(time);
    // A file time counts 100-nanosecond ticks: dividing by ten million gives seconds, and
    // subtracting 11644473600 moves them from the file-time epoch to Unix seconds; the check then
    // allows one day.
    const std::uint64_t unixSeconds = time->Number() / 10000000 - 11644473600ULL;
    EXPECT_GE(unixSeconds, 1165795200U);
    EXPECT_LT(unixSeconds, 1165795200U + 86400U);
    EXPECT_EQ(text(database, 0x6022), "2.1.0.3");
    EXPECT_EQ(text(database, 0x6001), "OrvSetup");
    ASSERT_TRUE(database.Child(0x4023));
    // Tag 0x4023 has type 4, a four-byte number, which must equal 1.
    EXPECT_EQ(database.Child(0x4023)->Number(), 1U);
    // The same GUID names the file that TEnsureDatabaseTest treats as an installed database.
    ASSERT_TRUE(database.Child(0x9007));
    // {e996fcef-b861-4718-b46e-41a79bad4425} as a GUID is stored.
    EXPECT_EQ(database.Child(0x9007)->Data, std::string("\xef\xfc\x96\xe9\x61\xb8\x18\x47"
                                                        "\xb4\x6e\x41\xa7\x9b\xad\x44\x25",
                                                        16));
    ASSERT_TRUE(database.Child(0x7002));
    // Tag 0x7002 must be present and be an empty list.
    EXPECT_TRUE(database.Child(0x7002)->Children.empty());

    struct TExpected {
        const char* Name;
        const char* App;
        const char* Company;
        const char* Product;
        const char* Description;
        bool RunAsHighest;
    };
    const std::vector<TExpected> expected = {
        {"autorun.exe", "ORV AutoRun", "ООО \"ОРВ\"", "Комплекс программ ООО \"ОРВ\"",
         "Комплекс программ ООО \"ОРВ\"", true},
        {"OrvInst.exe", "ORV Internet Install", "ORV", "Загрузка и установка программ ООО \"ОРВ\"",
         "Загрузка и установка программ ОРВ", true},
        {"orvservc.exe", "ORV Service", "ORV", "ORV-Сервис", "ORV-Сервис - главный модуль", false},
        {"orvsetup.exe", "ORV Setup", "OOO \"ORV\"", "Программа установки ООО \"ОРВ\"",
         "Модуль установки программ ООО \"ОРВ\"", false},
    };
    // The executable entries are compared with expected by position, so their order in the
    // database matters.
    const auto exes = database.All(0x7007);
    ASSERT_EQ(exes.size(), expected.size());
    std::map<std::string, std::uint32_t> exeOffsets;
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < exes.size(); ++i) {
        const TTagNode& exe = *exes[i];
        const TExpected& want = expected[i];
        EXPECT_EQ(text(exe, 0x6001), want.Name);
        EXPECT_EQ(text(exe, 0x6006), want.App);
        // Every entry's 0x6005 text must match the first entry's.
        EXPECT_EQ(text(exe, 0x6005), text(*exes[0], 0x6005)) << "one vendor for all";
        ASSERT_TRUE(exe.Child(0x9004));
        EXPECT_EQ(exe.Child(0x9004)->Data.size(), 16U);
        ids.push_back(exe.Child(0x9004)->Data);
        // Each entry holds a file list named * that carries the company, product and description
        // texts.
        const TTagNode* file = exe.Child(0x7008);
        ASSERT_TRUE(file);
        EXPECT_EQ(text(*file, 0x6001), "*");
        EXPECT_EQ(text(*file, 0x6009), want.Company);
        EXPECT_EQ(text(*file, 0x6010), want.Product);
        EXPECT_EQ(text(*file, 0x6012), want.Description);
        const TTagNode* flag = exe.Child(0x7015);
        // Only the entries marked RunAsHighest carry a 0x7015 list, and it names that flag.
        EXPECT_EQ(flag != nullptr, want.RunAsHighest) << want.Name;
        if (flag != nullptr) {
            EXPECT_EQ(text(*flag, 0x6001), "RunAsHighest");
        }
        ASSERT_TRUE(exe.Child(0x700B));
        EXPECT_EQ(text(*exe.Child(0x700B), 0x6001), "VistaSetUp");
        // Keeps each entry's offset for the index check below.
        exeOffsets[want.Name] = exe.Offset;
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, std::unique returns end only when no two ids are equal.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "each entry has its own id";

    // The file-name index: upper-cased names packed first-character-highest,
    // in key order, pointing at their entries.
    const TTagNode* byName = nullptr;
    // Picks the 0x7803 index whose 0x3801 is the entry id 0x7007 and whose 0x3802 is the name id
    // 0x6001; a later match would replace an earlier one.
    for (const auto* index : top[0].All(0x7803)) {
        if (index->Child(0x3801) && index->Child(0x3801)->Number() == 0x7007 &&
            index->Child(0x3802) && index->Child(0x3802)->Number() == 0x6001) {
            byName = index;
        }
    }
    ASSERT_TRUE(byName);
    ASSERT_TRUE(byName->Child(0x9801));
    const std::string& bits = byName->Child(0x9801)->Data;
    // Twelve bytes per record, eight of key and four of offset, for the four entries.
    ASSERT_EQ(bits.size(), 4U * 12U);
    // Keys are the first eight characters of the upper-cased names, so AUTORUN.EXE becomes
    // AUTORUN. with its dot.
    const std::map<std::string, std::string> upperNames = {{"AUTORUN.", "autorun.exe"},
                                                           {"ORVINST.", "OrvInst.exe"},
                                                           {"ORVSERVC", "orvservc.exe"},
                                                           {"ORVSETUP", "orvsetup.exe"}};
    std::string previous;
    for (std::size_t at = 0; at < bits.size(); at += 12) {
        // The names read backwards in the bytes.
        std::string key = bits.substr(at, 8);
        std::reverse(key.begin(), key.end());
        // Keys must rise strictly; the first one is compared with the empty string.
        EXPECT_LT(previous, key);
        previous = key;
        ASSERT_TRUE(upperNames.count(key)) << key;
        std::uint32_t offset = 0;
        // The four bytes after the key are a little-endian offset that must equal its entry's
        // Offset.
        for (int i = 3; i >= 0; --i) {
            offset = (offset << 8) | static_cast<unsigned char>(bits[at + 8 + i]);
        }
        EXPECT_EQ(offset, exeOffsets[upperNames.at(key)]) << key;
    }
}

class TEnsureDatabaseTest : public ::testing::Test {
protected:
    void WindowsVersion(const char* version) {
        std::string drives = DefaultDrivesFileText();
        // Swaps the 11 characters Version=6.1 of the default drives file for the given version.
        // The default text must hold that string, since a find returning npos makes replace throw.
        drives.replace(drives.find("Version=6.1"), 11, std::string("Version=") + version);
        Root.Write(DrivesFilePath().filename(), drives);
    }
    // The host path of the database file in the program's temporary folder.
    std::filesystem::path Written() const { return HostPath(ProgramTempPath() + "orvtetup.sdb"); }

    test::TTestRoot Root;
};

TEST_F(TEnsureDatabaseTest, BeforeVistaThereIsNothingToInstall) {
    WindowsVersion("5.1");
    const TProgramRun run(ESettingsChoice::None);
    // On version 5.1 the call succeeds without writing the database file.
    EXPECT_TRUE(EnsureCompatibilityDatabase(true));
    EXPECT_FALSE(std::filesystem::exists(Written()));
}

TEST_F(TEnsureDatabaseTest, AnInstalledDatabaseIsRecognisedByItsFile) {
    const TProgramRun run(ESettingsChoice::None);
    // A file named after the database GUID in AppPatch\Custom counts as installed, whatever it
    // holds.
    Root.Write("drive_c/windows/AppPatch/Custom/{e996fcef-b861-4718-b46e-41a79bad4425}.sdb", "x");
    EXPECT_TRUE(EnsureCompatibilityDatabase(true));
    EXPECT_FALSE(std::filesystem::exists(Written()));
}

TEST_F(TEnsureDatabaseTest, WithoutTheSystemsInstallerTheDatabaseStaysUninstalled) {
    const TProgramRun run(ESettingsChoice::None);
    // Both arguments give false here, yet the resource's exact bytes are left in the temporary
    // file.
    EXPECT_FALSE(EnsureCompatibilityDatabase(true));
    EXPECT_FALSE(EnsureCompatibilityDatabase(false));
    EXPECT_EQ(test::ReadFile(Written()), std::string(*FindRawResource("ORVSETUPSDB")));
}

} // namespace
} // namespace orv
