#pragma once

class QRect;
class QWidget;

// Windows centred by the programs' rule (platform/windows/CentreWindow).
namespace orv {

struct TRect;
TRect ToRect(const QRect& rect);

// Moves `window` to the centre of `reference` (its frame), or of the primary
// screen without a visible one, kept within the screen's work area.
void CentreWidget(QWidget& window, const QWidget* reference, bool largeWindowRule = false);

} // namespace orv
