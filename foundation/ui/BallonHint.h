#pragma once

#include "foundation/style/BallonHintText.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;

// The balloon hint: replaces the application's tool tips by a balloon with a
// title and an icon, taken from the hint text (title, a character with code
// 1, 2 or 3, text).
namespace orv {

class TBallonWindow : public QWidget {
public:
    TBallonWindow();
    void ShowHint(const TBallonHintText& hint, const QPoint& at);
    const TBallonHintText& Hint() const { return Shown; }

private:
    QLabel* Icon;
    QLabel* Title;
    QLabel* Text;
    TBallonHintText Shown;
};

class TBallonHint : public QObject {
public:
    explicit TBallonHint(QObject* parent = nullptr);
    ~TBallonHint() override;

    // Active: every tool tip of the application shows as a balloon.
    void SetActive(bool active);
    bool Active() const { return IsActive; }
    // The balloon last shown (for tests), or nothing.
    TBallonWindow* Window() const { return Balloon.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsActive = false;
    QPointer<TBallonWindow> Balloon;
};

} // namespace orv
