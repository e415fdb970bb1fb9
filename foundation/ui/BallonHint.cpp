#include "foundation/ui/BallonHint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

namespace {

// The colours the installer's window gives its balloons.
constexpr QRgb kBallonColor = 0xB6FFAA; // 11140790 as 0x00BBGGRR
constexpr QRgb kBallonFont = 0x272727;  // 2565927
constexpr int kMaxBallonWidth = 300;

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

} // namespace

TBallonWindow::TBallonWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), Icon(new QLabel(this)),
      Title(new QLabel(this)), Text(new QLabel(this)) {
    setObjectName("BallonHint");
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(kBallonColor));
    colours.setColor(QPalette::WindowText, QColor::fromRgb(kBallonFont));
    setPalette(colours);
    setAutoFillBackground(true);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);
    Text->setWordWrap(true);
    Text->setMaximumWidth(kMaxBallonWidth);
    auto* head = new QHBoxLayout;
    head->addWidget(Icon);
    head->addWidget(Title, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(head);
    layout->addWidget(Text);
}

void TBallonWindow::ShowHint(const TBallonHintText& hint, const QPoint& at) {
    Shown = hint;
    const bool titled = hint.Icon != TBallonIcon::None;
    Icon->setVisible(titled);
    Title->setVisible(titled);
    if (titled) {
        const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
        Icon->setPixmap(style()->standardIcon(IconPixmap(hint.Icon)).pixmap(size, size));
        Title->setText(QString::fromUtf8(hint.Title).left(99));
    }
    Text->setText(QString::fromUtf8(hint.Text));
    adjustSize();
    move(at + QPoint(12, 16));
    show();
}

TBallonHint::TBallonHint(QObject* parent) : QObject(parent) {}

TBallonHint::~TBallonHint() {
    SetActive(false);
    delete Balloon.data();
}

void TBallonHint::SetActive(bool active) {
    if (active == IsActive || qApp == nullptr)
        return;
    IsActive = active;
    if (IsActive)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TBallonHint::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->toolTip().isEmpty())
            return false;
        if (!Balloon)
            Balloon = new TBallonWindow;
        Balloon->ShowHint(ParseBallonHint(widget->toolTip().toStdString()),
                          static_cast<QHelpEvent*>(event)->globalPos());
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
