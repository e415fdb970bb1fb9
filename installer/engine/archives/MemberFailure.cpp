/*
 * Builds the localized texts that report the failure of one archive member, each from a numbered
 * runtime message with a built-in default.
 */
#include "installer/engine/archives/MemberFailure.h"

#include "foundation/localisation/OrvLang.h"
#include "platform/text/PrintableName.h"
#include "platform/text/TextCase.h"

namespace orv {

std::string MemberFailureText(std::string_view archiveName, std::string_view memberName,
                              std::string_view reason) {
    std::string text;
    // The archive part is left out when no archive name is known, so the text then starts with the
    // member.
    if (!archiveName.empty())
        text = LangFormatMessage(kRuntimeMessages, 197, "Архив:#160%s;#32",
                                 {PrintableName(archiveName)});
    // Names pass through PrintableName, and the member is shown in upper case whatever its stored
    // case.
    return text + LangFormatMessage(kRuntimeMessages, 196, "Файл:#160%s; Сообщение:#160%s",
                                    {PrintableName(UpperCase(memberName)), std::string(reason)});
}

std::string CreateFileFailure(std::string_view systemText) {
    return LangFormatMessage(kRuntimeMessages, 193, "Ошибка создания файла: %s",
                             {std::string(systemText)});
}

std::string OpenFileFailure(std::string_view systemText) {
    return LangFormatMessage(kRuntimeMessages, 194, "Ошибка открытия файла: %s",
                             {std::string(systemText)});
}

std::string UnknownFailure() {
    return LangGetMessage(kRuntimeMessages, 195, "Неизвестная ошибка");
}

} // namespace orv
