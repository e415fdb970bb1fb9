#pragma once

#include <optional>

// Where a dialog goes when it is centred over another window, by the rule the
// programs always used.
namespace orv {

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct TPoint {
    int X = 0;
    int Y = 0;
};

// `window` is the dialog's present rectangle, `reference` the rectangle of the
// window to centre over (none: centred over nothing, i.e. an empty rectangle),
// `workArea` that of the monitor holding the reference. With the large-window
// rule a reference less than a third as wide or as high as the dialog is
// replaced by the work area. The result is the new top-left corner: never
// negative, and moved back so that the dialog ends within the work area.
TPoint CentredPosition(const TRect& window, const std::optional<TRect>& reference,
                       const TRect& workArea, bool largeWindowRule);

} // namespace orv
