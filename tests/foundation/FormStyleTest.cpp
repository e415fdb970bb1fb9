/*
 * Checks the colour arithmetic behind form styling and the parsing of balloon hint texts.
 * Brightness weighs red, green and blue by 77, 150 and 29 out of 256. Palettes are derived from a
 * main colour by a dark rule and a light rule, and a missing main colour is taken from the active
 * caption colour. A hint text may carry a title and an icon before its text.
 */
#include "foundation/style/FormStyle.h"

#include "foundation/style/BallonHintText.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(FormStyle, BrightnessContrastAndGrey) {
    // The weights sum to 256, so white gives 255*256/256 = 255.
    EXPECT_EQ(ColorBrightness(RgbColor(255, 255, 255)), 255);
    EXPECT_EQ(ColorBrightness(RgbColor(100, 0, 0)), 30); // 77 * 100 / 256
    EXPECT_EQ(ColorBrightness(RgbColor(0, 100, 0)), 58); // 150 * 100 / 256
    EXPECT_EQ(ColorBrightness(RgbColor(0, 0, 100)), 11); // 29 * 100 / 256
    // 128 is bright: black; 127 is dark: the light yellow.
    EXPECT_EQ(ContrastColor(RgbColor(128, 128, 128)), RgbColor(0, 0, 0));
    EXPECT_EQ(ContrastColor(RgbColor(127, 127, 127)), RgbColor(255, 255, 220));
    EXPECT_EQ(GreyColor(RgbColor(0, 100, 0)), RgbColor(58, 58, 58));
    EXPECT_EQ(RgbColor(237, 214, 172), 0xACD6ED); // stored as Windows keeps colours
}

TEST(FormStyle, DarkAndLightPalettes) {
    struct Case {
        TColor Main, Header, Line, Highlight;
    };
    const Case cases[] = {
        // Dark (all below 70): the line is lighter, the highlight raised.
        {RgbColor(30, 40, 69), RgbColor(6, 16, 45), RgbColor(94, 104, 133), RgbColor(54, 64, 93)},
        // One component at 70 is no longer dark: the line is darker, the highlight the header.
        {RgbColor(30, 40, 70), RgbColor(6, 16, 46), RgbColor(0, 0, 6), RgbColor(6, 16, 46)},
        {RgbColor(237, 214, 172), RgbColor(213, 190, 148), RgbColor(173, 150, 108),
         RgbColor(213, 190, 148)},
        {RgbColor(10, 250, 5), RgbColor(0, 226, 0), RgbColor(0, 186, 0), RgbColor(0, 226, 0)},
    };
    for (const Case& c : cases) {
        const TFormPalette p = MakeFormPalette(c.Main, RgbColor(0, 0, 0));
        EXPECT_EQ(p.Main, c.Main);
        EXPECT_EQ(p.Header, c.Header) << std::hex << c.Main;
        EXPECT_EQ(p.Line, c.Line) << std::hex << c.Main;
        EXPECT_EQ(p.Highlight, c.Highlight) << std::hex << c.Main;
    }
}

TEST(FormStyle, NoColourFollowsTheActiveCaptionRaisedInLightness) {
    // Pure blue has lightness 120 of 240; raised by 80 it is 200: a light blue.
    const TFormPalette p = MakeFormPalette(kNoColor, RgbColor(0, 0, 255));
    EXPECT_EQ(p.Main, RgbColor(170, 170, 255));
    // White stays white: lightness cannot pass 240.
    EXPECT_EQ(MakeFormPalette(kNoColor, RgbColor(255, 255, 255)).Main, RgbColor(255, 255, 255));
}

TEST(FormStyle, ReadableFontColours) {
    // Lowering one background component from 201 to 200 makes the light pair readable, so that
    // pair sits on the boundary. Raising one font component from 10 to 70 does the same against
    // grey 60.
    EXPECT_FALSE(IsReadable(RgbColor(10, 10, 10), RgbColor(60, 60, 60)));
    EXPECT_FALSE(IsReadable(RgbColor(250, 250, 250), RgbColor(201, 201, 201)));
    EXPECT_TRUE(IsReadable(RgbColor(250, 250, 250), RgbColor(200, 201, 201)));
    EXPECT_TRUE(IsReadable(RgbColor(0, 0, 0), RgbColor(237, 214, 172)));
    EXPECT_TRUE(IsReadable(RgbColor(10, 10, 70), RgbColor(60, 60, 60)));
}

TEST(BallonHint, TitleIconAndText) {
    struct Case {
        const char* Hint;
        const char* Title;
        TBallonIcon Icon;
        const char* Text;
    };
    // Characters 1, 2 and 3 each end the title and choose the Information, Warning and Error icon
    // in turn; the text before them becomes the title, which may be empty. Character 4 is no
    // separator, so that hint stays plain text with no icon.
    const Case cases[] = {
        {"Plain text", "", TBallonIcon::None, "Plain text"},
        {"Курсы\x01Загрузить", "Курсы", TBallonIcon::Information, "Загрузить"},
        {"Внимание\x02Текст", "Внимание", TBallonIcon::Warning, "Текст"},
        {"Ошибка\x03", "Ошибка", TBallonIcon::Error, ""},
        {"\x02Без заголовка", "", TBallonIcon::Warning, "Без заголовка"},
        {"a\x04b", "", TBallonIcon::None, "a\x04b"},
        {"", "", TBallonIcon::None, ""},
    };
    for (const Case& c : cases) {
        const TBallonHintText hint = ParseBallonHint(c.Hint);
        EXPECT_EQ(hint.Title, c.Title) << c.Hint;
        EXPECT_EQ(hint.Icon, c.Icon) << c.Hint;
        EXPECT_EQ(hint.Text, c.Text) << c.Hint;
    }
}

} // namespace
} // namespace orv
