#pragma once

#include <string>
#include <string_view>

// The "mailto:" link that hands a letter to whatever program the desktop
// opens such links with.
namespace orv {

// Every byte up to the blank and the characters '"', '%', '&', '=' and '?'
// become "%" and two upper-case hexadecimal digits; all other bytes stay.
std::string MailtoEscape(std::string_view text);
// "mailto:" recipient "?subject=" subject "&body=" body, each escaped.
std::string MailtoLink(std::string_view recipient, std::string_view subject, std::string_view body);

} // namespace orv
