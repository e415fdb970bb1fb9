/*
 * Splits a hint at its first byte of code 1, 2 or 3 into title, icon and text; without such a byte
 * the whole hint becomes the text.
 */
#include "foundation/style/BallonHintText.h"

namespace orv {

TBallonHintText ParseBallonHint(std::string_view hint) {
    const std::size_t mark = hint.find_first_of("\x01\x02\x03");
    if (mark == std::string_view::npos)
        return {{}, TBallonIcon::None, std::string(hint)};
    return {std::string(hint.substr(0, mark)), static_cast<TBallonIcon>(hint[mark]),
            std::string(hint.substr(mark + 1))};
}

} // namespace orv
