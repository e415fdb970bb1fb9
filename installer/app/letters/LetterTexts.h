#pragma once

#include <span>
#include <string>
#include <string_view>

// Every text of the letters with its language section and key; the Russian
// text is the default.
namespace orv {

inline constexpr std::string_view kSendLetterSection = "TSendLetterDialog";
inline constexpr std::string_view kRenewOrderSection = "TRenewOrderDialog";
inline constexpr std::string_view kSubscribeSection = "TSubscribeDialog";
inline constexpr std::string_view kRenewOrderLetterSection = "OrvRenewOrder";

// The keys of section "TSendLetterDialog".
enum class TSendLetterText {
    CbrCoursesName = 0,
    UpdateSubject = 1,
    DistributionSubject = 2,
    CbrCoursesSubject = 3,
    Sending = 4,
    SendFailed = 5,
    NoProgram = 6,
    NoFromVersion = 7,
    NoToAddress = 8,
    NoServer = 9,
    Sent = 10,
    RecipientLabel = 11,
    SubjectLabel = 12,
    Copied = 13,
};
std::string SendLetterText(TSendLetterText key);
// The text with its "%s" filled in.
std::string SendLetterFormat(TSendLetterText key, std::string_view argument);

// The keys of section "TRenewOrderDialog" that are messages.
enum class TRenewOrderText { NoToVersion = 0, SameVersions = 1 };
std::string RenewOrderText(TRenewOrderText key);

// The letter's header: its frame line, its title (key 1 of "OrvRenewOrder")
// and the publisher's notice (keys 3 and 2), each 64 characters.
inline constexpr std::string_view kLetterFrameLine =
    "{**************************************************************}";
std::string LetterTitleLine();
std::string LetterNoticeLine(int key);

// A control's caption and the key of its text in the dialog's section.
struct TLetterCaption {
    std::string_view Control;
    int Key;
    std::string_view Text;
};

// The update order dialog: its window caption, then its controls (keys 2 to 29).
std::span<const TLetterCaption> RenewOrderCaptions();
// The subscription dialog: its controls (keys 0 to 4 and 8 to 32), the
// window caption (33) and the three subscription types (5 to 7) by their own
// names "SubscribeMode0" to "SubscribeMode2".
std::span<const TLetterCaption> SubscribeCaptions();
// The text of a control in a table; empty when the table lacks it.
std::string_view CaptionText(std::span<const TLetterCaption> table, std::string_view control);
// Its text in the current language.
std::string LocalizedCaption(std::string_view section, std::span<const TLetterCaption> table,
                             std::string_view control);

} // namespace orv
