/*
 * Computes a dialog's new top-left corner from its size, a reference rectangle and a work area.
 */
#include "platform/windows/CentreWindow.h"

namespace orv {

TPoint CentredPosition(const TRect& window, const std::optional<TRect>& reference,
                       const TRect& workArea, bool largeWindowRule) {
    // No reference means an empty rectangle at the origin; under the rule, its zero width yields
    // to the work area whenever the dialog has any width.
    TRect over = reference.value_or(TRect{});
    if (largeWindowRule &&
        (over.Width() * 3 < window.Width() || over.Height() * 3 < window.Height())) {
        over = workArea;
    }
    // A 200x100 dialog over {100,100,500,400} gets (200,200).
    TPoint corner{(over.Left + over.Right - window.Width()) / 2,
                  (over.Top + over.Bottom - window.Height()) / 2};
    corner.X = corner.X < 0 ? 0 : corner.X;
    corner.Y = corner.Y < 0 ? 0 : corner.Y;
    if (corner.X + window.Width() > workArea.Right) {
        corner.X = workArea.Right - window.Width();
    }
    if (corner.Y + window.Height() > workArea.Bottom) {
        corner.Y = workArea.Bottom - window.Height();
    }
    return corner;
}

} // namespace orv
