/*
 * Reads and writes a window's bounds and its splitters' states in one ini section, and fits
 * restored bounds to a monitor. Each read returns nothing instead of defaults when the section was
 * stored at another density or holds a missing, non-positive or far-off value. The caller can
 * therefore tell stored bounds from absent ones.
 */
#include "installer/app/dialogs/FormBounds.h"

#include "foundation/settings/CustomIniFile.h"

#include <algorithm>
#include <string>

namespace orv {

namespace {

// 2^20 is 1048576. With every coordinate and size inside that, Left plus Width is at most 2^21,
// well inside int.
constexpr int kFarOff = 1 << 20;

// A missing key reads 0. A section that was never written therefore fails for any nonzero density.
bool SameDensity(const TCustomIniFile& ini, std::string_view section, int pixelsPerInch) {
    return ini.ReadInteger(section, "PixelsPerInch", 0) == pixelsPerInch;
}

// Touching edges count as inside, so a rect equal to the area passes.
bool Inside(const TRect& rect, const TRect& area) {
    return rect.Left >= area.Left && rect.Top >= area.Top && rect.Right <= area.Right &&
           rect.Bottom <= area.Bottom;
}

} // namespace

std::optional<TFormBounds> ReadFormBounds(const TCustomIniFile& ini, std::string_view section,
                                          int pixelsPerInch) {
    if (!SameDensity(ini, section, pixelsPerInch))
        return std::nullopt;
    TFormBounds bounds;
    const int width = ini.ReadInteger(section, "Width", 0);
    // The -1 marker skips Left, Top and Height entirely, and Rect keeps its default value.
    if (width == -1) {
        bounds.Maximised = true;
        bounds.Monitor = ini.ReadInteger(section, "Monitor", 0);
        return bounds;
    }
    const int height = ini.ReadInteger(section, "Height", 0);
    // A missing Width or Height reads 0 and is refused, as is any negative size other than the -1
    // marker.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    bounds.Rect.Left = ini.ReadInteger(section, "Left", 0);
    bounds.Rect.Top = ini.ReadInteger(section, "Top", 0);
    // Far-off positions are moved onto the monitor later; the sums must not overflow.
    if (bounds.Rect.Left > kFarOff || bounds.Rect.Left < -kFarOff || bounds.Rect.Top > kFarOff ||
        bounds.Rect.Top < -kFarOff || width > kFarOff || height > kFarOff)
        return std::nullopt;
    // Left 100 with Width 800 gives Right 900.
    bounds.Rect.Right = bounds.Rect.Left + width;
    bounds.Rect.Bottom = bounds.Rect.Top + height;
    return bounds;
}

void WriteFormBounds(TCustomIniFile& ini, std::string_view section, const TFormBounds& bounds,
                     int pixelsPerInch) {
    // The density is written on both paths so that the next read accepts the section. A maximised
    // write leaves older Left, Top and Height keys as they were; the read ignores them once it
    // sees Width -1.
    ini.WriteInteger(section, "PixelsPerInch", pixelsPerInch);
    if (bounds.Maximised) {
        ini.WriteInteger(section, "Width", -1);
        ini.WriteInteger(section, "Monitor", bounds.Monitor);
        return;
    }
    ini.WriteInteger(section, "Left", bounds.Rect.Left);
    ini.WriteInteger(section, "Top", bounds.Rect.Top);
    ini.WriteInteger(section, "Width", bounds.Rect.Width());
    ini.WriteInteger(section, "Height", bounds.Rect.Height());
}

TRect PlaceFormBounds(TRect stored, const TRect& monitor, const std::optional<TRect>& owner) {
    // The rect is shrunk before it is tested. A 2000-wide rect on a 1920-wide monitor keeps its
    // Left and gets width 1920; only then is it checked for lying wholly inside.
    stored.Right = stored.Left + std::min(stored.Width(), monitor.Width());
    stored.Bottom = stored.Top + std::min(stored.Height(), monitor.Height());
    if (Inside(stored, monitor))
        return stored;
    // Only the corner moves; the shrunk size is kept.
    const TPoint corner = CentredPosition(stored, owner, monitor, false);
    return {corner.X, corner.Y, corner.X + stored.Width(), corner.Y + stored.Height()};
}

std::optional<TSplitterState> ReadSplitterState(const TCustomIniFile& ini, std::string_view section,
                                                std::string_view splitter, int pixelsPerInch) {
    const std::string name(splitter);
    // A missing Position reads -1 and counts as nothing stored. WriteSplitterState stores no
    // density itself, so it needs WriteFormBounds on the same section.
    if (!SameDensity(ini, section, pixelsPerInch) ||
        ini.ReadInteger(section, name + "Position", -1) < 0)
        return std::nullopt;
    // Open defaults to true when only Position was written.
    return TSplitterState{ini.ReadBool(section, name + "Open", true),
                          ini.ReadInteger(section, name + "Position", 0)};
}

void WriteSplitterState(TCustomIniFile& ini, std::string_view section, std::string_view splitter,
                        const TSplitterState& state) {
    const std::string name(splitter);
    // The splitter "Tree" gives the keys "TreeOpen" and "TreePosition".
    ini.WriteBool(section, name + "Open", state.Open);
    ini.WriteInteger(section, name + "Position", state.Position);
}

} // namespace orv
