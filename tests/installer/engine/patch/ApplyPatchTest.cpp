/*
 * Feeds hand-built patch bytes to PatchFileData and checks the rebuilt file, the up-to-date answer
 * and each error message. A patch is a header from PatchBytes.h followed by a body that may be
 * compressed. In mode 0 the body holds one block list and its diff data. Modes 1 and 2 first give
 * a section list over an expanded form of the files, with the deflate streams or book blocks
 * unpacked, and pack the changed parts again afterwards. Damaged or hostile bodies must all end in
 * the same damage message.
 */
#include "foundation/core/Zlib.h"
#include "installer/engine/patch/PatchErrors.h"
#include "installer/engine/patch/diPatchProgram.h"
#include "tests/installer/engine/patch/PatchBytes.h"

#include <gtest/gtest.h>
#include <lzma.h>

namespace orv {
namespace {

using test::Compact;
using test::Difference;
using test::Le32;

// 44 and 45 bytes: the new text has "cat" for "fox" and adds '!'.
const std::string kOldText = "The quick brown fox jumps over the lazy dog.";
const std::string kNewText = "The quick brown cat jumps over the lazy dog.!";

// Returns the thrown message, or "no error"; `limit` is passed on as PatchFileData's data limit.
std::string Message(std::string_view oldFile, std::string_view patch,
                    std::size_t limit = kPatchDataLimit) {
    try {
        PatchFileData(oldFile, patch, "C:\\old.exe", "C:\\new.exe", limit);
    } catch (const EOrvError& error) {
        return error.what();
    }
    return "no error";
}

// Applies a patch that must change the file, returning the new bytes.
std::string Patched(std::string_view oldFile, std::string_view patch) {
    const TPatchedFile result = PatchFileData(oldFile, patch, "C:\\old.exe", "C:\\new.exe");
    EXPECT_FALSE(result.UpToDate);
    return result.Data;
}

// Block list of width 2: the text from 0, then a block without source over
// the last byte, which must stay as the diff data has it.
std::string PlainBody() {
    // Bytes: width 2, two entries; source 0, gap 0, length 44; then source FFFF, gap 0, length 1.
    // The 44 difference bytes are added to old bytes 0 to 43, giving "cat" in place of "fox", and
    // '!' is copied as it stands.
    return std::string("\x02", 1) + Le32(2) + std::string("\x00\x00", 2) + Compact(0) +
           Compact(44) + "\xFF\xFF" + Compact(0) + Compact(1) +
           Difference(kNewText.substr(0, 44), kOldText) + "!";
}

TEST(ApplyPatch, Mode0AddsTheOldBytesToTheDiffData) {
    test::THeaderFields fields = test::FieldsFor(kOldText, kNewText);
    // Compressed = 1 puts the inflated body size as 4 little-endian bytes before a raw deflate
    // stream.
    EXPECT_EQ(Patched(kOldText, test::HeaderBytes(fields) + PlainBody()), kNewText);

    fields.Compressed = 1;
    const std::string body = PlainBody();
    EXPECT_EQ(Patched(kOldText, test::HeaderBytes(fields) +
                                    Le32(static_cast<std::uint32_t>(body.size())) +
                                    RawDeflate(body, 6)),
              kNewText);
}

TEST(ApplyPatch, TheSwapByteStandsForZeroInTheDiffData) {
    // Blanks swapped with 0: where blanks stood the diff data holds zeros.
    const std::string oldFile = "a b";
    const std::string newFile = "a b c";
    test::THeaderFields fields = test::FieldsFor(oldFile, newFile);
    fields.Swap = 0x20;
    // One entry of width 1 covers "a b" with three zero differences; the fourth zero lies outside
    // every block and comes out as the blank before "c".
    const std::string body = std::string("\x01", 1) + Le32(1) + std::string("\x00", 1) +
                             Compact(0) + Compact(3) + std::string("\x00\x00\x00\x00", 4) + "c";
    EXPECT_EQ(Patched(oldFile, test::HeaderBytes(fields) + body), newFile);
}

TEST(ApplyPatch, TellsAnOldFileThatAlreadyIsTheNewOne) {
    const std::string patch = test::HeaderBytes(test::FieldsFor(kOldText, kNewText)) + PlainBody();
    // The old file already has the new length and CRC, so UpToDate is set instead of an old-file
    // check failing.
    EXPECT_TRUE(PatchFileData(kNewText, patch, "old", "new").UpToDate);
    // Same length as the old file, other CRC, but the new file's length and CRC.
    const std::string sameLength = kOldText.substr(0, 43) + "?";
    const std::string toSame =
        test::HeaderBytes(test::FieldsFor(kOldText, sameLength)) + PlainBody();
    EXPECT_TRUE(PatchFileData(sameLength, toSame, "old", "new").UpToDate);
}

TEST(ApplyPatch, RefusesOldFilesAndResultsThatAreNotTheRightVersion) {
    const test::THeaderFields fields = test::FieldsFor(kOldText, kNewText);
    const std::string patch = test::HeaderBytes(fields) + PlainBody();
    EXPECT_EQ(Message(kOldText + "x", patch), "Неверная длина исходного файла (C:\\old.exe)");
    // Same 44-byte length as the old text, so the length check passes and only the CRC differs.
    EXPECT_EQ(Message("T" + kOldText.substr(1, 42) + "?", patch),
              "Неверная контрольная сумма исходного файла (C:\\old.exe)");

    test::THeaderFields longer = fields;
    longer.NewLength += 1;
    // The result is checked against the header's new length and CRC after it is built.
    EXPECT_EQ(Message(kOldText, test::HeaderBytes(longer) + PlainBody()),
              "Неверная длина нового файла C:\\new.exe");
    test::THeaderFields otherCrc = fields;
    otherCrc.NewCrc ^= 1;
    EXPECT_EQ(Message(kOldText, test::HeaderBytes(otherCrc) + PlainBody()),
              "Неверная контрольная сумма нового файла C:\\new.exe");
    // These mode values are refused as unsupported, not reported as damage.
    for (std::uint8_t mode : {3, 4, 255}) {
        test::THeaderFields toolData = fields;
        toolData.Mode = mode;
        EXPECT_EQ(Message(kOldText, test::HeaderBytes(toolData) + PlainBody()),
                  "Неподдерживаемый тип файла обновления")
            << int(mode);
    }
}

TEST(ApplyPatch, HostileBodiesFailAsDamage) {
    const std::string diff = Difference(kNewText.substr(0, 44), kOldText) + "!";
    // A width-1 list of one entry (source byte, gap and length), ahead of the 45 diff bytes.
    const auto blocks = [](std::string source, std::uint32_t gap, std::uint32_t length) {
        return std::string("\x01", 1) + Le32(1) + source + Compact(gap) + Compact(length);
    };
    const std::string plainBodies[] = {
        blocks(std::string("\x00", 1), 0, 46) + diff,          // beyond the diff data
        blocks("\x01", 0, 44) + diff,                          // beyond the old file
        blocks(std::string("\x00", 1), 0xFFFFFFFF, 1) + diff,  // the gap beyond everything
        blocks(std::string("\x00", 1), 40, 0xFFFFFFF0) + diff, // the length beyond everything
        std::string("\x01", 1) + Le32(0x7FFFFFFF) + diff,      // more blocks than bytes
        std::string("\x09", 1) + Le32(0) + diff,               // no such width
        std::string("\x01\x01", 2),                            // cut short
    };
    const test::THeaderFields fields = test::FieldsFor(kOldText, kNewText);
    for (const std::string& body : plainBodies)
        EXPECT_EQ(Message(kOldText, test::HeaderBytes(fields) + body), "Файл обновления повреждён");

    test::THeaderFields compressed = fields;
    compressed.Compressed = 1;
    const std::string packed = RawDeflate(PlainBody(), 6);
    // Each body starts with a stated inflated size: 0xFFFFFFFF, one byte more than the stream
    // holds, a size over bytes that are not deflate, and a size with no stream behind it.
    const std::string compressedBodies[] = {
        Le32(0xFFFFFFFF) + packed,                                         // a negative size
        Le32(static_cast<std::uint32_t>(PlainBody().size() + 1)) + packed, // more than it holds
        Le32(10) + "not deflate at all",
        Le32(3),
    };
    for (const std::string& body : compressedBodies)
        EXPECT_EQ(Message(kOldText, test::HeaderBytes(compressed) + body),
                  "Файл обновления повреждён");
    // A body that would inflate beyond the limit is not inflated at all.
    EXPECT_EQ(
        Message(kOldText,
                test::HeaderBytes(compressed) + Le32(5000) + RawDeflate(std::string(5000, '\0'), 9),
                1000),
        "Файл обновления повреждён");
}

// A deflate bomb: a body stating its true size, of 32 MiB, for a new file of
// 45 bytes. No mode needs that much, and none inflates it.
TEST(ApplyPatch, ABodyBeyondWhatTheHeaderNeedsIsNotInflated) {
    // Width 1 with no entries.
    const std::string emptyList = std::string("\x01", 1) + Le32(0);
    for (const std::uint8_t mode : {0, 1, 2}) {
        test::THeaderFields fields = test::FieldsFor(kOldText, kNewText);
        fields.Compressed = 1;
        fields.Mode = mode;
        // Mode 0 reads one list and modes 1 and 2 read two, so each body's lists are complete and
        // only the trailing 32 MiB of zeros, 33554432 bytes, exceed what a 45-byte file needs.
        const std::string body =
            (mode == 0 ? emptyList : emptyList + emptyList) + std::string(32u << 20, '\0');
        EXPECT_EQ(Message(kOldText, test::HeaderBytes(fields) +
                                        Le32(static_cast<std::uint32_t>(body.size())) +
                                        RawDeflate(body, 9)),
                  "Файл обновления повреждён")
            << int{mode};
    }
}

// The book container: version 2, "CBKF", flags, blocks, 4 closing bytes.
std::string BookHeader(bool lzma) {
    // Version 2, the tag and a flags word that is 1 for LZMA blocks; callers append the blocks and
    // the closing "END!".
    return Le32(2) + "CBKF" + Le32(lzma ? 1 : 0);
}

std::string ZlibBlock(std::string_view content) {
    const std::string packed = ZlibDeflate(content, 9);
    // The first word counts the packed bytes plus the 4 bytes of the content size that follows it.
    return Le32(static_cast<std::uint32_t>(packed.size() + 4)) +
           Le32(static_cast<std::uint32_t>(content.size())) + packed;
}

// Raw LZMA1 as the LZMA SDK writes it, straight from liblzma.
std::string LzmaBlock(std::string_view content) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 5);
    options.dict_size = 4 << 20;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.mode = LZMA_MODE_NORMAL;
    options.nice_len = 32;
    options.mf = LZMA_MF_BT4;
    options.depth = 0;
    options.ext_flags = 0;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // 1024 spare bytes leave room for data that does not shrink.
    std::string out(content.size() + 1024, '\0');
    std::size_t written = 0;
    EXPECT_EQ(lzma_raw_buffer_encode(filters, nullptr,
                                     reinterpret_cast<const std::uint8_t*>(content.data()),
                                     content.size(), reinterpret_cast<std::uint8_t*>(out.data()),
                                     &written, out.size()),
              LZMA_OK);
    out.resize(written);
    // The block is the content size as 4 little-endian bytes, then the raw stream with no LZMA
    // header.
    return Le32(static_cast<std::uint32_t>(content.size())) + out;
}

