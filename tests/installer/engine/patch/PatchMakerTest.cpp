/*
 * Builds patches with MakePatch from pairs of files and applies them back, checking that the old
 * file plus the patch gives the new file, its date, and a patch size within the stated bounds.
 * RoundTrip is the shared check: it makes the patch, runs PatchFileData on it and returns the
 * patch, so tests can measure it or read its mode from the header. Inputs come from seeded mt19937
 * generators, so every run sees the same bytes. The last two tests go through ApplyPatch on files
 * under a TTestRoot, covering where the new file lands, its time, the up-to-date case, empty
 * patches and a patch that must leave every file as it was.
 */
#include "installer/engine/patch/PatchMaker.h"

#include "foundation/core/Errors.h"
#include "foundation/core/Zlib.h"
#include "installer/engine/patch/PackedStreams.h"
#include "installer/engine/patch/PatchHeader.h"
#include "installer/engine/patch/diPatchProgram.h"
#include "platform/files/Files.h"
#include "tests/installer/engine/patch/PatchBytes.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>
#include <random>

namespace orv {
namespace {

using test::Le32;

// Each byte is the low eight bits of one generator output, so the same seed yields the same
// string.
std::string RandomBytes(std::mt19937& random, std::size_t size) {
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

// Text-like bytes: words from a small vocabulary, so that deflate has work.
std::string RandomText(std::mt19937& random, std::size_t size) {
    // The modulo 10 in the loop below matches the ten entries here.
    static const char* const words[] = {"payment ", "customs ", "vehicle ", "engine ", "rate ",
                                        "duty ",    "excise ",  "date ",    "cost ",   "fee "};
    std::string out;
    while (out.size() < size)
        out += words[random() % 10];
    // The last word is cut so the result has exactly size bytes.
    out.resize(size);
    return out;
}

// The new version: scattered bytes changed, a stretch inserted, one deleted,
// a block moved elsewhere.
std::string Edit(std::mt19937& random, std::string data) {
    // About one byte in 200 is overwritten, at random places that may repeat. On an empty string
    // the loop does not run, so the modulo never sees zero.
    for (std::size_t i = 0; i < data.size() / 200; ++i)
        data[random() % data.size()] = static_cast<char>(random());
    data.insert(data.size() / 3, RandomBytes(random, 300));
    data.erase(data.size() / 2, 500);
    // For 200000 bytes: 200300 after the insert and 199800 after the erase. The 4000 bytes at
    // offset 39960 are then removed and reinserted at 195800 * 4 / 5 = 156640, later in the file
    // than before.
    const std::size_t from = data.size() / 5;
    const std::string moved = data.substr(from, 4000);
    data.erase(from, 4000);
    data.insert(data.size() * 4 / 5, moved);
    return data;
}

// UpToDate is expected false even where old and new are identical, as in the identical and
// both-empty cases below. The date read from the patch must equal options.NewDate.
std::string RoundTrip(std::string_view oldFile, std::string_view newFile,
                      const TPatchOptions& options) {
    const std::string patch = MakePatch(oldFile, newFile, options);
    const TPatchedFile result = PatchFileData(oldFile, patch, "old", "new");
    EXPECT_FALSE(result.UpToDate);
    EXPECT_EQ(result.Data, newFile);
    EXPECT_EQ(result.Date, options.NewDate);
    return patch;
}

// Every combination of compression and the three swap bytes must round-trip. Only the compressed
// patches must stay under a twentieth of the new file, about 10000 bytes here.
TEST(MakePatch, RandomFilesRoundTripInEveryPlainVariant) {
    std::mt19937 random(7);
    const std::string oldFile = RandomBytes(random, 200000);
    const std::string newFile = Edit(random, oldFile);
    for (bool compress : {false, true})
        for (std::uint8_t swap : {0, 0x20, 0xFF}) {
            TPatchOptions options;
            options.Compress = compress;
            options.Swap = swap;
            options.NewDate = 45123.25;
            const std::string patch = RoundTrip(oldFile, newFile, options);
            // The changes are about 1.5 % of the file; the moved block costs one entry.
            if (compress) {
                EXPECT_LT(patch.size(), newFile.size() / 20) << int(swap);
            }
        }
    // Unrelated files, empty files and tiny ones go through too.
    RoundTrip(oldFile, RandomBytes(random, 5000), {});
    // With default options, compression, swap and NewDate take their defaults; empty old, empty
    // new and both empty must round-trip as well.
    RoundTrip("", "new", {});
    RoundTrip("old", "", {});
    RoundTrip("", "", {});
}

// The two executables come from paths the build supplies through the ORV_TEST_EXECUTABLE macros.
// ChooseSwapByte picks the swap byte from the new file, and the bound is the new file alone,
// raw-deflated at level 9.
TEST(MakePatch, RealExecutablesRoundTripSmall) {
    const std::string oldFile = test::ReadFile(ORV_TEST_EXECUTABLE_OLD);
    const std::string newFile = test::ReadFile(ORV_TEST_EXECUTABLE_NEW);
    ASSERT_FALSE(oldFile.empty());
    ASSERT_FALSE(newFile.empty());
    TPatchOptions options;
    options.Compress = true;
    options.Swap = ChooseSwapByte(newFile);
    const std::string patch = RoundTrip(oldFile, newFile, options);
    // Sharing the foundation's code, the patch is well below the file deflated.
    EXPECT_LT(patch.size(), RawDeflate(newFile, 9).size());
}

// Reads only the header of a patch to return the mode that MakePatch chose.
std::uint8_t ModeOf(std::string_view patch) {
    TStreamReader reader(patch);
    return ReadPatchHeader(reader).Mode;
}

// The maker is left to choose its mode. Every case gets mode 1 except an old file holding the
// marker at an even offset, which gets mode 0; the same marker at offset 100001 leaves mode 1.
// LargestPlain bounds the uncompressed patch for the nearly unchanged pairs, and zero means no
// bound.
TEST(MakePatch, ChoosesMode1CopiesUnlessTheOldFileHasMarks) {
    std::mt19937 random(5);
    const std::string base = RandomBytes(random, 300000);
    std::string firstChanged = base;
    firstChanged.front() = static_cast<char>(~base.front());
    std::string lastChanged = base;
    lastChanged.back() = static_cast<char>(~base.back());
    const std::string marker("DS\x08\x00", 4);
    const struct {
        const char* Name;
        std::string Old;
        std::string New;
        std::uint8_t Mode;
        std::size_t LargestPlain; // the patch uncompressed, when it stays small
    } cases[] = {
        {"identical", base, base, 1, 100},
        {"first byte changed", base, firstChanged, 1, 100},
        {"last byte changed", base, lastChanged, 1, 100},
        {"stretches edited and moved", base, Edit(random, base), 1, 0},
        {"empty old file", "", base.substr(0, 5000), 1, 0},
        {"empty new file", base, "", 1, 100},
        {"both empty", "", "", 1, 100},
        {"marker at an odd position", base.substr(0, 100001) + marker + base.substr(100001), base,
         1, 100},
        {"marker at an even position", base.substr(0, 100000) + marker + base.substr(100000), base,
         0, 0},
    };
    for (const auto& c : cases)
        for (bool compress : {false, true})
            for (std::uint8_t swap : {0, 0x20}) {
                TPatchOptions options;
                options.Compress = compress;
                options.Swap = swap;
                const std::string patch = RoundTrip(c.Old, c.New, options);
                EXPECT_EQ(ModeOf(patch), c.Mode) << c.Name;
                // The bound applies only to uncompressed patches, and only where LargestPlain is
                // nonzero.
                if (c.LargestPlain != 0 && !compress) {
                    EXPECT_LE(patch.size(), c.LargestPlain) << c.Name << int(swap);
                }
            }
}

// Twenty random 50-byte stretches are replaced by 30 to 49 new bytes. Positions stay below size -
// 100, so each stretch fits. The mode the maker picks by itself must beat forced mode 0 by at
// least a fifth.
TEST(MakePatch, CopiesMakeLongUnchangedStretchesCheaperThanMode0) {
    // Few changes far apart, as between two versions of a large file.
    std::mt19937 random(9);
    const std::string oldFile = RandomBytes(random, 1 << 20);
    std::string newFile = oldFile;
    for (int i = 0; i < 20; ++i)
        newFile.replace(random() % (newFile.size() - 100), 50, RandomBytes(random, 30 + i));
    TPatchOptions options;
    options.Compress = true;
    const std::string chosen = RoundTrip(oldFile, newFile, options);
    // Setting Mode overrides the choice, here forcing mode 0 on the same pair.
    options.Mode = 0;
    const std::string plain = RoundTrip(oldFile, newFile, options);
    EXPECT_LT(chosen.size(), plain.size() * 4 / 5);
}

// A packed file of mode 1: text, markers and Deflate streams.
std::string DeflateMarked(const std::vector<std::string>& contents) {
    std::string out = "HEAD";
    for (const std::string& content : contents)
        out += std::string("DS\x08\x00", 4) + "8 bytes." + RawDeflate(content, 9) + "gap.";
    return out + "end";
}

// A mode 2 file: a 32-bit 2, "CBKF", then a 32-bit flag that is 1 for LZMA. Each content follows,
// packed by PackStream with 2 and the same flag, and "END!" closes the file.
std::string Book(const std::vector<std::string>& contents, bool lzma) {
    std::string out = Le32(2) + "CBKF" + Le32(lzma ? 1 : 0);
    for (const std::string& content : contents)
        out += PackStream(content, 2, lzma);
    return out + "END!";
}

// Six texts of 3000 to 8000 bytes are used. Stream 1 grows by 9000 bytes and is edited, stream 4
// has seven bytes replaced, streams 2 and 5 trade places and a seventh is appended; streams 0 and
// 3 stay as they were. Mode 1 has no LZMA variant, so that pair is skipped, and each of the other
// three runs must give a patch under half the new file.
TEST(MakePatch, PackedFilesRoundTripKeepingUnchangedStreams) {
    std::mt19937 random(11);
    std::vector<std::string> oldContents;
    for (int i = 0; i < 6; ++i)
        oldContents.push_back(RandomText(random, 3000 + 1000 * i));
    std::vector<std::string> newContents = oldContents;
    newContents[1] = Edit(random, newContents[1] + RandomText(random, 9000));
    newContents[4].replace(100, 7, "changed");
    std::swap(newContents[2], newContents[5]);
    newContents.push_back(RandomText(random, 2000));

    for (int mode : {1, 2})
        for (bool lzma : {false, true}) {
            if (mode == 1 && lzma)
                continue;
            const std::string oldFile =
                mode == 1 ? DeflateMarked(oldContents) : Book(oldContents, lzma);
            const std::string newFile =
                mode == 1 ? DeflateMarked(newContents) : Book(newContents, lzma);
            TPatchOptions options;
            options.Mode = static_cast<std::uint8_t>(mode);
            options.Compress = true;
            options.Swap = 0x20;
            const std::string patch = RoundTrip(oldFile, newFile, options);
            EXPECT_LT(patch.size(), newFile.size() / 2) << mode << lzma;
        }
}

// The new stream is deflated at level 1 while DeflateMarked uses level 9. With mode 1 forced,
// MakePatch must throw rather than produce a patch, and mode 2 forced on a new file that is no
// book throws as well.
TEST(MakePatch, RefusesStreamsThatDoNotPackAgainTheSame) {
    const std::string content(5000, 'x');
    const std::string oldFile = DeflateMarked({"old"});
    const std::string newFile = std::string("DS\x08\x00", 4) + "8 bytes." + RawDeflate(content, 1);
    TPatchOptions options;
    options.Mode = 1;
    EXPECT_THROW(MakePatch(oldFile, newFile, options), EOrvError);
    options.Mode = 2;
    EXPECT_THROW(MakePatch(oldFile, "tiny", options), EOrvError);
    // Mode 0 takes any pair.
    options.Mode = 0;
    RoundTrip(oldFile, newFile, options);
}

// Only prog/app.exe is written beforehand, so ApplyPatch makes temp\sub itself. That folder must
// then hold exactly one file, the new one, with its last-write time within a second (1/86400 of a
// day) of NewDate.
TEST(ApplyPatchFile, WritesTheNewFileBesideWithItsTimeAndFolder) {
    test::TTestRoot root;
    std::mt19937 random(3);
    const std::string oldFile = RandomBytes(random, 10000);
    const std::string newFile = Edit(random, oldFile);
    root.Write("drive_c/prog/app.exe", oldFile);
    TPatchOptions options;
    options.NewDate = 45000.5; // 15.03.2023 12:00 local time
    const std::string patch = MakePatch(oldFile, newFile, options);

    EXPECT_EQ(ApplyPatch("C:\\prog\\app.exe", "C:\\temp\\sub\\app.exe", patch), 0);
    const std::filesystem::path written = root.DriveC() / "temp" / "sub" / "app.exe";
    EXPECT_EQ(test::ReadFile(written), newFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(written.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
    const std::optional<TFileInfo> info = FileInfo("C:\\temp\\sub\\app.exe");
    ASSERT_TRUE(info);
    EXPECT_NEAR(TimeToLocalDateTime(info->LastWrite), 45000.5, 1.0 / 86400);

    // The installed file already is the new one: nothing is written.
    root.Write("drive_c/prog/done.exe", newFile);
    // ApplyPatch returns 1 when the file at the old path already equals the new version, and then
    // creates no target.
    EXPECT_EQ(ApplyPatch("C:\\prog\\done.exe", "C:\\temp\\done.exe", patch), 1);
    EXPECT_FALSE(std::filesystem::exists(root.DriveC() / "temp" / "done.exe"));

    // An empty patch copies.
    EXPECT_EQ(ApplyPatch("C:\\prog\\app.exe", "C:\\temp\\copy.exe", ""), 0);
    EXPECT_EQ(test::ReadFile(root.DriveC() / "temp" / "copy.exe"), oldFile);
    // A target that names the source itself in other letter case still returns 0, and the file
    // keeps its bytes.
    EXPECT_EQ(ApplyPatch("C:\\prog\\app.exe", "c:\\PROG\\APP.EXE", ""), 0);
    EXPECT_EQ(test::ReadFile(root.DriveC() / "prog" / "app.exe"), oldFile);
}

// The header fits the old and new files, but its one block, of width 4, copies 0x7FFFFFFF bytes
// from source 0x00FFFFF0. That is far past both the 1000-byte old file and the 2000 bytes of diff
// data. ApplyPatch must throw, keep the previous target and the old file unchanged, and leave no
// extra file in temp.
TEST(ApplyPatchFile, AHostilePatchWritesNothing) {
    test::TTestRoot root;
    const std::string oldFile(1000, 'o');
    root.Write("drive_c/prog/app.exe", oldFile);
    root.Write("drive_c/temp/app.exe", "previous");
    test::THeaderFields fields = test::FieldsFor(oldFile, std::string(2000, 'n'));
    // A block reaching far beyond the old file and the diff data.
    const std::string patch = test::HeaderBytes(fields) + std::string("\x04", 1) + Le32(1) +
                              Le32(0x00FFFFF0) + test::Compact(0) + test::Compact(0x7FFFFFFF) +
                              std::string(2000, '\0');
    EXPECT_THROW(ApplyPatch("C:\\prog\\app.exe", "C:\\temp\\app.exe", patch), EOrvError);
    EXPECT_EQ(test::ReadFile(root.DriveC() / "temp" / "app.exe"), "previous");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.DriveC() / "temp"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(test::ReadFile(root.DriveC() / "prog" / "app.exe"), oldFile);
}

} // namespace
} // namespace orv
