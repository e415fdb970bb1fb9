/*
 * Replaces the application's tool tips with a balloon window. An event filter on the application
 * catches each tool-tip event of a widget that has a tool tip. It parses the tip into title, icon
 * and text and has one lazily created balloon window show it, with the tie at the mouse. The
 * window lays out icon, bold title and wrapped text, sizes itself, and places itself so the tie
 * comes from the hovered quadrant, flipping sides when it would leave the screen vertically. It
 * then masks itself to body, tie and shadow; leaving, clicks, key presses and deactivation hide
 * it.
 */
#include "foundation/ui/BallonHint.h"

#include "foundation/style/BallonShape.h"
#include "foundation/ui/FormStyleController.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace orv {

namespace {

// The text is broken in steps of this width per 30 characters.
constexpr int kWidthUnit = 60;
// Room around the title and the text inside the body.
constexpr int kPadding = 10;
// Space between the icon and the title, and between the title row and the text.
constexpr int kTitleGap = 4;
// The title is cut to this many UTF-16 characters by QString::left.
constexpr int kTitleLength = 99;

// Any value other than Warning and Error falls to the information icon.
QStyle::StandardPixmap IconPixmap(TBallonIcon icon) {
    switch (icon) {
    case TBallonIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TBallonIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

// The same quadrant on the other side of the point's line.
int FlippedQuadrant(int quadrant) {
    // 1 becomes 4 and 2 becomes 3, and back again, so flipping twice gives the quadrant back.
    return 5 - quadrant;
}

} // namespace

// Starts at a pixel size equal to the cell height and shrinks one pixel at a time until the
// metrics' height fits, never below 1. For example, a cellHeight of 16 whose size 16 measures 19
// high tries 15, 14 and so on until the height is 16 or less.
QFont CellHeightFont(const QString& family, int cellHeight) {
    QFont font(family);
    int size = cellHeight;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > cellHeight)
        font.setPixelSize(--size);
    return font;
}

// A parentless, frameless tool-tip window whose look is copied and fixed for its whole life; the
// look's Windows colours become the palette's window and text colours.
TBallonWindow::TBallonWindow(const TBallonLook& look)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), Look(look), Icon(new QLabel(this)),
      Title(new QLabel(this)), Text(new QLabel(this)) {
    setObjectName("BallonHint");
    QFont font = Look.Font;
    font.setStyleStrategy(Look.AntiAlias ? QFont::PreferAntialias : QFont::NoAntialias);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColorOf(Look.Color));
    colours.setColor(QPalette::WindowText, QColorOf(Look.FontColor));
    setPalette(colours);
    QFont bold = font;
    bold.setBold(true);
    Title->setFont(bold);
    Text->setWordWrap(true);
    Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Any icon but None brings an icon and title row. The text breaks at the wider of the title row
// and the share computed from the room around the point on that point's screen. The size is the
// content plus padding, but never smaller than the look's minimum balloon. The labels are laid out
// inside BodyRect, so they must follow placement.
void TBallonWindow::ShowHint(const TBallonHintText& hint, const QPoint& at, int quadrant) {
    Shown = hint;
    const bool titled = hint.Icon != TBallonIcon::None;
    Icon->setVisible(titled);
    Title->setVisible(titled);
    const QString text = QString::fromUtf8(hint.Text);
    Text->setText(text);
    // A point off every screen falls back to the primary screen.
    const QScreen* screen = QGuiApplication::screenAt(at);
    const QRect area = (screen != nullptr ? screen : QGuiApplication::primaryScreen())->geometry();

    QSize title;
    if (titled) {
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
        Icon->setPixmap(style()->standardIcon(IconPixmap(hint.Icon)).pixmap(side, side));
        Title->setText(QString::fromUtf8(hint.Title).left(kTitleLength));
        Title->adjustSize();
        title = QSize(side + kTitleGap + Title->width(), std::max(side, Title->height()));
    }
    // A title wider than the text's share keeps the text from breaking early.
    const int breakWidth = std::max(
        title.width(), BallonTextWidth(static_cast<std::size_t>(text.size()), kWidthUnit,
                                       at.x() - area.left(), area.right() - at.x(), area.width()));
    // Wrapped at breakWidth within the screen's height; the resulting width may be narrower than
    // breakWidth.
    const QSize body =
        QFontMetrics(Text->font())
            .boundingRect(QRect(0, 0, breakWidth, area.height()), Qt::TextWordWrap, text)
            .size();
    // The gap appears only when both a title row and some text are present.
    const int gap = titled && !text.isEmpty() ? kTitleGap : 0;
    const QSize content(std::max(title.width(), body.width()),
                        title.height() + gap + body.height());
    // Example: content 120×30 with padding 10 gives 140×50, which passes the default minimum of
    // 85×45.
    const QSize outer(std::max(content.width() + 2 * kPadding, Look.BallonWidth),
                      std::max(content.height() + 2 * kPadding, Look.BallonHeight));
    // The flipped placement is kept even when it does not fit either.
    if (!Place(at, quadrant, outer, area))
        Place(at, FlippedQuadrant(quadrant), outer, area);

    // BodyRect was set by Place just above, so the labels follow the chosen side of the tie.
    const QPoint origin = BodyRect.topLeft() + QPoint(kPadding, kPadding);
    if (titled) {
        Icon->setGeometry(QRect(origin, Icon->pixmap().deviceIndependentSize().toSize()));
        Title->move(origin.x() + Icon->width() + kTitleGap,
                    origin.y() + (title.height() - Title->height()) / 2);
    }
    Text->setGeometry(QRect(origin + QPoint(0, title.height() + gap), body));

    QPainterPath shape;
    shape.addRoundedRect(BodyRect, Look.RoundWidth / 2.0, Look.RoundHeight / 2.0);
    shape.addPolygon(Tie());
    const QRegion outline(shape.simplified().toFillPolygon().toPolygon());
    QRegion region = outline;
    // Adds copies of the outline shifted one pixel per step, each axis stopping at its shadow
    // size. With ShadowWidth 5 and ShadowHeight 3, the offsets are (1,1), (2,2), (3,3), (4,3),
    // (5,3), so the mask covers the painted shadow.
    for (int step = 1; step <= std::max(Look.ShadowWidth, Look.ShadowHeight); ++step)
        region +=
            outline.translated(std::min(step, Look.ShadowWidth), std::min(step, Look.ShadowHeight));
    setMask(region);
    show();
    update();
}

