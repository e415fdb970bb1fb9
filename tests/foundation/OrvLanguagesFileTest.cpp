/*
 * Tests TOrvLanguagesFile on files built byte by byte. A file holds the "ORVL" magic, an int32 1
 * and a record count. Each record holds a name, an identifier and a length-prefixed block carrying
 * the uncompressed size and a zlib stream. Each loaded item has the name decoded from code page
 * 1251, the id, the block's file position, the raw UTF-16LE text and its parsed sections. Loading
 * appends to earlier items. Damaged input raises EReadError or EDecompressionError but keeps the
 * records already read, while a wrong magic adds nothing and raises nothing.
 */
#include "foundation/localisation/OrvLanguagesFile.h"

#include "LanguageFileBytes.h"
#include "foundation/core/Errors.h"
#include "foundation/core/Zlib.h"
#include "tests/support/ScratchEnvironment.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace lngtest;

const std::string kRussianName = "\xD0\xF3\xF1\xF1\xEA\xE8\xE9"; // "Русский" in code page 1251

// Loads into a fresh file; any error propagates to the caller.
TOrvLanguagesFile Load(std::string_view bytes) {
    TOrvLanguagesFile file;
    file.LoadFromBytes(bytes);
    return file;
}

TEST(OrvLanguagesFile, ReadsEveryLanguageRecord) {
    const std::string first =
        Record(kRussianName, "$00000419", TextBlock(u"\uFEFF[Dialogs]\r\n6=&Да\r\n"));
    const std::string second =
        Record("English", "$00000409", TextBlock(u"\uFEFF[Dialogs]\n6=&Yes\n[Окно]\r9=Help"));
    const std::string bytes = LanguageFile({first, second});
    const auto file = Load(bytes);
    ASSERT_EQ(file.Count(), 2u);
    EXPECT_EQ(file.Item(0).Name, "Русский");
    EXPECT_EQ(file.Item(0).Id, "$00000419");
    EXPECT_EQ(file.Item(0).Texts.ReadString("Dialogs", "6", "-"), "&Да");
    EXPECT_EQ(file.Item(1).Texts.ReadString("Dialogs", "6", "-"), "&Yes");
    EXPECT_EQ(file.Item(1).Texts.ReadString("Окно", "9", "-"), "Help");
    // The block begins after the header (12), the first record, and the
    // second record's name, identifier and block length.
    EXPECT_EQ(file.Item(1).Position,
              static_cast<std::int64_t>(12 + first.size() + 4 + 7 + 4 + 9 + 4));
    EXPECT_EQ(file.Item(1).TextBlock, Utf16Le(u"\uFEFF[Dialogs]\n6=&Yes\n[Окно]\r9=Help"));
    EXPECT_EQ(file.Find("$00000409"), &file.Item(1));
    // Ids compare exactly, so a trailing space finds nothing.
    EXPECT_EQ(file.Find("$00000409 "), nullptr);
}

TEST(OrvLanguagesFile, FirstCharacterOfTheTextIsAlwaysDropped) {
    // The first UTF-16 unit is dropped whatever it is. Without a BOM the "[" is lost and the
    // header breaks, while a leading CR LF or a stray "x" takes the loss instead.
    struct {
        std::u16string Text;
        bool SectionFound;
    } const cases[] = {
        {u"\uFEFF[Dialogs]\r\n6=Yes", true},
        {u"[Dialogs]\r\n6=Yes", false},    // "Dialogs]" is no section header
        {u"\r\n[Dialogs]\r\n6=Yes", true}, // the empty first line loses nothing
        {u"x[Dialogs]\r\n6=Yes", true},
    };
    for (const auto& test : cases) {
        const auto file = Load(LanguageFile({Record("L", "$1", TextBlock(test.Text))}));
        EXPECT_EQ(file.Item(0).Texts.FindValue("Dialogs", "6").has_value(), test.SectionFound);
    }
    // Losing the first character only spoils the first section; later sections still parse.
    const auto lost =
        Load(LanguageFile({Record("L", "$1", TextBlock(u"[Lost]\r\n1=a\r\n[Kept]\r\n1=b\r\n"))}));
    EXPECT_EQ(lost.Item(0).Texts.ReadString("Kept", "1", "-"), "b");
}

