#pragma once

#include "foundation/style/BallonHintText.h"
#include "foundation/style/FormStyle.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;

// The balloon hint: replaces the application's tool tips by a balloon with a
// title and an icon, taken from the hint text (title, a character with code
// 1, 2 or 3, text). The balloon is a rounded window with a shadow and a tie
// pointing at the mouse from the side of the hovered control's quadrant.
namespace orv {

struct TBallonLook {
    bool AntiAlias = true;
    // A Windows colour (0x00BBGGRR): $80FFFF is a light yellow.
    TColor Color = 0x80FFFF;
    // The application's font unless set.
    QFont Font;
    TColor FontColor = 0;
    int ShadowWidth = 5;
    int ShadowHeight = 5;
    int TieWidth = 20;
    int TieHeight = 20;
    // The smallest balloon.
    int BallonWidth = 85;
    int BallonHeight = 45;
    // The corners' ellipse.
    int RoundWidth = 30;
    int RoundHeight = 30;
};

// A font of the family whose cells (ascent and descent) are `cellHeight`
// pixels high, as Windows reads a positive font height.
QFont CellHeightFont(const QString& family, int cellHeight);

class TBallonWindow : public QWidget {
public:
    explicit TBallonWindow(const TBallonLook& look);
    // Shows the hint with the tie at `at` (global), coming from the
    // quadrant (1 to 4) of the hovered control the point lies in.
    void ShowHint(const TBallonHintText& hint, const QPoint& at, int quadrant);
    const TBallonHintText& Hint() const { return Shown; }
    // The balloon's body without its tie and shadow, in its own coordinates.
    QRect Body() const { return BodyRect; }
    int Quadrant() const { return ShownQuadrant; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Sizes and places the window for the quadrant; false when it would
    // leave the screen above or below.
    bool Place(const QPoint& at, int quadrant, const QSize& body, const QRect& screen);
    QPolygon Tie() const;

    const TBallonLook Look;
    QLabel* Icon;
    QLabel* Title;
    QLabel* Text;
    TBallonHintText Shown;
    QRect BodyRect;
    QPoint TiePoint;
    int ShownQuadrant = 1;
};

class TBallonHint : public QObject {
public:
    explicit TBallonHint(QObject* parent = nullptr);
    ~TBallonHint() override;

    // Active: every tool tip of the application shows as a balloon.
    void SetActive(bool active);
    bool Active() const { return IsActive; }
    // Takes effect with the next balloon.
    void SetLook(const TBallonLook& look);
    const TBallonLook& Look() const { return CurrentLook; }
    // The balloon last shown (for tests), or nothing.
    TBallonWindow* Window() const { return Balloon.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsActive = false;
    TBallonLook CurrentLook;
    QPointer<TBallonWindow> Balloon;
};

} // namespace orv
