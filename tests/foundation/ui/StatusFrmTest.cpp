/*
 * Checks the status window: its title and text, and a stop button that shows only when a stop
 * handler is given and asks for confirmation before calling it. The fixture replaces the message
 * box presenter with one that records each question and returns Answer, and clears it in the
 * destructor. The second test checks that the frame colour is derived from the window colour of
 * the style controller and that the text takes its font colour.
 */
#include "foundation/ui/StatusFrm.h"

#include "foundation/processes/WinTools.h"
#include "foundation/style/FormStyle.h"
#include "foundation/ui/FormStyleController.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace orv {
namespace {

class StatusFrmTest : public ::testing::Test {
protected:
    StatusFrmTest() {
        // Captures this, so the presenter has to be cleared before the fixture is destroyed, which
        // the destructor does.
        MessageBoxServices().Present = [this](const TMessageBoxRequest& request) {
            Questions.push_back(request.Text);
            return Answer;
        };
    }
    ~StatusFrmTest() override { MessageBoxServices().Present = {}; }

    std::vector<std::string> Questions;
    int Answer = 7; // no
};

TEST_F(StatusFrmTest, TheStopButtonAsksBeforeItCallsTheHandler) {
    QWidget over;
    TStatusFrm status(&over);
    int stops = 0;
    status.ShowStatus(
        "Отправка письма...", [&stops] { ++stops; }, "Письмо");
    EXPECT_TRUE(status.isVisible());
    EXPECT_EQ(status.windowTitle(), QString::fromUtf8("Письмо"));
    EXPECT_EQ(status.findChild<QLabel*>("lblStatus")->text(),
              QString::fromUtf8("Отправка письма..."));
    auto* stop = status.findChild<QPushButton*>("StopBtn");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->isHidden());

    stop->click();
    EXPECT_EQ(Questions, std::vector<std::string>{"Вы действительно хотите прервать ?"});
    EXPECT_EQ(stops, 0);
    EXPECT_FALSE(status.StopRequested());
    // 6 is the answer that lets the stop go ahead, unlike the 7 of the first click.
    Answer = 6;
    stop->click();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(status.StopRequested());

    // A new status without a handler has no stop button and no stop noted.
    status.ShowStatus("Готово");
    EXPECT_TRUE(stop->isHidden());
    EXPECT_FALSE(status.StopRequested());
}

TEST_F(StatusFrmTest, TheFrameIsAShadeOfTheWindowColourAndTheTextItsFontColour) {
    QWidget over;
    TFormStyleController style(&over, {});
    style.SetActive(true);
    style.SetFormColor(RgbColor(30, 40, 50)); // dark: the frame is lighter
    style.SetFontColor(RgbColor(255, 255, 0));
    TStatusFrm status(&over);
    status.ShowStatus("x");
    auto frameColour = [&status] {
        return TColorOf(
            status.findChild<QWidget*>("pnlStatus")->palette().color(QPalette::WindowText));
    };
    // For the dark colour 30,40,50 each channel rises by 64, giving 94,104,114.
    EXPECT_EQ(frameColour(), RgbColor(94, 104, 114));
    EXPECT_EQ(TColorOf(status.palette().color(QPalette::Window)), RgbColor(30, 40, 50));
    EXPECT_EQ(
        TColorOf(status.findChild<QLabel*>("lblStatus")->palette().color(QPalette::WindowText)),
        RgbColor(255, 255, 0));

    style.SetFormColor(RgbColor(200, 220, 240)); // light: darker
    status.ShowStatus("y");
    // For the light colour 200,220,240 each channel falls by 64, giving 136,156,176.
    EXPECT_EQ(frameColour(), RgbColor(136, 156, 176));
}

} // namespace
} // namespace orv
