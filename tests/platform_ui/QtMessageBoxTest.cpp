/*
 * Drives ShowQtMessageBox through real modal boxes and checks the button order, title, stay-on-top
 * flag, centring and the identifier returned. AnswerWith has to be called before each Show call:
 * its zero-delay timer fires only inside the box's modal loop, where it reads the box and answers
 * it. The last test checks that TMessageWindowNotifier hands posted window messages to its
 * callback on the GUI thread.
 */
#include "platform/ui/QtMessageBox.h"

#include "platform/ui/MessageWindowNotifier.h"
#include "tests/support/ScratchEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace orv {
namespace {

// Filled by AnswerWith's timer while the box is open, then checked after Show returns.
struct TSeen {
    QStringList Buttons;
    QString Title;
    bool TopMost = false;
    QPoint Position;
    QSize Size;
};

// Once the box is up, notes what it shows and presses the button with `press`.
void AnswerWith(const QString& press, TSeen& seen) {
    // A zero-delay single shot runs once control is back in an event loop, which is the modal loop
    // of the box shown next.
    QTimer::singleShot(0, [press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.Title = box->windowTitle();
        seen.TopMost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.Position = box->pos();
        seen.Size = box->size();
        // Laying the box out first gives the buttons their final positions before they are sorted
        // by screen x.
        box->layout()->activate();
        auto buttons = box->buttons();
        // The buttons are recorded in on-screen order from left to right, not in the order the box
        // keeps them.
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
        });
        for (QAbstractButton* button : buttons) {
            seen.Buttons << button->text();
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == press) {
                button->click();
                return;
            }
        }
        // No button carries that text, for example an empty press, so the box is closed without an
        // answer.
        box->reject();
    });
}

TMessageBoxRequest Question() {
    TMessageBoxRequest request;
    request.Caption = "Подтверждение";
    request.Text = "Продолжить ?";
    request.Icon = EMessageBoxIcon::Question;
    // Each button pairs a result identifier with its label; the "&" marks the accelerator letter.
    request.Buttons = {{id::Yes, "&Да"}, {id::No, "&Нет"}, {id::Cancel, "Отмена"}};
    request.DefaultId = id::Yes;
    request.EscapeId = id::Cancel;
    request.SafestId = id::Cancel;
    return request;
}

TEST(QtMessageBox, ShowsTheButtonsAndReturnsTheirIdentifiers) {
    TSeen seen;
    AnswerWith("&Нет", seen);
    EXPECT_EQ(ShowQtMessageBox(Question()), id::No);
    EXPECT_EQ(seen.Buttons, (QStringList{"&Да", "&Нет", "Отмена"}));
    EXPECT_EQ(seen.Title, "Подтверждение");
    EXPECT_TRUE(seen.TopMost);

    // Closed without an answer: Escape's button, else the safest one.
    AnswerWith("", seen);
    EXPECT_EQ(ShowQtMessageBox(Question()), id::Cancel);
    auto yesNo = Question();
    // This removes Cancel and clears Escape, so closing without an answer has to fall back to
    // SafestId.
    yesNo.Buttons.pop_back();
    yesNo.EscapeId = 0;
    yesNo.SafestId = id::No;
    AnswerWith("", seen);
    EXPECT_EQ(ShowQtMessageBox(yesNo), id::No);
}

TEST(QtMessageBox, CentredBoxSitsInTheMiddleOfTheScreenWithoutOwner) {
    auto request = Question();
    request.Centre = true;
    request.UseOwner = false;
    TSeen seen;
    AnswerWith("&Да", seen);
    EXPECT_EQ(ShowQtMessageBox(request), id::Yes);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A tolerance of 2 pixels covers the rounding from halving odd widths and heights.
    EXPECT_NEAR(seen.Position.x() + seen.Size.width() / 2, screen.center().x(), 2);
    EXPECT_NEAR(seen.Position.y() + seen.Size.height() / 2, screen.center().y(), 2);
}

TEST(MessageWindowNotifier, MessagesArriveOnTheGuiThread) {
    test::TScratchEnvironment scratch;
    int error = 0;
    auto window = TMessageWindow::Register("TMainForm", "Notified", error);
    ASSERT_TRUE(window);
    std::vector<TWindowMessage> received;
    // The notifier takes over the registered window; the callback checks that every delivery runs
    // on the application's main thread.
    TMessageWindowNotifier notifier(std::move(*window), [&](const TWindowMessage& message) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        received.push_back(message);
    });
    ASSERT_TRUE(PostRegisteredMessage(notifier.Handle(), "OrvBarUpdate", 0, 0));
    ASSERT_TRUE(PostWindowMessage(notifier.Handle(), wm::User + 100, 0x1234, 0x8765));
    QElapsedTimer timer;
    timer.start();
    // Events are pumped here because delivery goes through the GUI thread's queue; the loop stops
    // at two messages or after 5 s.
    while (received.size() < 2 && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].Message, RegisterWindowMessage("OrvBarUpdate"));
    EXPECT_EQ(received[1].LParam, 0x8765);
}

} // namespace
} // namespace orv
