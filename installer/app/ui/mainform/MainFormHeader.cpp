/*
 * Draws the main window's header and keeps its title readable. The stored picture is scaled over
 * the whole widget, and a lightened window colour is multiplied over it. Two labels hold the same
 * title text: the shadow and, on top of it, the title. SetTitle and every resize run FitTitle,
 * which picks a font and then places the labels and the portal link. A left press on the header
 * starts a system move of the whole window. An event filter on the portal label turns its left
 * presses into OnPortalClicked.
 */
#include "installer/app/ui/mainform/MainFormHeader.h"

#include "foundation/ui/FormStyleController.h"
#include "installer/app/ui/mainform/HeaderPictures.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace orv {

namespace {

constexpr int kTitleLeft = 14;
constexpr int kTitleTop = 14;
// The logo and its link take the right end of the header.
constexpr int kLogoWidth = 110;
constexpr int kTitlePointSize = 15;
constexpr int kWrappedPointSize = 11;

// The labels ignore the mouse, so a press on the title reaches the header and still moves the
// window.
QLabel* TitleLabel(QWidget* parent, const char* name, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    label->setProperty("Tag", kTagKeepColors);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFont TitleFont(int pointSize) {
    QFont font;
    font.setPointSize(pointSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

// The members are built in declaration order: Shadow, then Title, then Portal. Later siblings
// stack above earlier ones, so the title covers its shadow and the link lies on top.
TMainFormHeader::TMainFormHeader(QWidget* parent)
    : QWidget(parent), Shadow(TitleLabel(this, "lblTitle2", QColor(192, 192, 192))),
      Title(TitleLabel(this, "lblTitle", QColor(80, 40, 10))), Portal(new QLabel(this)) {
    setObjectName("imgHeader");
    setFixedHeight(kHeaderPictureHeight);
    Portal->setObjectName("lblPortal");
    Portal->setCursor(Qt::PointingHandCursor);
    Portal->installEventFilter(this);
}

void TMainFormHeader::SetPicture(const QPixmap& picture) {
    Picture = picture;
    update();
}

void TMainFormHeader::SetPortalLinkVisible(bool visible) {
    Portal->setVisible(visible);
}

void TMainFormHeader::SetTitle(const QString& title) {
    Title->setText(title);
    Shadow->setText(title);
    FitTitle();
}

void TMainFormHeader::FitTitle() {
    // The room is the width left between the title's left margin and the logo. For example, a
    // width of 600 gives 600 - 14 - 110 = 476 pixels.
    const int room = width() - kTitleLeft - kLogoWidth;
    QFont font = TitleFont(kTitlePointSize);
    bool wrap = false;
    const auto fits = [&](const QFont& candidate) {
        return QFontMetrics(candidate).horizontalAdvance(Title->text()) <= room;
    };
    if (!fits(font)) {
        // The characters are made narrower, from 8 pixels down to 5 on
        // average, before the title breaks into lines.
        const int average = std::max(1, QFontMetrics(font).averageCharWidth());
        bool fitted = false;
        for (int charWidth = 8; charWidth >= 5 && !fitted; --charWidth) {
            // The stretch is scaled so that the average character takes charWidth pixels, and the
            // clamp never widens the font. For example, an average of 10 gives stretches of 80,
            // 70, 60 and 50. An average of 7 gives 100, 100, 85 and 71.
            font.setStretch(std::clamp(100 * charWidth / average, 1, 100));
            fitted = fits(font);
        }
        if (!fitted) {
            // This builds a new font, so the smaller wrapped title also drops any stretch set by
            // the loop.
            font = TitleFont(kWrappedPointSize);
            wrap = true;
        }
    }
    for (QLabel* label : {Title, Shadow}) {
        label->setFont(font);
        label->setWordWrap(wrap);
    }
    PlaceLabels();
}

void TMainFormHeader::PlaceLabels() {
    // The width is clamped at zero, so a header narrower than its margins gets empty labels rather
    // than a negative width.
    const int room = std::max(0, width() - kTitleLeft - kLogoWidth);
    const int height = kHeaderPictureHeight - 2 * kTitleTop;
    Title->setGeometry(kTitleLeft, kTitleTop, room, height);
    Shadow->setGeometry(kTitleLeft + 2, kTitleTop + 2, room, height);
    // The link sits 10 pixels inside each side of the logo area. For example, a width of 600
    // places it at x 500 with a width of 90.
    Portal->setGeometry(width() - kLogoWidth + 10, 4, kLogoWidth - 20, kHeaderPictureHeight - 24);
}

void TMainFormHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), Picture);
    // Multiply mode tints the picture with the window colour. The colour is first made 15%
    // lighter, which keeps the picture from going too dark.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(rect(), palette().color(QPalette::Window).lighter(115));
}

void TMainFormHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitTitle();
}

void TMainFormHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    QWidget::mousePressEvent(event);
}

bool TMainFormHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Portal && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (OnPortalClicked)
            OnPortalClicked();
        // Consuming the press keeps the label from handling it as well. Any other event, or any
        // other button, falls through to the base filter.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orv
