#pragma once

#include "installer/app/letters/LetterForm.h"

#include <string>
#include <vector>

// The order letter: one composition that sending by SMTP, the mail program
// and the clipboard all use. The body is machine-readable: the maker's robot
// reads the "[RenewOrder]" block.
namespace orv {

inline constexpr std::string_view kCbrCoursesProgramId = "CBR_COURSES";
// The version text that stands for "any" or "the last".
inline constexpr std::string_view kAnyVersion = "X.XX";

struct TOrderValues {
    std::string ProgramId;
    std::string ProgramName;
    std::string FromValue;
    std::string ToValue;
};
TOrderValues OrderValues(const TLetterForm& form);

// "RenewOrder", "DistrOrder", "CbrCoursesOrder", "Subscribe", "Unsubscribe"
// or "SubscribeInfo".
std::string OrderType(const TLetterForm& form);

std::string LetterSubject(const TLetterForm& form);
// The body, line by line.
std::vector<std::string> LetterBody(const TLetterForm& form);

} // namespace orv