// One block from 0 over the whole expanded file.
std::string WholeBlock(std::size_t length) {
    // Width 1, one entry: source 0, gap 0, the given length.
    return std::string("\x01", 1) + Le32(1) + std::string("\x00", 1) + Compact(0) +
           Compact(static_cast<std::uint32_t>(length));
}

TEST(ApplyPatch, Mode2RebuildsChangedZlibBlocks) {
    const std::string oldContent = "Chapter one: the old text of the book, chapter one.";
    const std::string newContent = "Chapter one: the new text of the book, chapter one.";
    const std::string oldFile = BookHeader(false) + ZlibBlock(oldContent) + "END!";
    const std::string newFile = BookHeader(false) + ZlibBlock(newContent) + "END!";
    const std::string expandedOld = BookHeader(false) + oldContent + "END!";
    const std::string expandedNew = BookHeader(false) + newContent + "END!";
    // One section with no old source (FF): a gap of the 12 header bytes, then 51 expanded bytes to
    // pack anew, and 0 bytes copied from the old file.
    const std::string sections = std::string("\x01", 1) + Le32(1) + "\xFF" + Compact(12) +
                                 Compact(static_cast<std::uint32_t>(newContent.size())) +
                                 Compact(0);
    test::THeaderFields fields = test::FieldsFor(oldFile, newFile);
    fields.Mode = 2;
    // The block list and diff data rebuild the expanded new file from the expanded old one; mode 2
    // then packs the section back into a zlib block.
    EXPECT_EQ(Patched(oldFile, test::HeaderBytes(fields) + sections +
                                   WholeBlock(expandedNew.size()) +
                                   Difference(expandedNew, expandedOld)),
              newFile);
}

