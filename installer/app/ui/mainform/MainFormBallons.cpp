/*
 * Returns a freshly filled balloon look on each call: two fixed colours, a 13-size Arial font from
 * CellHeightFont, 2-pixel shadows and 20-pixel corner rounding.
 */
#include "installer/app/ui/mainform/MainFormBallons.h"

namespace orv {

TBallonLook MainFormBallonLook() {
    TBallonLook look;
    look.Color = 11140790; // Windows colour 0x00A9FEB6: RGB(182, 254, 169)
    look.Font = CellHeightFont("Arial", 13);
    look.FontColor = 2565927; // RGB(39, 39, 39)
    look.ShadowWidth = 2;
    look.ShadowHeight = 2;
    look.RoundWidth = 20;
    look.RoundHeight = 20;
    return look;
}

} // namespace orv