TEST(OrvLanguagesFile, SplitsLinesAtCrLfAndCrLf) {
    // CR, LF and CR LF each end a line, but LF followed by CR counts as two breaks, which gives
    // the empty line between "d" and "e". A lone BOM gives one empty line, and no bytes give no
    // lines.
    EXPECT_EQ(LanguageTextLines(Utf16Le(u"\uFEFFa\rb\nc\r\nd\n\re\r\n")),
              (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
    EXPECT_EQ(LanguageTextLines(Utf16Le(u"\uFEFF")), (std::vector<std::string>{""}));
    EXPECT_TRUE(LanguageTextLines("").empty());
}

TEST(OrvLanguagesFile, ZeroOrNegativeLengthMeansAnEmptyText) {
    for (const std::int32_t size : {0, -5}) {
        // After a length of zero or less the stream bytes are never inflated, so invalid data
        // raises no decompression error.
        const auto file =
            Load(LanguageFile({Record("L", "$1", Int32(size) + "not a zlib stream")}));
        ASSERT_EQ(file.Count(), 1u);
        EXPECT_TRUE(file.Item(0).TextBlock.empty());
    }
}

TEST(OrvLanguagesFile, WrongMagicAddsNothingSilently) {
    std::string bytes = LanguageFile({Record("L", "$1", TextBlock(u"\uFEFF[A]\r\n1=x"))});
    bytes[3] = 'X';
    TOrvLanguagesFile file;
    EXPECT_NO_THROW(file.LoadFromBytes(bytes));
    EXPECT_EQ(file.Count(), 0u);
}

TEST(OrvLanguagesFile, TruncatedFileRaisesReadErrorKeepingEarlierLanguages) {
    const std::string first = Record("A", "$1", TextBlock(u"\uFEFF[S]\r\n1=a"));
    const std::string second = Record("B", "$2", TextBlock(u"\uFEFF[S]\r\n1=b"));
    const std::string bytes = LanguageFile({first, second});
    const std::size_t firstEnd = 12 + first.size();
    // Every cut, from zero bytes up to one byte short of the whole file, must raise EReadError.
    // The first language survives only when the cut is at or past its end: 12 header bytes plus
    // its record.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        TOrvLanguagesFile file;
        try {
            file.LoadFromBytes(std::string_view(bytes).substr(0, cut));
            ADD_FAILURE() << "no error at cut " << cut;
        } catch (const EReadError& error) {
            EXPECT_STREQ(error.what(), "Stream read error");
        }
        EXPECT_EQ(file.Count(), cut >= firstEnd ? 1u : 0u) << "cut " << cut;
    }
}

TEST(OrvLanguagesFile, LengthsBeyondTheFileAreReadErrors) {
    const std::string block = TextBlock(u"\uFEFF[S]");
    // Each length asks for more than the remaining bytes hold: a negative name length, a
    // near-maximal identifier length, a negative block length, and a three-byte block too short
    // for the four-byte uncompressed length.
    const std::string cases[] = {
        LanguageFile({Int32(-1) + "A"}),                                // name length
        LanguageFile({String("A") + Int32(0x7FFFFFFF) + "$1"}),         // identifier length
        LanguageFile({String("A") + String("$1") + Int32(-4) + block}), // block length
        LanguageFile(
            {String("A") + String("$1") + Int32(3) + std::string(3, '\x01')}), // no room for U
    };
    for (const std::string& bytes : cases)
        EXPECT_THROW(Load(bytes), EReadError);
}

TEST(OrvLanguagesFile, CorruptBlockRaisesDecompressionErrorKeepingEarlierLanguages) {
    const std::string good = Record("A", "$1", TextBlock(u"\uFEFF[S]\r\n1=a"));
    const std::string text = Utf16Le(u"\uFEFF[S]\r\n1=b");
    std::string badHeader = ZlibStored(text);
    // Changing the second header byte fails the header check, flipping the last byte fails the
    // Adler-32, and keeping 10 bytes ends the stream three bytes into the data.
    badHeader[1] = 0x02; // header check fails
    std::string badChecksum = ZlibStored(text);
    badChecksum.back() ^= 0x01;
    const std::string truncatedStream = ZlibStored(text).substr(0, 10);
    for (const std::string& stream : {badHeader, badChecksum, truncatedStream}) {
        const std::string bad = Record("B", "$2", Int32(static_cast<int>(text.size())) + stream);
        TOrvLanguagesFile file;
        try {
            file.LoadFromBytes(LanguageFile({good, bad}));
            ADD_FAILURE() << "no error";
        } catch (const EDecompressionError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Decompression error: ", 0), 0u)
                << error.what();
        }
        EXPECT_EQ(file.Count(), 1u);
    }
}

TEST(OrvLanguagesFile, AnnouncedLengthDecidesHowMuchTextIsTaken) {
    const std::string text = Utf16Le(u"\uFEFF[S]\r\n1=abc");
    // Fewer bytes announced: the text is cut there, as the reader always did.
    const auto shorter = Load(LanguageFile(
        {Record("A", "$1", Int32(static_cast<int>(text.size()) - 4) + ZlibStored(text))}));
    EXPECT_EQ(shorter.Item(0).Texts.ReadString("S", "1", "-"), "a");
    // More announced than the stream holds: a read error, however large the claim.
    for (const std::int32_t size : {static_cast<std::int32_t>(text.size()) + 2, 0x7FFFFFFF})
        EXPECT_THROW(Load(LanguageFile({Record("A", "$1", Int32(size) + ZlibStored(text))})),
                     EReadError);
}

TEST(OrvLanguagesFile, TextsBeyondTheLimitAreRefusedKeepingEarlierLanguages) {
    // Streams of zeros inflate a thousandfold: a small file must not take
    // gigabytes. The texts of one file together may reach the limit, not pass it.
    const std::size_t half = kMaxLanguageTextSize / 2;
    const std::string stream = ZlibDeflate(std::string(half + 2, '\0'));
    const std::string fits = Record("A", "$1", Int32(static_cast<int>(half)) + stream);
    const std::string over = Record("B", "$2", Int32(static_cast<int>(half + 2)) + stream);
    EXPECT_EQ(Load(LanguageFile({fits, fits})).Count(), 2u);
    TOrvLanguagesFile file;
    EXPECT_THROW(file.LoadFromBytes(LanguageFile({fits, over})), EDecompressionError);
    EXPECT_EQ(file.Count(), 1u);
}

TEST(OrvLanguagesFile, ADamagedByteGivesAClearErrorOrTheLanguagesBeforeIt) {
    const std::string bytes = LanguageFile({Record("A", "$1", TextBlock(u"\uFEFF[S]\r\n1=a")),
                                            Record("B", "$2", TextBlock(u"\uFEFF[S]\r\n1=b"))});
    const auto original = Load(bytes);
    ASSERT_EQ(original.Count(), 2u);
    // Flips the lowest bit, the highest bit and then all bits of every byte in turn.
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
            std::string damaged = bytes;
            damaged[pos] = static_cast<char>(damaged[pos] ^ flip);
            TOrvLanguagesFile file;
            std::string error;
            try {
                file.LoadFromBytes(damaged);
            } catch (const EOrvError& failure) {
                error = failure.what();
            }
            const std::string where = "byte " + std::to_string(pos) + " ^ " + std::to_string(flip);
            if (!error.empty()) {
                EXPECT_TRUE(error == "Stream read error" ||
                            error.starts_with("Decompression error: "))
                    << where << ": " << error;
            } else {
                // Without an error every language is there, or none (a damaged
                // magic or count).
                EXPECT_TRUE(file.Count() == 0 || file.Count() == 2) << where;
            }
            // The zlib check guards the texts: a language that is there has
            // its own text, at most cut short by a smaller announced length,
            // never other bytes.
            ASSERT_LE(file.Count(), 2u) << where;
            // Each surviving text must be a prefix of the undamaged one.
            for (std::size_t i = 0; i < file.Count(); ++i) {
                const std::string& text = file.Item(i).TextBlock;
                EXPECT_EQ(original.Item(i).TextBlock.substr(0, text.size()), text)
                    << where << ", language " << i;
            }
        }
    }
}

