#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The program's small borderless status window: one text and, when a cancel
// routine is given, a stop button that calls it.
namespace orv {

class TStatusFrm : public QWidget {
public:
    explicit TStatusFrm(QWidget* over);

    // Shows the window centred over the active window (or the screen).
    void ShowStatus(const QString& text, std::function<void()> cancel = {});

private:
    QLabel* Text;
    QPushButton* Stop;
    std::function<void()> Cancel;
};

} // namespace orv
