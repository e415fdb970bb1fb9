#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Windows message boxes as the programs ask for them: the flag values they
// pass, the button identifiers they get back, and one box ready to be shown
// by whatever can show it.
namespace orv {

namespace mb {
constexpr std::uint32_t Ok = 0x0;
constexpr std::uint32_t OkCancel = 0x1;
constexpr std::uint32_t AbortRetryIgnore = 0x2;
constexpr std::uint32_t YesNoCancel = 0x3;
constexpr std::uint32_t YesNo = 0x4;
constexpr std::uint32_t RetryCancel = 0x5;
constexpr std::uint32_t IconHand = 0x10;
constexpr std::uint32_t IconQuestion = 0x20;
constexpr std::uint32_t IconExclamation = 0x30;
constexpr std::uint32_t IconAsterisk = 0x40;
constexpr std::uint32_t DefButton2 = 0x100;
constexpr std::uint32_t DefButton3 = 0x200;
constexpr std::uint32_t TopMost = 0x40000;
constexpr std::uint32_t TypeMask = 0xF;
constexpr std::uint32_t IconMask = 0xF0;
constexpr std::uint32_t DefMask = 0xF00;
} // namespace mb

namespace id {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace id

enum class EMessageBoxIcon { None, Error, Question, Warning, Information };

struct TMessageBoxButton {
    int Id = id::Ok;
    std::string Text; // with "&" before the access key
};

struct TMessageBoxRequest {
    std::string Caption;
    std::string Text;
    EMessageBoxIcon Icon = EMessageBoxIcon::None;
    std::vector<TMessageBoxButton> Buttons;
    int DefaultId = id::Ok;
    int EscapeId = 0;      // 0: Escape does nothing
    int SafestId = id::Ok; // the answer when the box goes away unanswered
    bool TopMost = true;
    bool Centre = false;
    bool UseOwner = true; // the active window owns the box
};

// The buttons of a flag set, left to right (an unknown set counts as OK).
std::vector<int> ButtonIds(std::uint32_t flags);
int DefaultButtonId(std::uint32_t flags);
// Cancel where the set has it, OK for a lone OK, else none (0).
int EscapeButtonId(std::uint32_t flags);
// The answer given for a user who is not there: Cancel, else Abort, else No,
// else OK, so that nothing goes ahead that nobody agreed to.
int SafestButtonId(std::uint32_t flags);
EMessageBoxIcon IconOf(std::uint32_t flags);

} // namespace orv
