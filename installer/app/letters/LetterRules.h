#pragma once

#include "installer/app/letters/LetterForm.h"

#include <optional>
#include <string>

// What the letter dialogs let the user change, and what they check before a
// letter goes out.
namespace orv {

struct TLetterEnabling {
    bool ProgramList = true;
    bool VersionGroup = true; // the order dialog's versions and "CanDistrib"
    bool FromVersion = true;
    bool Dates = false;
    bool SubscribeMode = true;
    bool SendRenewFiles = true;
    bool SubscriberFields = true;
    bool SizeLimits = true;
};
TLetterEnabling LetterEnabling(const TLetterForm& form);

// The subscription dialog's boxes: setting one of "Удалить подписку" and
// "Заказать информацию о текущих подписках" clears the other; news come
// without files, the other types with them.
void SetUnsubscribe(TLetterForm& form, bool unsubscribe);
void SetOrderSubscribeInfo(TLetterForm& form, bool info);
void SetSubscribeMode(TLetterForm& form, TSubscribeMode mode);

enum class TLetterField { ProgramList, FromVersion, ToVersion, ToAddress, ServerAddr };
struct TLetterProblem {
    TLetterField Field; // the control that gets the focus
    std::string Message;
};
// The first problem of the letter; the addresses only for sending by SMTP.
std::optional<TLetterProblem> ValidateLetter(const TLetterForm& form, bool smtp);

} // namespace orv
