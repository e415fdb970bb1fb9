#include "installer/app/dialogs/FormBounds.h"

#include "foundation/settings/CustomIniFile.h"

#include <algorithm>
#include <string>

namespace orv {

namespace {

bool SameDensity(const TCustomIniFile& ini, std::string_view section, int pixelsPerInch) {
    return ini.ReadInteger(section, "PixelsPerInch", 0) == pixelsPerInch;
}

bool Inside(const TBoundsRect& rect, const TBoundsRect& area) {
    return rect.Left >= area.Left && rect.Top >= area.Top &&
           rect.Left + rect.Width <= area.Left + area.Width &&
           rect.Top + rect.Height <= area.Top + area.Height;
}

} // namespace

std::optional<TFormBounds> ReadFormBounds(const TCustomIniFile& ini, std::string_view section,
                                          int pixelsPerInch) {
    if (!SameDensity(ini, section, pixelsPerInch))
        return std::nullopt;
    TFormBounds bounds;
    bounds.Rect.Width = ini.ReadInteger(section, "Width", 0);
    if (bounds.Rect.Width == -1) {
        bounds.Maximised = true;
        bounds.Monitor = ini.ReadInteger(section, "Monitor", 0);
        return bounds;
    }
    bounds.Rect.Left = ini.ReadInteger(section, "Left", 0);
    bounds.Rect.Top = ini.ReadInteger(section, "Top", 0);
    bounds.Rect.Height = ini.ReadInteger(section, "Height", 0);
    if (bounds.Rect.Width <= 0 || bounds.Rect.Height <= 0)
        return std::nullopt;
    return bounds;
}

void WriteFormBounds(TCustomIniFile& ini, std::string_view section, const TFormBounds& bounds,
                     int pixelsPerInch) {
    ini.WriteInteger(section, "PixelsPerInch", pixelsPerInch);
    if (bounds.Maximised) {
        ini.WriteInteger(section, "Width", -1);
        ini.WriteInteger(section, "Monitor", bounds.Monitor);
        return;
    }
    ini.WriteInteger(section, "Left", bounds.Rect.Left);
    ini.WriteInteger(section, "Top", bounds.Rect.Top);
    ini.WriteInteger(section, "Width", bounds.Rect.Width);
    ini.WriteInteger(section, "Height", bounds.Rect.Height);
}

TBoundsRect PlaceFormBounds(TBoundsRect stored, const TBoundsRect& monitor,
                            const TBoundsRect& owner) {
    stored.Width = std::min(stored.Width, monitor.Width);
    stored.Height = std::min(stored.Height, monitor.Height);
    if (!Inside(stored, monitor)) {
        stored.Left = owner.Left + (owner.Width - stored.Width) / 2;
        stored.Top = owner.Top + (owner.Height - stored.Height) / 2;
    }
    return stored;
}

std::optional<TSplitterState> ReadSplitterState(const TCustomIniFile& ini, std::string_view section,
                                                std::string_view splitter, int pixelsPerInch) {
    const std::string name(splitter);
    if (!SameDensity(ini, section, pixelsPerInch) ||
        ini.ReadInteger(section, name + "Position", -1) < 0)
        return std::nullopt;
    return TSplitterState{ini.ReadBool(section, name + "Open", true),
                          ini.ReadInteger(section, name + "Position", 0)};
}

void WriteSplitterState(TCustomIniFile& ini, std::string_view section, std::string_view splitter,
                        const TSplitterState& state) {
    const std::string name(splitter);
    ini.WriteBool(section, name + "Open", state.Open);
    ini.WriteInteger(section, name + "Position", state.Position);
}

} // namespace orv
