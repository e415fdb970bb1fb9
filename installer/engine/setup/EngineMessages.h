/*
 * Inline helpers that look up numbered texts in the language sections, each falling back to its
 * default text. With no arguments the text is fetched as it is. With arguments it is formatted
 * through LangFormatMessage. RaiseRuntime wraps the lookup in an EOrvError throw.
 */
#pragma once

#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLang.h"
#include "installer/engine/archives/MemberFailure.h"
#include "installer/engine/common/UserAbort.h"

#include <string>
#include <string_view>
#include <vector>

// The engine's texts of section "Runtime messages" by number, with their
// Russian defaults.
namespace orv {

inline std::string RuntimeText(int number, std::string_view defaultText,
                               const std::vector<TFormatArg>& args = {}) {
    // An empty argument list skips formatting altogether, so the text comes back exactly as
    // stored.
    return args.empty() ? LangGetMessage(kRuntimeMessages, number, defaultText)
                        : LangFormatMessage(kRuntimeMessages, number, defaultText, args);
}

inline std::string InformationText(int number, std::string_view defaultText,
                                   const std::vector<TFormatArg>& args = {}) {
    return args.empty() ? LangGetMessage("Information", number, defaultText)
                        : LangFormatMessage("Information", number, defaultText, args);
}

// Never returns: every call throws EOrvError carrying the looked-up text.
[[noreturn]] inline void RaiseRuntime(int number, std::string_view defaultText,
                                      const std::vector<TFormatArg>& args = {}) {
    throw EOrvError(RuntimeText(number, defaultText, args));
}

} // namespace orv
