/*
 * Tests the search for a chain of backup archives from an older version up to the current one, and
 * the helpers it rests on: VersionComparisonForm, ReadBackupName and ParseFileSize. A backup name
 * carries two three-character version codes, and the comparison form turns each code into a string
 * whose plain ordering is the version order. FindRestoreChain returns the chain with the fewest
 * archives, or null. Its results are checked on fixed examples, against a separate breadth-first
 * search on random listings, and on a dense listing that rules out searches exponential in the
 * number of versions.
 */
#include "installer/engine/backup/RenewChain.h"

#include "installer/engine/backup/VersionCode.h"

#include <deque>
#include <gtest/gtest.h>
#include <random>

namespace orv {
namespace {

TFileList Listing(std::initializer_list<const char*> names) {
    // Every archive gets the same size of 1000; only the names matter to the search here.
    TFileList listing;
    for (const char* name : names)
        listing[name] = TFileItem{1000};
    return listing;
}

std::vector<std::string> NamesOf(const TProgramRenewChain* chain) {
    std::vector<std::string> names;
    // A null chain gives an empty list, so results compare the same way whether or not a chain was
    // found.
    if (chain != nullptr)
        for (const auto& [name, item] : chain->Names())
            names.push_back(name);
    return names;
}

TEST(VersionCodeTest, ComparisonFormsOrderTwoDigitMajorsAfterNine) {
    EXPECT_EQ(VersionComparisonForm("6.02"), "6.02");
    // The compact three-digit form is accepted too; majors 10 to 35 become the letters a to z, so
    // one character holds the major and string comparison orders 10.05 after 9.99.
    EXPECT_EQ(VersionComparisonForm("602"), "6.02");
    EXPECT_EQ(VersionComparisonForm("10.05"), "a.05");
    EXPECT_EQ(VersionComparisonForm("35.00"), "z.00");
    EXPECT_EQ(VersionComparisonForm("A05"), "a.05");
    EXPECT_GT(VersionComparisonForm("10.05"), VersionComparisonForm("9.99"));
    // Refused: wrong digit counts, majors over 35, non-digit parts and a missing major.
    for (const char* bad : {"", "6.2", "6.002", "36.00", "x.01", "6.0a", "60", "6020", ".01"})
        EXPECT_EQ(VersionComparisonForm(bad), "") << bad;

    // A name is oa, the from code, the to code and .bak, so oa601a02 reads as 6.01 to a.02.
    const auto versions = ReadBackupName("oa601a02.bak");
    ASSERT_TRUE(versions);
    EXPECT_EQ(versions->From, "6.01");
    EXPECT_EQ(versions->To, "a.02");
    // The engine names an install of 10.05 over 9.99 with 999 and 1005.
    for (const char* bad :
         {"oa9991005.bak", "oa60160.bak", "oa601602.zip", "oa6016-2.bak", "oa60160x.bak"})
        EXPECT_FALSE(ReadBackupName(bad)) << bad;
}

TEST(FileListTest, SizesWithSuffixesAndSeparators) {
    const struct {
        const char* Text;
        std::optional<std::int64_t> Size;
    } cases[] = {
        {"1,234", 1234},
        {"12K", 12 * 1024},
        {"12k", 12 * 1024},
        {"3M", 3 << 20},
        {"1,024К", 1024 * 1024},
        {"2м", 2 << 20},
        {"", std::nullopt},
        {"K", std::nullopt},
        {"1.5M", std::nullopt},
        {"12 K", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"9007199254740992M", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFileSize(c.Text), c.Size) << c.Text;
}

TEST(RenewChainTest, TheExamplesOfTheRestoreDialog) {
    const TFileList listing = Listing({"oa601602.bak", "oa602603.bak", "oa601603.bak"});
    // From 6.01 to 6.03 there is a direct archive, which beats the two-step chain through 6.02.
    EXPECT_EQ(NamesOf(FindRestoreChain("6.01", "6.03", listing).get()),
              std::vector<std::string>{"oa601603.bak"});
    EXPECT_EQ(NamesOf(FindRestoreChain("602", "6.03", listing).get()),
              std::vector<std::string>{"oa602603.bak"});
    // Equal versions need no chain.
    EXPECT_EQ(FindRestoreChain("6.03", "6.03", listing), nullptr);
    EXPECT_EQ(FindRestoreChain("6.01", "6.04", listing), nullptr); // beyond every to-version
    EXPECT_EQ(FindRestoreChain("5.01", "6.03", listing), nullptr);
    EXPECT_EQ(FindRestoreChain("", "6.03", listing), nullptr);

    const auto chain =
        FindRestoreChain("6.00", "6.03", Listing({"oa600601.bak", "oa601602.bak", "oa602603.bak"}));
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(NamesOf(chain.get()),
              (std::vector<std::string>{"oa600601.bak", "oa601602.bak", "oa602603.bak"}));
    EXPECT_EQ(chain->FromVersion(), "6.00");
    EXPECT_EQ(chain->ToVersion(), "6.03");
    // Cost is the number of archives in the chain.
    EXPECT_EQ(chain->Cost(), 3);
}

// The fewest archives from `from` to `current`, by breadth-first search over
// every archive that goes up and not beyond `current`.
int ShortestChain(const std::string& from, const std::string& current, const TFileList& listing) {
    // Distances are keyed by comparison form; in breadth-first order a version is first reached
    // along a shortest path, so emplace keeps that count and only then enqueues it. Archives that
    // go down, stand still or pass current are no edges, and string comparison works because all
    // forms share one shape.
    std::map<std::string, int> distance{{from, 0}};
    std::deque<std::string> queue{from};
    while (!queue.empty()) {
        const std::string version = queue.front();
        queue.pop_front();
        for (const auto& [name, item] : listing) {
            const auto versions = ReadBackupName(name);
            if (versions->From != version || versions->To > current || versions->To <= version)
                continue;
            if (distance.emplace(versions->To, distance[version] + 1).second)
                queue.push_back(versions->To);
        }
    }
    const auto found = distance.find(current);
    // An unreachable current, or from equal to current, gives 0, the value the test uses when
    // FindRestoreChain returns null.
    return found == distance.end() ? 0 : found->second;
}

TEST(RenewChainTest, FindsTheShortestChainOnRandomListings) {
    // The fixed seed makes the 200 rounds the same on every run.
    std::mt19937 random(14);
    const std::string codes = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> versions;
        const int count = 4 + static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            // Values 0 to 3599 give a major character from codes and two minor digits: 1234 gives
            // c34.
            const int value = static_cast<int>(random() % (36 * 100));
            char code[4];
            std::snprintf(code, sizeof code, "%c%02d", codes[value / 100], value % 100);
            versions.push_back(code);
        }
        std::sort(versions.begin(), versions.end());
        // Sorted and deduplicated codes are in version order, so after the swap every archive goes
        // from an older version to a newer one.
        versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
        TFileList listing;
        // versions holds at least one code, so the modulus is never zero, and a round may get no
        // archives at all.
        const int archives = static_cast<int>(random() % (versions.size() * 4));
        for (int i = 0; i < archives; ++i) {
            std::size_t a = random() % versions.size();
            std::size_t b = random() % versions.size();
            if (a == b)
                continue;
            if (a > b)
                std::swap(a, b);
            listing["oa" + versions[a] + versions[b] + ".bak"] = TFileItem{1};
        }
        const std::string current = VersionComparisonForm(versions.back());
        for (const std::string& from : versions) {
            const auto chain = FindRestoreChain(from, versions.back(), listing);
            const int shortest = ShortestChain(VersionComparisonForm(from), current, listing);
            // The chain lengths must match; for the last version itself both sides give 0.
            ASSERT_EQ(chain ? chain->Cost() : 0, shortest) << round << " from " << from;
            if (!chain)
                continue;
            std::string at = VersionComparisonForm(from);
            // The chain must also link: each archive starts where the previous one ended, and the
            // last one ends at current.
            for (const auto& [name, item] : chain->Names()) {
                ASSERT_EQ(ReadBackupName(name)->From, at) << name;
                at = ReadBackupName(name)->To;
            }
            EXPECT_EQ(at, current);
        }
    }
}

TEST(RenewChainTest, ManyVersionsWithArchivesBetweenEveryPairStaySearchable) {
    // Every pair of 150 versions has an archive; the current version is reached
    // only from a greater one, or from the last: a plain depth-first search
    // would follow the exponentially many paths that lead nowhere.
    TFileList listing;
    char name[16];
    // a/100 picks the major digit, so the versions run from 0.00 to 1.49: 150 versions and 11175
    // archives, all going up.
    for (int a = 0; a < 150; ++a)
        for (int b = a + 1; b < 150; ++b) {
            std::snprintf(name, sizeof name, "oa%c%02d%c%02d.bak", "01"[a / 100], a % 100,
                          "01"[b / 100], b % 100);
            listing[name] = TFileItem{1};
        }
    // This archive goes from z.00 down to 1.99, so it is no step towards 1.99 and the search must
    // give up.
    listing["oaz00199.bak"] = TFileItem{1};
    EXPECT_EQ(FindRestoreChain("0.00", "1.99", listing), nullptr);
    listing["oa149199.bak"] = TFileItem{1};
    // Once 1.49 leads to 1.99, the shortest chain is two archives: straight from 0.00 to 1.49,
    // then on.
    const auto chain = FindRestoreChain("0.00", "1.99", listing);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(NamesOf(chain.get()), (std::vector<std::string>{"oa000149.bak", "oa149199.bak"}));
}

} // namespace
} // namespace orv
