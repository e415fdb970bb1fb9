/*
 * Checks the patch file's low-level encodings: the compact integer, the block list and the header.
 * Each is read from hand-built bytes and, where the test allows, written back to the same bytes.
 * Readers take a TStreamReader over the bytes and writers fill a TStreamWriter, so every round
 * trip compares writer.Data() with the input. Two kinds of failure are kept apart: EReadError for
 * bytes that end partway through a value, and EPatchDamaged or a header message for bytes that are
 * present but wrong.
 */
#include "installer/engine/patch/CompactInteger.h"
#include "installer/engine/patch/PatchBlockList.h"
#include "installer/engine/patch/PatchErrors.h"
#include "installer/engine/patch/PatchHeader.h"
#include "tests/installer/engine/patch/PatchBytes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::Le32;

// As the cases show, a first byte up to 0xFB is the value itself, while 0xFC, 0xFD, 0xFE and 0xFF
// are followed by one, two, three or four little-endian bytes. The reader must consume exactly
// those bytes, which Remaining() == 0 confirms.
TEST(CompactInteger, ReadsTheValueOrItsFollowingBytes) {
    const struct {
        std::string Bytes;
        std::uint32_t Value;
    } cases[] = {
        {std::string("\x00", 1), 0},
        {"\xFB", 251},
        {"\xFC\x10", 16},
        {"\xFC\xFC", 252},
        {"\xFD\x34\x12", 0x1234},
        {"\xFE\x56\x34\x12", 0x123456},
        {"\xFF\xEF\xCD\xAB\x89", 0x89ABCDEF},
        {"\xFF\xFF\xFF\xFF\xFF", 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        TStreamReader reader(c.Bytes);
        EXPECT_EQ(ReadCompactInteger(reader), c.Value) << c.Value;
        EXPECT_EQ(reader.Remaining(), 0u);
        TStreamWriter writer;
        WriteCompactInteger(writer, c.Value);
        // The writer takes the fewest bytes; 16 fits in one.
        if (c.Value != 16) {
            EXPECT_EQ(writer.Data(), c.Bytes) << c.Value;
        }
    }
    // 0xFE promises three more bytes and only one follows, so the read runs off the end.
    TStreamReader cut("\xFE\x01");
    EXPECT_THROW(ReadCompactInteger(cut), EReadError);
}

// Traced through the bytes: width 2 and count 3. Block 0 has source 0x0102, gap 5 and length 10,
// so it lands at 5. Block 1 has no source, gap 3 and length 0x012C = 300 behind the 0xFD prefix,
// landing at 5 + 10 + 3 = 18. Block 2 has source 0x0300, gap 0 and length 4, landing at 18 + 300 =
// 318. Each destination is the end of the block before plus the gap.
TEST(PatchBlockList, ReadsSourcesOfEachWidthAndDestinationsFromGaps) {
    // Width 2: a block from 0x0102 at gap 5, one without source (FF FF), one
    // from 0x0300 right after the one before.
    const std::string bytes = std::string("\x02", 1) + Le32(3) + "\x02\x01" + "\x05" + "\x0A" +
                              "\xFF\xFF" + "\x03" + "\xFD\x2C\x01" + std::string("\x00\x03", 2) +
                              std::string("\x00", 1) + "\x04";
    TStreamReader reader(bytes);
    const std::vector<TPatchBlock> blocks = ReadPatchBlockList(reader, false);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], (TPatchBlock{0x0102, 5, 10, 0}));
    EXPECT_EQ(blocks[1], (TPatchBlock{std::nullopt, 18, 300, 0}));
    EXPECT_EQ(blocks[2], (TPatchBlock{0x0300, 318, 4, 0}));
    EXPECT_EQ(reader.Remaining(), 0u);

    TStreamWriter writer;
    WritePatchBlockList(writer, blocks, false);
    EXPECT_EQ(writer.Data(), bytes);
}

// With the second argument true, each entry has one more compact integer after its length, the old
// length. The first entry has source 7 in width bytes, gap 1, length 2 and old length 0xC8 = 200.
// The second has no source, gap 0, length 3 and old length 0, so its destination is 1 + 2 + 0 = 3.
// The no-source mark is width bytes of 0xFF.
TEST(PatchBlockList, SectionsCarryTheirOldLength) {
    for (int width = 1; width <= 4; ++width) {
        const std::string noSource(static_cast<std::size_t>(width), '\xFF');
        const std::string bytes = static_cast<char>(width) + Le32(2) + test::Le(7, width) +
                                  "\x01\x02\xFC\xC8" + noSource + std::string("\x00\x03\x00", 3);
        TStreamReader reader(bytes);
        const std::vector<TPatchBlock> sections = ReadPatchBlockList(reader, true);
        ASSERT_EQ(sections.size(), 2u) << width;
        EXPECT_EQ(sections[0], (TPatchBlock{7, 1, 2, 200}));
        EXPECT_EQ(sections[1], (TPatchBlock{std::nullopt, 3, 3, 0}));
    }
}

