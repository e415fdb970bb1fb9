#pragma once

#include <string>
#include <string_view>

// A hint text of the balloon hints: a title, then one character with code 1,
// 2 or 3 choosing the icon (information, warning, error), then the text.
// Without such a character the whole text is shown, with no title.
namespace orv {

enum class TBallonIcon { None = 0, Information = 1, Warning = 2, Error = 3 };

struct TBallonHintText {
    std::string Title;
    TBallonIcon Icon = TBallonIcon::None;
    std::string Text;
};

TBallonHintText ParseBallonHint(std::string_view hint);

} // namespace orv
