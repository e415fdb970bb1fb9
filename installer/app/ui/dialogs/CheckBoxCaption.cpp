/*
 * Shows a wrapping label tied to a check box; it gives the box its accessible name and toggles the
 * box on a left click released inside the label.
 */
#include "installer/app/ui/dialogs/CheckBoxCaption.h"

#include <QCheckBox>
#include <QMouseEvent>

namespace orv {

TCheckBoxCaption::TCheckBoxCaption(const QString& text, QCheckBox& box, QWidget* parent)
    : QLabel(text, parent), Box(box) {
    setWordWrap(true);
    setBuddy(&box);
    box.setAccessibleName(text);
}

void TCheckBoxCaption::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing the button outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Box.toggle();
    QLabel::mouseReleaseEvent(event);
}

} // namespace orv