TEST(ApplyPatch, Mode2KeepsUnchangedLzmaBlocksAndRebuildsTheOthers) {
    const std::string kept = "A block that both versions share, word for word, unchanged.";
    const std::string oldContent = "The second block as it was in the OLD version of the file.";
    const std::string newContent = "The second block as it was in the NEW version of the file.";
    const std::string keptBlock = LzmaBlock(kept);
    const std::string oldFile = BookHeader(true) + keptBlock + LzmaBlock(oldContent) + "END!";
    const std::string newFile = BookHeader(true) + keptBlock + LzmaBlock(newContent) + "END!";
    // The kept block stands as no filler at all (length 0); only the second is expanded.
    const std::string expandedOld = BookHeader(true) + oldContent + "END!";
    const std::string expandedNew = BookHeader(true) + newContent + "END!";
    ASSERT_EQ(expandedOld.size(), expandedNew.size());
    // Two sections. The first copies the kept block whole from old offset 12 and expands to
    // nothing; the second (FF) packs the 58 new content bytes.
    const std::string sections =
        std::string("\x01", 1) + Le32(2) + "\x0C" + Compact(12) + Compact(0) +
        Compact(static_cast<std::uint32_t>(keptBlock.size())) + "\xFF" + Compact(0) +
        Compact(static_cast<std::uint32_t>(newContent.size())) + Compact(0);
    test::THeaderFields fields = test::FieldsFor(oldFile, newFile);
    fields.Mode = 2;
    fields.Version = 258; // new sections as LZMA blocks
    EXPECT_EQ(Patched(oldFile, test::HeaderBytes(fields) + sections +
                                   WholeBlock(expandedNew.size()) +
                                   Difference(expandedNew, expandedOld)),
              newFile);

    // The kept block's source and length must lie in the old file; the
    // blocks of the old file must expand.
    const std::string beyond =
        std::string("\x01", 1) + Le32(1) + "\x0C" + Compact(12) + Compact(0) + Compact(5000);
    EXPECT_EQ(Message(oldFile, test::HeaderBytes(fields) + beyond + WholeBlock(0)),
              "Файл обновления повреждён");
    const std::string empty =
        std::string("\x01", 1) + Le32(1) + "\x0C" + Compact(12) + Compact(0) + Compact(0);
    EXPECT_EQ(Message(oldFile, test::HeaderBytes(fields) + empty + WholeBlock(0)),
              "Файл обновления повреждён");
    std::string damaged = oldFile;
    damaged.replace(12, 4, Le32(0xFFFFFFFF)); // the first block's size
    test::THeaderFields damagedFields = fields;
    // The header gets the damaged file's CRC, so the old-file checks pass and the failure comes
    // from expanding it, blamed on the old file rather than the patch.
    damagedFields.OldCrc = Crc32(damaged);
    EXPECT_EQ(Message(damaged, test::HeaderBytes(damagedFields) + std::string("\x01", 1) + Le32(0) +
                                   WholeBlock(0)),
              "Неверный формат сжатых данных файла (C:\\old.exe)");
}

