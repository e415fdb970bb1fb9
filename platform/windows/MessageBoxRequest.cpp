/*
 * Derives a message box's buttons, default, Escape answer, safest answer and icon from
 * Windows-style flags. Every helper except IconOf starts from ButtonIds, so an unknown button set
 * is treated as OK alone.
 */
#include "platform/windows/MessageBoxRequest.h"

#include <algorithm>

namespace orv {

std::vector<int> ButtonIds(std::uint32_t flags) {
    switch (flags & mb::TypeMask) {
    case mb::OkCancel:
        return {id::Ok, id::Cancel};
    case mb::AbortRetryIgnore:
        return {id::Abort, id::Retry, id::Ignore};
    case mb::YesNoCancel:
        return {id::Yes, id::No, id::Cancel};
    case mb::YesNo:
        return {id::Yes, id::No};
    case mb::RetryCancel:
        return {id::Retry, id::Cancel};
    default:
        return {id::Ok};
    }
}

int DefaultButtonId(std::uint32_t flags) {
    const auto ids = ButtonIds(flags);
    std::size_t index = 0;
    if ((flags & mb::DefMask) == mb::DefButton2) {
        index = 1;
    } else if ((flags & mb::DefMask) == mb::DefButton3) {
        index = 2;
    }
    // A default beyond the set falls back to the first button, so DefButton3 with OkCancel gives
    // Ok. Any DefMask value other than DefButton2 or DefButton3 keeps index 0.
    return index < ids.size() ? ids[index] : ids.front();
}

int EscapeButtonId(std::uint32_t flags) {
    const auto ids = ButtonIds(flags);
    if (std::find(ids.begin(), ids.end(), id::Cancel) != ids.end()) {
        return id::Cancel;
    }
    // Two or more buttons without Cancel, such as YesNo, leave Escape with no effect.
    return ids.size() == 1 ? ids.front() : 0;
}

int SafestButtonId(std::uint32_t flags) {
    const auto ids = ButtonIds(flags);
    // Cancel is tried before Abort and No, so YesNoCancel answers Cancel.
    for (const int candidate : {id::Cancel, id::Abort, id::No}) {
        if (std::find(ids.begin(), ids.end(), candidate) != ids.end()) {
            return candidate;
        }
    }
    return ids.front();
}

EMessageBoxIcon IconOf(std::uint32_t flags) {
    switch (flags & mb::IconMask) {
    case mb::IconHand:
        return EMessageBoxIcon::Error;
    case mb::IconQuestion:
        return EMessageBoxIcon::Question;
    case mb::IconExclamation:
        return EMessageBoxIcon::Warning;
    case mb::IconAsterisk:
        return EMessageBoxIcon::Information;
    default:
        return EMessageBoxIcon::None;
    }
}

} // namespace orv
