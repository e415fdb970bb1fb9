#pragma once

#include <QPixmap>
#include <string_view>

// The header pictures of orvsetup's main window, "HEADER_RUS" and
// "HEADER_ENG": our own drawings, made when first asked for, 636 x 105 pixels.
namespace orv {

inline constexpr int kHeaderPictureWidth = 636;
inline constexpr int kHeaderPictureHeight = 105;

// A null pixmap for any other name.
QPixmap HeaderPictureResource(std::string_view name);

} // namespace orv
