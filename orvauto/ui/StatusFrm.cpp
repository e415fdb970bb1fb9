/*
 * Builds a borderless, always-on-top tool window holding a boxed, centred, word-wrapped label
 * above a stop button. ShowStatus sets the text and the cancel routine, then shows the window
 * centred over the active window or the primary screen. The stop button does nothing unless the
 * latest ShowStatus supplied a routine.
 */
#include "orvauto/ui/StatusFrm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

TStatusFrm::TStatusFrm(QWidget* over)
    : QWidget(over, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Text(new QLabel(this)), Stop(new QPushButton(QString::fromUtf8("Остановить"), this)) {
    setObjectName("TStatusFrm");
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::Box);
    Text->setObjectName("lblStatus");
    Text->setAlignment(Qt::AlignCenter);
    Text->setWordWrap(true);
    Stop->setObjectName("btnStop");
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(16, 14, 16, 12);
    inner->addWidget(Text);
    inner->addWidget(Stop, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    setMinimumWidth(360);
    // The handler reads Cancel when the click arrives, so it always calls the routine from the
    // most recent ShowStatus call.
    connect(Stop, &QPushButton::clicked, this, [this] {
        if (Cancel)
            Cancel();
    });
}

void TStatusFrm::ShowStatus(const QString& text, std::function<void()> cancel) {
    Text->setText(text);
    Cancel = std::move(cancel);
    // An empty std::function converts to false, so a status shown without a cancel routine has no
    // stop button.
    Stop->setVisible(static_cast<bool>(Cancel));
    // Resizing comes first so that rect() below reflects the new text. For example, a 360x120
    // window has rect().center() at (179,59); over an area centred at (800,450) it moves to
    // (621,391).
    adjustSize();
    const QWidget* active = QApplication::activeWindow();
    const QRect area = active != nullptr && active->isVisible()
                           ? active->frameGeometry()
                           : QApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
    show();
    raise();
}

} // namespace orv
