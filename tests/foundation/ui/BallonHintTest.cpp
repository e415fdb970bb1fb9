#include "foundation/ui/BallonHint.h"

#include "foundation/style/BallonShape.h"
#include "foundation/ui/FormStyleController.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(BallonShape, QuadrantsAndTheWidthTheTextIsBrokenTo) {
    struct Case {
        int X, Y, Quadrant;
    };
    // A control of 100 x 40.
    for (const Case& c : {Case{90, 5, 1}, Case{90, 35, 2}, Case{10, 35, 3}, Case{10, 5, 4},
                          Case{50, 20, 2}, Case{49, 19, 4}})
        EXPECT_EQ(BallonQuadrant(c.X, c.Y, 100, 40), c.Quadrant) << c.X << "," << c.Y;
    // 60 per started 30 characters, limited by the wider side and half the screen.
    EXPECT_EQ(BallonTextWidth(0, 60, 500, 500, 2000), 60);
    EXPECT_EQ(BallonTextWidth(29, 60, 500, 500, 2000), 60);
    EXPECT_EQ(BallonTextWidth(30, 60, 500, 500, 2000), 120);
    EXPECT_EQ(BallonTextWidth(300, 60, 100, 450, 2000), 450);
    EXPECT_EQ(BallonTextWidth(300, 60, 900, 900, 1000), 500);
    EXPECT_EQ(BallonTextWidth(300, 60, 10, 20, 1000), 60);
    EXPECT_EQ(BallonTextWidth(std::size_t(-1), 60, 900, 900, 1000), 500);
}

// Hovers `widget` at `at` as the application does before a tool tip.
void Hover(QWidget& widget, const QPoint& at) {
    QHelpEvent event(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
}

class BallonHintTest : public ::testing::Test {
protected:
    BallonHintTest() {
        Over.setGeometry(200, 200, 400, 300);
        Button = new QPushButton("OK", &Over);
        Button->setGeometry(100, 100, 120, 40);
        Over.show();
    }

    QWidget Over;
    QPushButton* Button;
};

TEST_F(BallonHintTest, TheTitleAndIconComeFromTheTextAndTheDefaultColourIsLightYellow) {
    TBallonHint hints;
    hints.SetActive(true);
    Button->setToolTip(QString::fromUtf8("Проверка") + QChar(2) + QString::fromUtf8("Текст"));
    Hover(*Button, {100, 5});
    TBallonWindow* balloon = hints.Window();
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->Hint().Title, "Проверка");
    EXPECT_EQ(balloon->Hint().Icon, TBallonIcon::Warning);
    // $80FFFF: red and green full, blue half.
    const QImage picture = balloon->grab().toImage();
    const QRect body = balloon->Body();
    EXPECT_EQ(picture.pixelColor(body.left() + 3, body.center().y()), QColor(255, 255, 128));

    // The text is broken no narrower than a wide title.
    Button->setToolTip(QString::fromUtf8("Установка программы ОРВ Авто - расчет платежей") +
                       QChar(1) + QString::fromUtf8("Установка программы в указанный каталог"));
    Hover(*Button, {100, 5});
    const QLabel* text = balloon->findChildren<QLabel*>().at(2);
    EXPECT_EQ(text->height(), text->fontMetrics().boundingRect(text->text()).height());

    // Without a code 1 to 3 the text stands alone.
    Button->setToolTip("Plain");
    Hover(*Button, {100, 5});
    EXPECT_TRUE(balloon->Hint().Title.empty());
    EXPECT_FALSE(balloon->findChildren<QLabel*>().at(1)->isVisible());
    hints.SetActive(false);
    Button->setToolTip("Plain again");
    Hover(*Button, {100, 5});
    EXPECT_EQ(balloon->Hint().Text, "Plain");
}

TEST_F(BallonHintTest, TheTiePointsAtTheMouseFromTheQuadrantsSide) {
    TBallonHint hints;
    TBallonLook look;
    look.TieHeight = 12;
    hints.SetLook(look);
    hints.SetActive(true);
    Button->setToolTip("A hint of some length to break");
    struct Case {
        QPoint At;
        int Quadrant;
    };
    for (const Case& c :
         {Case{{110, 5}, 1}, Case{{110, 35}, 2}, Case{{5, 35}, 3}, Case{{5, 5}, 4}}) {
        Hover(*Button, c.At);
        TBallonWindow* balloon = hints.Window();
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->Quadrant(), c.Quadrant);
        const QPoint mouse = Button->mapToGlobal(c.At);
        const QRect body = balloon->Body().translated(balloon->pos());
        // Below the point for the upper quadrants, above it for the lower.
        if (c.Quadrant == 1 || c.Quadrant == 4)
            EXPECT_EQ(body.top(), mouse.y() + 12) << c.Quadrant;
        else
            EXPECT_EQ(body.bottom() + 12, mouse.y()) << c.Quadrant;
        // Reaching left of the point on the right side, right of it on the left.
        if (c.Quadrant <= 2)
            EXPECT_LT(body.left(), mouse.x() - 20) << c.Quadrant;
        else
            EXPECT_GT(body.right(), mouse.x() + 20) << c.Quadrant;
        // The tie's tip, just inside it, belongs to the window's shape.
        const QPoint tip =
            mouse - balloon->pos() +
            QPoint(c.Quadrant <= 2 ? -1 : 1, c.Quadrant == 1 || c.Quadrant == 4 ? 3 : -3);
        EXPECT_TRUE(balloon->mask().contains(tip)) << c.Quadrant;
    }
}

TEST(BallonFont, ACellHeightIsTheFontsAscentAndDescent) {
    const QFont font = CellHeightFont("Arial", 13);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_LE(QFontMetrics(font).height(), 13);
    QFont larger = font;
    larger.setPixelSize(font.pixelSize() + 1);
    EXPECT_GT(QFontMetrics(larger).height(), 13);
}

} // namespace
} // namespace orv
