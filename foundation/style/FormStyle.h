#pragma once

#include <cstdint>

// The colour rules of the window colour controller, shared by the programs'
// windows: colours as Windows integers (0x00BBGGRR, -1 for "none"), the
// palette derived from a window colour, brightness, contrast and readability.
namespace orv {

using TColor = std::int32_t;
inline constexpr TColor kNoColor = -1;

constexpr TColor RgbColor(int red, int green, int blue) {
    return static_cast<TColor>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}
constexpr int RedOf(TColor color) {
    return color & 0xFF;
}
constexpr int GreenOf(TColor color) {
    return (color >> 8) & 0xFF;
}
constexpr int BlueOf(TColor color) {
    return (color >> 16) & 0xFF;
}

// All three components below 70.
bool IsDarkColor(TColor color);
// All three components above 200.
bool IsVeryLightColor(TColor color);
// (77 red + 150 green + 29 blue) / 256.
int ColorBrightness(TColor color);
// Black on a bright colour (brightness 128 or more), else RGB(255, 255, 220).
TColor ContrastColor(TColor color);
// The grey of the colour's brightness.
TColor GreyColor(TColor color);
// Each component moved by `delta`, clamped to 0..255.
TColor ShiftColor(TColor color, int delta);
// The colour with its lightness raised by `delta` on the 0..240
// hue-lightness-saturation scale.
TColor RaiseLightness(TColor color, int delta);

// Text of the font colour cannot be read on the background when both are
// dark or both very light.
bool IsReadable(TColor font, TColor background);

struct TFormPalette {
    TColor Main = 0;
    TColor Header = 0;
    TColor Line = 0;
    TColor Highlight = 0;
};

// From the window colour; for -1 from the system's active-caption colour
// raised by 80 in lightness.
TFormPalette MakeFormPalette(TColor formColor, TColor activeCaption);

} // namespace orv
