#pragma once

#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"

// The user's abort of an installation step: the abort at a progress report of
// a file, "Прервать" to a copy failure, "Отмена" to a file request or to the
// question about files in use. It ends the operation with its own text
// (message 79) and is never reported as the failure of the file at hand.
namespace orv {

class EUserAbort : public EOrvError {
public:
    using EOrvError::EOrvError;
};

[[noreturn]] inline void RaiseUserAbort() {
    throw EUserAbort(LangGetMessage(kRuntimeMessages, 79, "Установка прервана пользователем"));
}

} // namespace orv
