/*
 * A frameless, stay-on-top tool window showing a status text and, given a stop action, a stop
 * button. ShowStatus updates text and action, recolours from the window it was created over, and
 * centres and shows the window on first display. It then processes pending events so the text
 * paints during a long operation. The stop button asks for confirmation before it sets Stopped and
 * calls the action. The window is dragged by pressing and moving anywhere on its body.
 */
#include "foundation/ui/StatusFrm.h"

#include "foundation/localisation/DialogConsts.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/style/FormStyle.h"
#include "foundation/ui/FormStyleController.h"
#include "platform/ui/CentreWidget.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cerrno>

namespace orv {

TStatusFrm::TStatusFrm(QWidget* over)
    : QWidget(over, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), Over(over),
      Text(new QLabel(this)),
      StopButton(new QPushButton(
          QString::fromStdString(LangGetMessage("TStatusFrm", 1, "Остановить")), this)) {
    setObjectName("TStatusFrm");
    setAutoFillBackground(true);
    auto* box = new QFrame(this);
    // FollowWindowColor looks the frame up by this name, so renaming it breaks recolouring.
    box->setObjectName("pnlStatus");
    box->setFrameShape(QFrame::Box);
    Text->setObjectName("lblStatus");
    Text->setAlignment(Qt::AlignCenter);
    Text->setWordWrap(true);
    // The body drags the window, the text too.
    Text->setAttribute(Qt::WA_TransparentForMouseEvents);
    StopButton->setObjectName("StopBtn");
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(16, 14, 16, 12);
    inner->addWidget(Text);
    inner->addWidget(StopButton, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    setMinimumWidth(360);
    connect(StopButton, &QPushButton::clicked, this, [this] { Stop(); });
}

TStatusFrm::~TStatusFrm() {
    // The caller may still report the error that ended its operation.
    const int saved = errno;
    hide();
    errno = saved;
}

// Each call resets Stopped and replaces the stop action. An empty caption keeps the previous
// title.
void TStatusFrm::ShowStatus(const QString& text, std::function<void()> stop,
                            const QString& caption) {
    Text->setText(text);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    OnStop = std::move(stop);
    Stopped = false;
    StopButton->setVisible(static_cast<bool>(OnStop));
    FollowWindowColor();
    adjustSize();
    // Centred only when first shown, so a window the user dragged stays where it is on later
    // updates.
    if (!isVisible()) {
        CentreWidget(*this, QApplication::activeWindow());
        show();
        raise();
    }
    // Lets the text and the stop button paint and respond while the caller keeps the event loop
    // busy.
    QApplication::processEvents();
}

void TStatusFrm::Stop() {
    // A declined confirmation leaves Stopped false and the action uncalled.
    if (!AskYesNo(DialogTexts().CancelQuestion))
        return;
    Stopped = true;
    if (OnStop)
        OnStop();
}

void TStatusFrm::FollowWindowColor() {
    // Takes colours from the top-level window of the widget it was created over, else from its own
    // palette.
    const QWidget* owner = Over != nullptr ? Over->window() : nullptr;
    const QPalette& colours = owner != nullptr ? owner->palette() : palette();
    const TColor window = TColorOf(colours.color(QPalette::Window));
    // The frame is a shade of the window colour: lighter on a dark window,
    // darker on a light one. The text keeps the window's font colour, which
    // the colour controller keeps readable.
    const TColor line = ShiftColor(window, ColorBrightness(window) >= 128 ? -64 : 64);
    QPalette own = palette();
    own.setColor(QPalette::Window, QColorOf(window));
    own.setColor(QPalette::WindowText, colours.color(QPalette::WindowText));
    setPalette(own);
    QPalette frame = own;
    frame.setColor(QPalette::WindowText, QColorOf(line));
    findChild<QFrame*>("pnlStatus")->setPalette(frame);
    Text->setPalette(own);
}

void TStatusFrm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        DragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void TStatusFrm::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0)
        move(event->globalPosition().toPoint() - DragOffset);
    QWidget::mouseMoveEvent(event);
}

} // namespace orv
