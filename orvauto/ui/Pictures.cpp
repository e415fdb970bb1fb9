/*
 * Loads the pictures and the program icon from Qt resources under ":/orvauto/". The icon combines
 * four sizes, from 16 to 64, and Qt picks one for each use.
 */
#include "orvauto/ui/Pictures.h"

#include <QIcon>

namespace orv {

QPixmap OrvAutoPicture(const char* name) {
    return QPixmap(QStringLiteral(":/orvauto/") + QLatin1String(name) + QStringLiteral(".png"));
}

QIcon OrvAutoIcon() {
    QIcon icon;
    for (const char* size : {"16", "32", "48", "64"})
        icon.addFile(QStringLiteral(":/orvauto/orvauto-") + QLatin1String(size) +
                     QStringLiteral(".png"));
    return icon;
}

} // namespace orv
