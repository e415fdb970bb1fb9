#pragma once

#include <QLabel>

class QCheckBox;

// The caption of a check box too long for one line: a wrapping label beside
// the box that toggles it when clicked.
namespace orv {

class TCheckBoxCaption : public QLabel {
public:
    TCheckBoxCaption(const QString& text, QCheckBox& box, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QCheckBox& Box;
};

} // namespace orv