TEST(ApplyPatch, Mode1ExpandsDeflateStreamsBehindTheirMarker) {
    // "DS", 08 00 and eight more bytes make 12 marker bytes, so after the 2-byte lead the stream
    // starts at 14, the section's gap.
    const std::string marker = std::string("DS\x08\x00", 4) + "12345678";
    const std::string oldContent = "Deflate stream content of the old version, some words.";
    const std::string newContent = "Deflate stream content of the new version, some words.";
    // "xDS" at an odd position is no marker: bytes are taken two at a time.
    const std::string lead = std::string("ab", 2);
    const std::string oldFile = lead + marker + RawDeflate(oldContent, 9) + "tail!";
    const std::string newFile = lead + marker + RawDeflate(newContent, 9) + "tail!";
    const std::string expandedOld = lead + marker + oldContent + "tail!";
    const std::string expandedNew = lead + marker + newContent + "tail!";
    const std::string sections = std::string("\x01", 1) + Le32(1) + "\xFF" + Compact(14) +
                                 Compact(static_cast<std::uint32_t>(newContent.size())) +
                                 Compact(0);
    test::THeaderFields fields = test::FieldsFor(oldFile, newFile);
    fields.Mode = 1;
    fields.Swap = 0x20;
    // With Swap 0x20 the diff is taken over the expanded texts with blanks and zeros exchanged.
    std::string swappedOld = expandedOld;
    std::string swappedNew = expandedNew;
    for (std::string* text : {&swappedOld, &swappedNew})
        for (char& c : *text)
            c = c == ' ' ? '\0' : c == '\0' ? ' ' : c;
    EXPECT_EQ(Patched(oldFile, test::HeaderBytes(fields) + sections +
                                   WholeBlock(expandedNew.size()) +
                                   Difference(swappedNew, swappedOld)),
              newFile);

    // An odd "DS" is plain data; the stream is left alone.
    const std::string odd = "x" + marker + "zz";
    test::THeaderFields oddFields = test::FieldsFor(odd, odd + "!");
    oddFields.Mode = 1;
    EXPECT_EQ(Patched(odd, test::HeaderBytes(oddFields) + std::string("\x01", 1) + Le32(0) +
                               WholeBlock(odd.size()) + std::string(odd.size(), '\0') + "!"),
              odd + "!");
}

