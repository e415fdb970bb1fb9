/*
 * Gives the localised texts of the seven operations. Each text is a runtime message whose number
 * is a base plus the operation's row, with the Russian text of kTexts as the default. The bases
 * 146, 153 and 160 are seven apart, so the three ranges of messages do not overlap.
 */
#include "installer/engine/setup/SetupOperation.h"

#include "foundation/localisation/OrvLang.h"
#include "installer/engine/RuntimeMessages.h"

#include <array>
#include <string_view>

namespace orv {

namespace {

struct TOperationTexts {
    std::string_view Name;
    std::string_view Accusative;
    std::string_view Ending;
};

// The rows follow the codes opInstall to opRestore, and each row's index is its code minus 1.
constexpr std::array<TOperationTexts, 7> kTexts = {{
    {"Установка программы", "установку программы", "а"},
    {"Обновление программы", "обновление программы", "о"},
    {"Проверка программы", "проверку программы", "а"},
    {"Построение дистрибутива", "построение дистрибутива", "о"},
    {"Установка в режиме \"Станция\"", "установку в режиме \"Станция\"", "а"},
    {"Удаление программы", "удаление программы", "о"},
    {"Восстановление программы", "восстановление программы", "о"},
}};

std::string Text(TSetupOperation kind, int firstNumber, std::string_view TOperationTexts::*column) {
    // A code outside 1..7 gives an empty string before the array is indexed, so the index stays in
    // range.
    if (!IsSetupOperation(kind))
        return {};
    const int index = static_cast<int>(kind) - 1;
    // The member pointer picks the column. For opCheck (3) and OperationAccusative, the row is 2
    // and the message is 155, with the default "проверку программы".
    return LangGetMessage(kRuntimeMessages, firstNumber + index, kTexts[index].*column);
}

} // namespace

bool IsSetupOperation(int kind) {
    return kind >= opInstall && kind <= opRestore;
}

std::string OperationName(TSetupOperation kind) {
    return Text(kind, 146, &TOperationTexts::Name);
}

std::string OperationAccusative(TSetupOperation kind) {
    return Text(kind, 153, &TOperationTexts::Accusative);
}

std::string OperationEnding(TSetupOperation kind) {
    return Text(kind, 160, &TOperationTexts::Ending);
}

} // namespace orv
