#pragma once

#include <cstddef>

// The shape rules of the drawn balloon hints: which quadrant of the hovered
// control the mouse point lies in (the balloon's tie points at it from that
// side) and how wide the text is broken.
namespace orv {

// 1: right upper, 2: right lower, 3: left lower, 4: left upper; `x` and `y`
// relative to the control's top left corner.
int BallonQuadrant(int x, int y, int width, int height);
// The tie sits on the balloon's right end in quadrants 1 and 2 and on its
// top in quadrants 1 and 4 (the balloon lies below the point).
constexpr bool BallonTieRight(int quadrant) {
    return quadrant == 1 || quadrant == 2;
}
constexpr bool BallonTieTop(int quadrant) {
    return quadrant == 1 || quadrant == 4;
}

// The width the text is broken to: 60 pixels (`unit`, scaled) for every
// started 30 characters, no more than the room on the wider side of the
// mouse point nor half the screen, and never below one unit.
int BallonTextWidth(std::size_t textLength, int unit, int roomLeft, int roomRight, int screenWidth);

} // namespace orv
