/*
 * Centres a Qt window by passing its size, the reference frame and the screen's work area to
 * CentredPosition, then moving the window to the corner it returns.
 */
#include "platform/ui/CentreWidget.h"

#include "platform/windows/CentreWindow.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace orv {

TRect ToRect(const QRect& rect) {
    // Right and bottom are one past the last pixel, computed as left plus width.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

void CentreWidget(QWidget& window, const QWidget* reference, bool largeWindowRule) {
    // A hidden window has no place on the screen to centre over.
    if (reference != nullptr && !reference->isVisible())
        reference = nullptr;
    QScreen* screen = reference != nullptr ? reference->screen() : QGuiApplication::primaryScreen();
    // Without any screen, the window stays where it is.
    if (screen == nullptr)
        return;
    const std::optional<TRect> over =
        reference != nullptr ? std::optional(ToRect(reference->frameGeometry())) : std::nullopt;
    // The window's rectangle sits at the origin, since only its size matters here.
    const TPoint corner = CentredPosition(ToRect(QRect(QPoint(0, 0), window.frameSize())), over,
                                          ToRect(screen->availableGeometry()), largeWindowRule);
    window.move(corner.X, corner.Y);
}

} // namespace orv