TEST(OrvLanguagesFile, LoadingAgainAppendsAndFindTakesTheFirst) {
    TOrvLanguagesFile file;
    // Both loads use the same id: Find returns the earlier "Setup" item, and Clear empties the
    // list.
    file.LoadFromBytes(LanguageFile({Record("Setup", "$00000409", TextBlock(u"\uFEFF"))}));
    file.LoadFromBytes(LanguageFile({Record("Distr", "$00000409", TextBlock(u"\uFEFF"))}));
    ASSERT_EQ(file.Count(), 2u);
    EXPECT_EQ(file.Find("$00000409")->Name, "Setup");
    file.Clear();
    EXPECT_EQ(file.Count(), 0u);
}

TEST(OrvLanguagesFile, MissingFileIsAnError) {
    // The scratch environment supplies an emulated machine on which this C: path does not exist.
    // The constructor opens the file at once and throws an EOrvError whose message begins with the
    // quoted path.
    const test::TScratchEnvironment machine;
    try {
        TOrvLanguagesFile file("C:\\nowhere\\orvsetup.lng");
        ADD_FAILURE() << "no error";
    } catch (const EOrvError& error) {
        EXPECT_EQ(
            std::string(error.what()).rfind("Cannot open file \"C:\\nowhere\\orvsetup.lng\". ", 0),
            0u)
            << error.what();
    }
}

} // namespace
} // namespace orv
