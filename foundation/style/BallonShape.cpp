/*
 * Finds the quadrant from which half of the control the point lies in, and the text width from the
 * hint's length within the room available.
 */
#include "foundation/style/BallonShape.h"

#include <algorithm>

namespace orv {

int BallonQuadrant(int x, int y, int width, int height) {
    const bool right = 2 * x >= width;
    const bool upper = 2 * y < height;
    if (right)
        return upper ? 1 : 2;
    return upper ? 4 : 3;
}

int BallonTextWidth(std::size_t textLength, int unit, int roomLeft, int roomRight,
                    int screenWidth) {
    // One unit per started 30 characters (45 characters give 2 units); the cap of 1000 bounds the
    // int product.
    const std::size_t units = std::min<std::size_t>(textLength / 30 + 1, 1000);
    const int wanted = unit * static_cast<int>(units);
    return std::max(unit, std::min({wanted, std::max(roomLeft, roomRight), screenWidth / 2}));
}

} // namespace orv
