/*
 * Keeps a fixed table of the main window's controls, each with a caption key, a built-in caption,
 * a hint key and a built-in hint, and turns each entry into text in the current language through
 * section "TMainForm". Callers walk the table through MainFormTexts or look up one control by name
 * with FindMainFormText, then ask for its caption and hint. A key of 0 returns the built-in text
 * without consulting the language.
 */
#include "installer/app/mainform/MainFormTexts.h"

#include "foundation/localisation/OrvLang.h"

#include <array>

namespace orv {

namespace {

// The count must match the initialisers: a larger one would add entries with an empty name and
// keys 0, which FindMainFormText would match for an empty name; a smaller one does not compile.
// Key 36 serves both btnLanguage's hint and miLanguage's caption, so one language entry sets both.
constexpr std::array<TMainFormText, 29> kTexts = {{
    {"lblInstallDir", 1, "Каталог установки:", 0, ""},
    {"cbDrives", 0, "", 2, "Диск, на который устанавливается программа"},
    {"edtInstallDirectory", 0, "", 1, "Каталог установки:"},
    {"lblGroupName", 3, "Группа программ:", 0, ""},
    {"gpProgress", 4, "Выполнение", 0, ""},
    {"lblActionNameLabel", 5, "Действие:", 0, ""},
    {"lblCurrentFileLabel", 6, "Файл:", 0, ""},
    {"lblProgress", 7, "Выполнено:", 0, ""},
    {"btnAbort", 8, "Прервать", 8, "Прервать"},
    {"cbBackupFiles", 9, "Сохранять резервные копии заменяемых файлов", 0, ""},
    {"cbOrvRenewService", 10, "Выполнять через службу обновления OrvRenewService", 0, ""},
    {"cbGrantUsersAccess", 11, "Разрешить пользователям запись в каталог программы", 0, ""},
    {"clMessageText", 12, "Сообщение", 0, ""},
    {"btnCheck", 13, "Проверка", 14, "Проверка установленных файлов программы"},
    {"btnUpgrade", 15, "Обновление", 16, "Обновление программы из файлов обновлений"},
    {"btnStation", 17, "Станция", 18, "Настройка рабочей станции для сетевой версии программы"},
    {"btnUninstall", 19, "Удалить", 20, "Удаление программы с компьютера"},
    {"btnBuildDistr", 21, "Дистрибутив", 22, "Создание дистрибутива установленной версии"},
    {"btnRepair", 24, "Восстановить", 25, "Восстановление предыдущей версии программы"},
    {"btnSubscribe", 26, "Заказать", 27, "Заказ обновлений программы"},
    {"btnInstall", 28, "Установить", 29, "Установка программы в указанный каталог"},
    {"btnHelp", 30, "Помощь", 0, ""},
    {"btnExit", 31, "Выход", 32, "Завершение работы программы установки"},
    {"miSaveLogToFile", 33, "Сохранить в файле...", 0, ""},
    {"miToNotepad", 34, "Открыть в Блокноте...", 0, ""},
    {"btnLanguage", 35, "Язык", 36, "Язык"},
    {"miLanguage", 36, "Язык", 0, ""},
    {"btnLocalDirectory", 0, "", 37, "Выбор локального каталога"},
    {"btnNetworkDirectory", 0, "", 38, "Выбор сетевого каталога"},
}};

// For cbDrives, whose CaptionKey is 0 and Caption empty, the caption comes back empty whatever the
// language holds, while its hint is looked up under key 2.
std::string Localised(int key, std::string_view defaultText) {
    return key == 0 ? std::string(defaultText) : LangGetMessage(kMainFormSection, key, defaultText);
}

} // namespace

std::span<const TMainFormText> MainFormTexts() {
    return kTexts;
}

std::string MainFormCaption(const TMainFormText& text) {
    return Localised(text.CaptionKey, text.Caption);
}

std::string MainFormHint(const TMainFormText& text) {
    return Localised(text.HintKey, text.Hint);
}

// A linear search that returns the first match; the 29 names in the table are all distinct, so at
// most one entry can match.
const TMainFormText* FindMainFormText(std::string_view name) {
    for (const TMainFormText& text : kTexts)
        if (text.Name == name)
            return &text;
    return nullptr;
}

// Key 23 belongs to no control in the table (btnBuildDistr uses 21 and 22, btnRepair starts at
// 24), so it is looked up on its own here.
std::string DistributionFolderCaption() {
    return LangGetMessage(kMainFormSection, 23, "Выбор каталога для дистрибутива");
}

} // namespace orv
