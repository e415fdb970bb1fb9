#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The programs' small borderless status window: one text and, when a stop
// handler is given, the stop button `StopBtn`, which asks before it calls the
// handler. It is dragged by its body and takes the colours of the window it
// is shown over, its frame a shade of that window's colour.
namespace orv {

class TStatusFrm : public QWidget {
public:
    explicit TStatusFrm(QWidget* over);
    // Removed by the thread that showed it; the caller's errno stays as it was.
    ~TStatusFrm() override;

    // Shows the window centred over the active window (or the screen) the
    // first time, and pumps the message queue so that it appears at once.
    void ShowStatus(const QString& text, std::function<void()> stop = {},
                    const QString& caption = {});
    // The user confirmed the stop since the status was last shown.
    bool StopRequested() const { return Stopped; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Stop();
    void FollowWindowColor();

    QWidget* Over;
    QLabel* Text;
    QPushButton* StopButton;
    std::function<void()> OnStop;
    bool Stopped = false;
    QPoint DragOffset;
};

} // namespace orv
