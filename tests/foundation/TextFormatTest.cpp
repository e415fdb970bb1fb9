/*
 * Checks FormatArgs on printf-like patterns with typed arguments. Each case gives the expected
 * text and whether every conversion found a fitting argument. Missing, mismatched or malformed
 * conversions turn into bracketed notes in the text and set Complete to false.
 */
#include "foundation/text/TextFormat.h"

#include <gtest/gtest.h>
#include <vector>

namespace orv {
namespace {

// One pattern, its arguments and the expected outcome.
struct TCase {
    std::string Pattern;
    std::vector<TFormatArg> Args;
    std::string Expected;
    // False when any conversion became a note.
    bool Complete;
};

TEST(TextFormat, FormatsTheConversionsOfTheMessages) {
    // Widths and precisions count characters, not bytes: "Язык" pads with two spaces to width 6,
    // and .2 keeps "Яз". Negative values print as their 32-bit unsigned form. An index such as %1:
    // also moves the next plain %s to the following argument, giving "b a b". A * takes the width
    // from the argument list, and extra arguments are ignored.
    const TCase cases[] = {
        {"Ошибки - %d. Продолжить ?", {3}, "Ошибки - 3. Продолжить ?", true},
        {"Error 0x%x returned", {0x80090326u}, "Error 0x80090326 returned", true},
        {"%x %X %u", {-1, 255, -1}, "FFFFFFFF FF 4294967295", true},
        {"Файл %s не найден", {"C:\\orv.ini"}, "Файл C:\\orv.ini не найден", true},
        {"100%% %s", {"ok"}, "100% ok", true},
        {"[%5d|%-5d|%.3d|%.3d]", {42, 42, 7, -7}, "[   42|42   |007|-007]", true},
        {"[%6s|%-6s|%.2s]", {"Язык", "Язык", "Язык"}, "[  Язык|Язык  |Яз]", true},
        {"%1:s %0:s %s", {"a", "b"}, "b a b", true},
        {"[%*d|%-*s]", {4, 1, 3, "x"}, "[   1|x  ]", true},
        {"%D %S", {5, "s"}, "5 s", true},
        {"no conversions", {1, "extra"}, "no conversions", true},
    };
    for (const TCase& test : cases) {
        const TFormatResult result = FormatArgs(test.Pattern, test.Args);
        EXPECT_EQ(result.Text, test.Expected) << test.Pattern;
        EXPECT_EQ(result.Complete, test.Complete) << test.Pattern;
    }
}

TEST(TextFormat, MissingOrMismatchedArgumentsBecomeNotes) {
    // A mismatched argument is still used up: in "%f %s" the 1 goes to %f and "s" to %s.
    // Out-of-range indexes, a trailing or unfinished %, and a width too large to fit all become
    // notes.
    const TCase cases[] = {
        {"Файл %s, ошибка %d",
         {"a.txt"},
         "Файл a.txt, ошибка [No argument for format '%d']",
         false},
        {"%s", {}, "[No argument for format '%s']", false},
        {"%d of %s",
         {"x", 5},
         "[Format '%d' invalid or incompatible with argument] of "
         "[Format '%s' invalid or incompatible with argument]",
         false},
        {"%5:s", {"a"}, "[No argument for format '%5:s']", false},
        {"%*d", {"w", 1}, "[Format '%*d' invalid or incompatible with argument]", false},
        {"%*d", {}, "[No argument for format '%*d']", false},
        {"%f %s", {1, "s"}, "[Format '%f' invalid or incompatible with argument] s", false},
        {"tail %", {}, "tail [Format '%' invalid or incompatible with argument]", false},
        {"%-", {1}, "[Format '%-' invalid or incompatible with argument]", false},
        {"%99999999999s",
         {"a"},
         "[Format '%99999999999s' invalid or incompatible with argument]",
         false},
    };
    for (const TCase& test : cases) {
        const TFormatResult result = FormatArgs(test.Pattern, test.Args);
        EXPECT_EQ(result.Text, test.Expected) << test.Pattern;
        EXPECT_EQ(result.Complete, test.Complete) << test.Pattern;
    }
}

} // namespace
} // namespace orv
