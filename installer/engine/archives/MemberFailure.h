#pragma once

#include "installer/engine/RuntimeMessages.h"

#include <string>
#include <string_view>

// The texts of a failure while processing one member of an archive: the
// archive, the member (in upper case) and the reason.
namespace orv {

// Messages 197 and 196: "Архив: <archive>; Файл: <MEMBER>; Сообщение: <reason>";
// the archive part only when its name is known. Control characters of the
// names are shown escaped (PrintableName).
std::string MemberFailureText(std::string_view archiveName, std::string_view memberName,
                              std::string_view reason);

// Reasons: message 193 (creating a file failed), 194 (opening a file failed),
// each with the system's text, and 195 (no reason known).
std::string CreateFileFailure(std::string_view systemText);
std::string OpenFileFailure(std::string_view systemText);
std::string UnknownFailure();

} // namespace orv
