#pragma once

#include "foundation/ui/BallonHint.h"

// The balloons of orvsetup's main window: green with dark grey Arial, small
// shadows and corners.
namespace orv {

TBallonLook MainFormBallonLook();

} // namespace orv