// Widths 0 and 5 fall outside 1 to 4, and the three counts promise more blocks than the bytes
// after them can hold, so each case is damage rather than a short read.
TEST(PatchBlockList, WidthsAndCountsBeyondTheDataAreDamage) {
    const std::string cases[] = {
        std::string("\x00", 1) + Le32(0),
        "\x05" + Le32(0),
        "\x01" + Le32(0xFFFFFFFF),
        "\x01" + Le32(2) + std::string("\x00\x00\x01", 3), // two blocks promised, one there
        "\x04" + Le32(0x10000000) + std::string(64, '\0'),
    };
    for (const std::string& bytes : cases) {
        TStreamReader reader(bytes);
        EXPECT_THROW(ReadPatchBlockList(reader, false), EPatchDamaged) << bytes.size();
    }
    // Here one block is promised and starts: source 0, then a gap of 0 behind the 0xFC prefix, but
    // its length is missing, so this truncation is reported as EReadError.
    const std::string cut = "\x01" + Le32(1) + std::string("\x00\xFC", 2) + std::string("\x00", 1);
    TStreamReader reader(cut);
    EXPECT_THROW(ReadPatchBlockList(reader, false), EReadError);
}

// A header with every field set away from its default is read, compared field by field and written
// back to the identical bytes. Version 258 is accepted, while 255, 259 and 0 are refused below.
TEST(PatchHeader, ReadsTheFieldsAndRefusesWhatIsNotAPatch) {
    test::THeaderFields fields;
    fields.Version = 258;
    fields.OldLength = 10;
    fields.OldCrc = 0xDEADBEEF;
    fields.NewLength = 20;
    fields.NewCrc = 0x12345678;
    fields.NewDate = 45000.5;
    fields.Compressed = 1;
    fields.Mode = 2;
    fields.Swap = 0x20;
    const std::string bytes = test::HeaderBytes(fields);
    TStreamReader reader(bytes);
    const TPatchHeader header = ReadPatchHeader(reader);
    EXPECT_EQ(header.Version, 258);
    EXPECT_EQ(header.OldName, "old.exe");
    EXPECT_EQ(header.NewName, "new.exe");
    EXPECT_EQ(header.OldLength, 10);
    EXPECT_EQ(header.OldCrc, 0xDEADBEEFu);
    EXPECT_EQ(header.NewLength, 20);
    EXPECT_EQ(header.NewCrc, 0x12345678u);
    EXPECT_EQ(header.NewDate, 45000.5);
    EXPECT_TRUE(header.Compressed);
    EXPECT_EQ(header.Mode, 2);
    EXPECT_EQ(header.Swap, 0x20);
    EXPECT_EQ(reader.Remaining(), 0u);

    TStreamWriter writer;
    WritePatchHeader(writer, header);
    EXPECT_EQ(writer.Data(), bytes);

    // Builds a header from the fields, drops cut bytes off its end and returns the message of the
    // EOrvError that reading raises, or "no error" if reading succeeds.
    const auto message = [](const test::THeaderFields& f, std::size_t cut = 0) {
        std::string patch = test::HeaderBytes(f);
        patch.resize(patch.size() - cut);
        TStreamReader r(patch);
        try {
            ReadPatchHeader(r);
        } catch (const EOrvError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    test::THeaderFields bad;
    bad.Signature = 0x1A484653;
    EXPECT_EQ(message(bad), "Неверная сигнатура файла обновления");
    // Each case starts again from the default fields, so only one field is wrong at a time.
    bad = {};
    bad.HeaderSignature = 0;
    EXPECT_EQ(message(bad), "Неверная сигнатура файла обновления");
    for (std::uint16_t version : {255, 259, 0}) {
        bad = {};
        bad.Version = version;
        EXPECT_EQ(message(bad), "Неподдерживаемая версия файла обновления") << version;
    }
    bad = {};
    bad.Type = "RDX";
    EXPECT_EQ(message(bad), "Неподдерживаемый тип файла обновления");
    // Cutting one byte from the default header is reported as damage, not as a signature or
    // version fault.
    EXPECT_EQ(message({}, 1), "Файл обновления повреждён");
}

} // namespace
} // namespace orv
