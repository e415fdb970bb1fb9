/*
 * Paints the main window's header pictures in code rather than loading them from files.
 * HeaderPictureResource maps each of the two known resource names to a motto and has DrawHeader
 * paint a fresh pixmap of the fixed header size with that motto. Any other name gives a null
 * pixmap. No picture is cached: every call paints again.
 */
#include "installer/app/ui/mainform/HeaderPictures.h"

#include "installer/app/mainform/HeaderPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace orv {

namespace {

// A warm gradient, a band of light waves, the round emblem with the letters
// on the right and a line of the picture's language under it.
QPixmap DrawHeader(const QString& motto) {
    QPixmap picture(kHeaderPictureWidth, kHeaderPictureHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The diagonal gradient runs from the top-left corner (darkest) to the bottom-right corner
    // (lightest), and fillRect covers every pixel, so nothing of the uninitialised pixmap shows.
    QLinearGradient sky(0, 0, kHeaderPictureWidth, kHeaderPictureHeight);
    sky.setColorAt(0.0, QColor(150, 112, 64));
    sky.setColorAt(0.55, QColor(214, 184, 128));
    sky.setColorAt(1.0, QColor(246, 232, 200));
    painter.fillRect(picture.rect(), sky);

    // Four waves with baselines at 62, 73, 84 and 95 px; the pen's alpha falls by 12 per wave (70,
    // 58, 46, 34), so each lower wave is fainter.
    for (int wave = 0; wave < 4; ++wave) {
        QPainterPath path;
        const double base = 62 + wave * 11;
        path.moveTo(0, base);
        for (int x = 0; x <= kHeaderPictureWidth; x += 8)
            path.lineTo(x, base + 7 * std::sin((x + wave * 40) / 70.0));
        painter.setPen(QPen(QColor(255, 250, 235, 70 - wave * 12), 2));
        painter.drawPath(path);
    }

    // The emblem centre is 60 px in from the right edge and 44 px down; the 34 px circle sits
    // inside the 38 px glow, so its rim is almost the glow's darker outer colour.
    const QPointF centre(kHeaderPictureWidth - 60, 44);
    QRadialGradient glow(centre, 38);
    glow.setColorAt(0, QColor(255, 246, 220));
    glow.setColorAt(1, QColor(180, 120, 50));
    painter.setBrush(glow);
    painter.setPen(QPen(QColor(110, 70, 30), 2));
    painter.drawEllipse(centre, 34, 34);
    QFont letters(QStringLiteral("Sans Serif"));
    letters.setPixelSize(22);
    letters.setBold(true);
    painter.setFont(letters);
    painter.setPen(QColor(110, 50, 20));
    // The 68 x 68 square bounds the circle exactly, so AlignCenter puts the letters in the
    // emblem's middle.
    painter.drawText(QRectF(centre.x() - 34, centre.y() - 34, 68, 68), Qt::AlignCenter,
                     QString::fromUtf8("ОРВ"));

    QFont small(QStringLiteral("Sans Serif"));
    small.setPixelSize(11);
    small.setItalic(true);
    painter.setFont(small);
    painter.setPen(QColor(90, 60, 30));
    // The motto goes in a 16 px band starting 20 px above the bottom edge, right-aligned 12 px in
    // from the right edge.
    painter.drawText(QRectF(0, kHeaderPictureHeight - 20, kHeaderPictureWidth - 12, 16),
                     Qt::AlignRight | Qt::AlignVCenter, motto);
    return picture;
}

} // namespace

QPixmap HeaderPictureResource(std::string_view name) {
    if (name == kHeaderRussian)
        return DrawHeader(QString::fromUtf8("Установка и обслуживание программ"));
    if (name == kHeaderEnglish)
        return DrawHeader(QStringLiteral("Software setup and maintenance"));
    return {};
}

} // namespace orv
