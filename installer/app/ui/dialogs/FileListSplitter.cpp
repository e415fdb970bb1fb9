/*
 * Builds a horizontal splitter whose custom handles call the owner's OnToggle for a left click
 * that moved less than three pixels. The handles also draw a triangle pointing toward where the
 * second pane will go.
 */
#include "installer/app/ui/dialogs/FileListSplitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace orv {

TFileListSplitter::TFileListSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
    // The wide handle leaves room for the arrow drawn on it.
    setHandleWidth(9);
}

QSplitterHandle* TFileListSplitter::createHandle() {
    return new TFileListSplitterHandle(orientation(), this);
}

TFileListSplitterHandle::TFileListSplitterHandle(Qt::Orientation orientation,
                                                 TFileListSplitter* splitter)
    : QSplitterHandle(orientation, splitter), Owner(splitter) {}

void TFileListSplitterHandle::mousePressEvent(QMouseEvent* event) {
    // The global position is stored because the handle itself moves during a drag, which would
    // shift local coordinates.
    PressedAt = event->globalPosition().toPoint();
    QSplitterHandle::mousePressEvent(event);
}

void TFileListSplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
    QSplitterHandle::mouseReleaseEvent(event);
    // A click, not a drag.
    if (event->button() == Qt::LeftButton &&
        (event->globalPosition().toPoint() - PressedAt).manhattanLength() < 3 && Owner->OnToggle)
        Owner->OnToggle();
}

void TFileListSplitterHandle::paintEvent(QPaintEvent* event) {
    QSplitterHandle::paintEvent(event);
    // An arrow in the middle pointing where the pane goes when clicked.
    const bool open = Owner->sizes().value(1) > 0;
    const int x = width() / 2;
    const int y = height() / 2;
    // With d = 3 the tip sits at x+3 and points right; with -3 it points left.
    const int d = open ? 3 : -3;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::WindowText));
    painter.drawPolygon(QPolygon({QPoint(x - d, y - 6), QPoint(x + d, y), QPoint(x - d, y + 6)}));
}

} // namespace orv
