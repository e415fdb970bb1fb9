/*
 * Tests, measures and derives window colours held as 0x00BBGGRR integers. Component shifts work
 * directly on the bytes. Lightness changes round-trip through a private hue-lightness-saturation
 * conversion scaled to 0..240. MakeFormPalette picks the main colour, then derives the other three
 * from it, choosing the shift direction by whether the main colour is dark.
 */
#include "foundation/style/FormStyle.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// The top of every part of the model; values are converted to 0..1 fractions and back by dividing
// and multiplying by it.
constexpr int kHlsMax = 240;

int Clamp(int value) {
    return std::clamp(value, 0, 255);
}

// The Windows hue-lightness-saturation model with every part on 0..240.
struct THls {
    double H = 0, L = 0, S = 0;
};

// Standard RGB to HLS on 0..1 fractions, scaled at the end; pure red gives H 0, L 120, S 240.
THls ToHls(TColor color) {
    const double r = RedOf(color) / 255.0, g = GreenOf(color) / 255.0, b = BlueOf(color) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    THls hls;
    hls.L = (max + min) / 2;
    // A grey has neither hue nor saturation; returning here also avoids dividing by d = 0 below.
    if (max == min)
        return {0, hls.L * kHlsMax, 0};
    const double d = max - min;
    hls.S = hls.L <= 0.5 ? d / (max + min) : d / (2 - max - min);
    // The hue sector depends on which component is largest; dividing by 6 turns the 0..6 range
    // into a fraction of the circle, and a negative one (red largest, blue over green) wraps to
    // below 1.
    double h = max == r ? (g - b) / d : max == g ? 2 + (b - r) / d : 4 + (r - g) / d;
    h /= 6;
    if (h < 0)
        h += 1;
    return {h * kHlsMax, hls.L * kHlsMax, hls.S * kHlsMax};
}

// Gives one component from the hue offset h, wrapping it into 0..1 first, since the callers pass h
// plus or minus one third.
double HueToRgb(double p, double q, double h) {
    if (h < 0)
        h += 1;
    if (h > 1)
        h -= 1;
    if (h < 1.0 / 6)
        return p + (q - p) * 6 * h;
    if (h < 0.5)
        return q;
    if (h < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - h) * 6;
    return p;
}

TColor FromHls(const THls& hls) {
    const double h = hls.H / kHlsMax, l = hls.L / kHlsMax, s = hls.S / kHlsMax;
    // Rounds to nearest and clamps, so values pushed slightly past 0..1 by floating error still
    // give valid bytes.
    auto byte = [](double v) { return Clamp(static_cast<int>(std::lround(v * 255))); };
    if (s == 0)
        return RgbColor(byte(l), byte(l), byte(l));
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return RgbColor(byte(HueToRgb(p, q, h + 1.0 / 3)), byte(HueToRgb(p, q, h)),
                    byte(HueToRgb(p, q, h - 1.0 / 3)));
}

} // namespace

bool IsDarkColor(TColor color) {
    return RedOf(color) < 70 && GreenOf(color) < 70 && BlueOf(color) < 70;
}

bool IsVeryLightColor(TColor color) {
    return RedOf(color) > 200 && GreenOf(color) > 200 && BlueOf(color) > 200;
}

int ColorBrightness(TColor color) {
    // The weights sum to 256, so the result stays within 0..255; white gives exactly 255.
    return (77 * RedOf(color) + 150 * GreenOf(color) + 29 * BlueOf(color)) / 256;
}

TColor ContrastColor(TColor color) {
    return ColorBrightness(color) >= 128 ? RgbColor(0, 0, 0) : RgbColor(255, 255, 220);
}

TColor GreyColor(TColor color) {
    const int grey = ColorBrightness(color);
    return RgbColor(grey, grey, grey);
}

TColor ShiftColor(TColor color, int delta) {
    return RgbColor(Clamp(RedOf(color) + delta), Clamp(GreenOf(color) + delta),
                    Clamp(BlueOf(color) + delta));
}

TColor RaiseLightness(TColor color, int delta) {
    THls hls = ToHls(color);
    // Capped at 240, where q and p both become 1 and every colour turns white.
    hls.L = std::min<double>(kHlsMax, hls.L + delta);
    return FromHls(hls);
}

bool IsReadable(TColor font, TColor background) {
    return !(IsDarkColor(font) && IsDarkColor(background)) &&
           !(IsVeryLightColor(font) && IsVeryLightColor(background));
}

TFormPalette MakeFormPalette(TColor formColor, TColor activeCaption) {
    TFormPalette palette;
    // kNoColor asks for the active-caption colour made lighter; RGB(0, 0, 128) has L of about 60
    // and becomes about 140.
    palette.Main = formColor != kNoColor ? formColor : RaiseLightness(activeCaption, 80);
    const bool dark = IsDarkColor(palette.Main);
    palette.Header = ShiftColor(palette.Main, -24);
    // Lines move away from the main colour, lighter on a dark one and darker otherwise; ShiftColor
    // clamps each component at 0 and 255.
    palette.Line = ShiftColor(palette.Main, dark ? 64 : -64);
    // On a light main colour the highlight reuses the header colour.
    palette.Highlight = dark ? ShiftColor(palette.Main, 24) : palette.Header;
    return palette;
}

} // namespace orv
