#pragma once

#include "platform/windows/CentreWindow.h"

#include <optional>
#include <string_view>

// A window's position and size kept in the program settings, in the section
// named after the window: "Left", "Top", "Width", "Height" and
// "PixelsPerInch"; a maximised window stores "Width" -1 and its "Monitor".
// What was stored at other dots per inch is not taken: the sizes would not
// fit the fonts.
namespace orv {

class TCustomIniFile;

struct TFormBounds {
    TRect Rect;
    bool Maximised = false;
    int Monitor = 0;
};

std::optional<TFormBounds> ReadFormBounds(const TCustomIniFile& ini, std::string_view section,
                                          int pixelsPerInch);
void WriteFormBounds(TCustomIniFile& ini, std::string_view section, const TFormBounds& bounds,
                     int pixelsPerInch);

// Where a restored window goes: shrunk to its monitor when larger, and
// centred on its owner when it does not lie wholly on the monitor.
TRect PlaceFormBounds(TRect stored, const TRect& monitor, const std::optional<TRect>& owner);

// A splitter's state, kept beside its window's bounds under the splitter's
// name, on the same terms.
struct TSplitterState {
    bool Open = true;
    int Position = 0;
};

std::optional<TSplitterState> ReadSplitterState(const TCustomIniFile& ini, std::string_view section,
                                                std::string_view splitter, int pixelsPerInch);
void WriteSplitterState(TCustomIniFile& ini, std::string_view section, std::string_view splitter,
                        const TSplitterState& state);

} // namespace orv
