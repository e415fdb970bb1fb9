#include "installer/app/ui/letters/VersionEdit.h"

#include <QKeyEvent>

namespace orv {

bool TVersionEdit::Accepts(QChar ch) {
    return (ch >= u'0' && ch <= u'9') || ch == u'.' || ch.unicode() == 127;
}

void TVersionEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // A key that types something printable must type a version character.
    if (text.size() == 1 && text[0].isPrint() && !Accepts(text[0])) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace orv
