#pragma once

#include <span>
#include <string>
#include <string_view>

// The texts of the main window's controls: section "TMainForm" of the
// language, key by key, the built-in Russian texts the defaults. A key of 0
// leaves that text alone.
namespace orv {

inline constexpr std::string_view kMainFormSection = "TMainForm";

struct TMainFormText {
    std::string_view Name; // the control's object name
    int CaptionKey = 0;
    std::string_view Caption;
    int HintKey = 0;
    std::string_view Hint;
};

// Every control, column and menu item whose text the language sets, among
// them "clMessageText" (the list's column) and "btnLocalDirectory" /
// "btnNetworkDirectory" (the edit's two buttons).
std::span<const TMainFormText> MainFormTexts();

// The caption and hint of a control in the current language.
std::string MainFormCaption(const TMainFormText& text);
std::string MainFormHint(const TMainFormText& text);
// The entry of a control's name; nullptr for a name not in the table.
const TMainFormText* FindMainFormText(std::string_view name);

// Texts of the window that are no control's: the caption of the distribution
// folder's selection (key 23).
std::string DistributionFolderCaption();

} // namespace orv