TEST(ApplyPatch, Mode1SectionsCopyStretchesOfAnOldFileWithoutMarks) {
    // No marker at an even position ("xDS" 08 00 stands at an odd one): the
    // old file expands to itself and the sections take its bytes as they are.
    const std::string oldFile = std::string("xDS\x08\x00", 5) + "12345678 unchanged stretch, tail";
    // New file: "new!", old bytes 14 to 31 ("unchanged stretch,"), "xy", then old bytes 0 to 4.
    const std::string newFile = "new!" + oldFile.substr(14, 18) + "xy" + oldFile.substr(0, 5);
    const auto section = [](std::uint8_t source, std::uint32_t gap, std::uint32_t oldLength) {
        return std::string(1, static_cast<char>(source)) + Compact(gap) + Compact(0) +
               Compact(oldLength);
    };
    // Each section gives a source offset, a gap of new bytes, 0 expanded bytes and a copy of that
    // many old bytes; the gaps are "new!" (4) and "xy" (2).
    const std::string sections =
        std::string("\x01", 1) + Le32(2) + section(14, 4, 18) + section(0, 2, 5);
    test::THeaderFields fields = test::FieldsFor(oldFile, newFile);
    fields.Mode = 1;
    // A block over "xy" with the old "ta" as source: the diff data holds the difference.
    const std::string blocks = std::string("\x01", 1) + Le32(1) + "\x21" + Compact(4) + Compact(2);
    EXPECT_EQ(Patched(oldFile, test::HeaderBytes(fields) + sections + blocks + "new!" +
                                   Difference("xy", oldFile.substr(33, 2))),
              newFile);

    // A copy reaching beyond the old file.
    EXPECT_EQ(Message(oldFile, test::HeaderBytes(fields) + std::string("\x01", 1) + Le32(1) +
                                   section(14, 0, 24) + std::string("\x01", 1) + Le32(0)),
              "Файл обновления повреждён");
}

} // namespace
} // namespace orv
