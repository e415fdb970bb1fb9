#pragma once

#include <string_view>
#include <vector>

class QAbstractItemView;
class QAction;
class QWidget;

// The language lookup applied to a window's controls, menu items and list
// columns. The section is by convention the window's class name; an empty key
// leaves that text alone, and a key the language lacks keeps the text the
// window was built with.
namespace orv {

struct TLangControl {
    QWidget* Control;
    std::string_view HintKey;
    std::string_view TextKey;
};
// The caption (a button's or label's text, a group box's or menu's title, a
// window's title) and the hint (tool tip).
void LangLocalizeControls(std::string_view section, const std::vector<TLangControl>& controls);

struct TLangMenuItem {
    QAction* Item;
    std::string_view HintKey;
    std::string_view CaptionKey;
};
// The caption and the hint (status tip) of each menu item.
void LangLocalizeMenuItems(std::string_view section, const std::vector<TLangMenuItem>& items);

struct TLangColumn {
    QAbstractItemView* View;
    int Column;
    std::string_view Key;
};
// The header caption of each column.
void LangLocalizeColumns(std::string_view section, const std::vector<TLangColumn>& columns);

} // namespace orv
