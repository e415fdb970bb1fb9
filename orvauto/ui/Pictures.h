#pragma once

#include <QPixmap>

// The calculator's pictures, built into the program from orvauto/ui/pictures
// (made by scripts/make-orvauto-pictures).
namespace orv {

QPixmap OrvAutoPicture(const char* name);
QIcon OrvAutoIcon();

} // namespace orv