// Sets ShownQuadrant, BodyRect and TiePoint for Tie and paintEvent. Example: a 140×50 body,
// RoundWidth 30 and TieWidth 20 with the tie on the right give baseLeft 105 and tip x 125. At the
// top, the tip is at y 0 and the body starts at 20; at the bottom, the tip is at y 69. The window
// is 145×75 with a shadow of 5.
bool TBallonWindow::Place(const QPoint& at, int quadrant, const QSize& body, const QRect& screen) {
    ShownQuadrant = quadrant;
    const bool right = BallonTieRight(quadrant);
    const bool top = BallonTieTop(quadrant);
    BodyRect = QRect(QPoint(0, top ? Look.TieHeight : 0), body);
    const int corner = Look.RoundWidth / 2;
    // The clamp keeps the whole tie base within the body's width, even on a body narrower than a
    // corner plus the tie.
    const int baseLeft = std::clamp(right ? body.width() - corner - Look.TieWidth : corner, 0,
                                    std::max(0, body.width() - Look.TieWidth));
    TiePoint = QPoint(right ? baseLeft + Look.TieWidth : baseLeft,
                      top ? 0 : body.height() + Look.TieHeight - 1);
    const QSize size(body.width() + Look.ShadowWidth,
                     body.height() + Look.TieHeight + Look.ShadowHeight);
    // The tip lands exactly on `at`. Only x is clamped into the screen; y is left for the caller
    // to judge by the return value.
    QPoint origin = at - TiePoint;
    origin.setX(std::clamp(origin.x(), screen.left(),
                           std::max(screen.left(), screen.right() + 1 - size.width())));
    setGeometry(QRect(origin, size));
    return origin.y() >= screen.top() && origin.y() + size.height() <= screen.bottom() + 1;
}

// A right triangle: one edge runs vertically from the tip to the base line, and the base runs
// TieWidth toward the body's middle. It reads the state of the last Place.
QPolygon TBallonWindow::Tie() const {
    const bool right = BallonTieRight(ShownQuadrant);
    // The base reaches into the body, so that the two join without a seam.
    const int baseY = BallonTieTop(ShownQuadrant) ? BodyRect.top() + 2 : BodyRect.bottom() - 1;
    const int far = right ? TiePoint.x() - Look.TieWidth : TiePoint.x() + Look.TieWidth;
    return QPolygon({TiePoint, QPoint(TiePoint.x(), baseY), QPoint(far, baseY)});
}

// The body rectangle is inset half a pixel so that the one-pixel outline falls on pixel centres.
void TBallonWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, Look.AntiAlias);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(BodyRect).adjusted(0.5, 0.5, -0.5, -0.5), Look.RoundWidth / 2.0,
                         Look.RoundHeight / 2.0);
    shape.addPolygon(QPolygonF(Tie()));
    shape = shape.simplified();
    const QColor colour = QColorOf(Look.Color);
    // The shadow is filled first, so the body covers all of it but the offset part.
    painter.fillPath(shape.translated(Look.ShadowWidth, Look.ShadowHeight), colour.darker(250));
    painter.fillPath(shape, colour);
    painter.setPen(QPen(colour.darker(180), 1));
    painter.drawPath(shape);
}

TBallonHint::TBallonHint(QObject* parent) : QObject(parent) {}

// The window has no parent, so the hint must delete it. The QPointer is null if the window is
// already gone.
TBallonHint::~TBallonHint() {
    SetActive(false);
    delete Balloon.data();
}

// Does nothing without an application object, so IsActive then stays false.
void TBallonHint::SetActive(bool active) {
    if (active == IsActive || qApp == nullptr)
        return;
    IsActive = active;
    if (IsActive)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void TBallonHint::SetLook(const TBallonLook& look) {
    CurrentLook = look;
    // The QPointer nulls itself, and the next tool-tip event builds a window with the new look.
    delete Balloon.data();
}

// Tool-tip events of widgets with a tool tip are consumed so Qt shows no tip of its own;
// everything else passes on. Any leave, press, key or deactivation event outside the balloon hides
// it.
bool TBallonHint::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->toolTip().isEmpty())
            return false;
        if (!Balloon)
            Balloon = new TBallonWindow(CurrentLook);
        const auto* help = static_cast<QHelpEvent*>(event);
        Balloon->ShowHint(
            ParseBallonHint(widget->toolTip().toStdString()), help->globalPos(),
            BallonQuadrant(help->pos().x(), help->pos().y(), widget->width(), widget->height()));
        return true;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::WindowDeactivate:
        if (Balloon && Balloon->isVisible() && watched != Balloon.data())
            Balloon->hide();
        return false;
    default:
        return false;
    }
}

} // namespace orv
