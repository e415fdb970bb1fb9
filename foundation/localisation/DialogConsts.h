#pragma once

#include <array>
#include <string>

// The texts of the message dialogs and message boxes of all programs, in
// Russian until a language replaces them.
namespace orv {

struct TDialogTexts {
    std::string Warning = "Внимание";
    std::string Error = "Ошибка";
    std::string Information = "Информация";
    std::string Confirmation = "Подтверждение";
    std::string Yes = "&Да";
    std::string No = "&Нет";
    std::string OK = "OK";
    std::string Cancel = "Отмена";
    std::string Help = "&Помощь";
    std::string HelpNone = "Нет доступной справки";
    std::string HelpCaption = "Помощь";
    std::string Abort = "&Стоп";
    std::string Retry = "&Повтор";
    std::string Ignore = "&Пропуск";
    std::string All = "&Все";
    std::string NoToAll = "Н&ет для Всех";
    std::string YesToAll = "Да для &Всех";
    std::string CancelQuestion = "Вы действительно хотите прервать ?";
    std::string FormColor = "Цвет формы";
    std::string FontColor = "Цвет шрифта";
    std::string EditUndo = "Отменить";
    std::string EditCut = "Вырезать";
    std::string EditCopy = "Копировать";
    std::string EditPaste = "Вставить";
    std::string EditDelete = "Удалить";
    std::string EditSelectAll = "Выделить Все";
};

// The process-wide texts; a change of language rewrites them.
TDialogTexts& DialogTexts();

// Each text with its message number in section "Dialogs"; Help and
// HelpCaption share one number.
struct TDialogTextNumber {
    std::string TDialogTexts::*Text;
    int Number;
};
extern const std::array<TDialogTextNumber, 26> kDialogTextNumbers;

} // namespace orv
