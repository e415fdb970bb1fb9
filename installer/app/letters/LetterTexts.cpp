/*
 * Supplies the letters' texts. Each text is looked up in the language file by section and number,
 * with a built-in Russian default when none is found. The message getters use the enum's value
 * both as the table index and as the key, while the letter lines take fixed keys. The two caption
 * tables pair each dialog control's name with its key and default, so the dialogs can fetch
 * captions by control name.
 */
#include "installer/app/letters/LetterTexts.h"

#include "foundation/localisation/OrvLang.h"

#include <array>

namespace orv {

namespace {

// Entry i is the default for the message enumerator of value i and for key i in the send-letter
// section, so this order must follow the enumeration; the 14 entries cover values 0 to 13.
constexpr std::array<std::string_view, 14> kSendLetterDefaults = {
    "Курсы валют ЦБ России",
    "Заказ обновления программы %s",
    "Заказ дистрибутива программы %s",
    "Заказ курсов валют ЦБ России",
    "Отправка письма-заказа...",
    "Ошибка при отправке письма-заказа: %s",
    "Не выбрана программа.",
    "Не заполнен номер версии программы.",
    "Не заполнен адрес получателя.",
    "Не заполнен адрес почтового сервера.",
    "Заказ успешно отправлен.",
    "Получатель: ",
    "Тема: ",
    "Скопировано в буфер обмена.",
};

// Indexed the same way as the table above, by the renew-order message's value, using keys 0 and 1.
constexpr std::array<std::string_view, 2> kRenewOrderDefaults = {
    "Не заполнен номер заказываемой версии.",
    "Номера версий не могут быть одинаковыми.",
};

// The publisher's notice is ours: neutral lines framed like the title.
constexpr std::string_view kLetterTitle =
    "{*                  Заказ обновления программы                *}";
// LetterNoticeLine falls back to this line for every key except 3.
constexpr std::string_view kNoticeLine2 =
    "{*                        www.orv.example                     *}";
constexpr std::string_view kNoticeLine3 =
    "{*                    Программы семейства ОРВ                 *}";

// These shared captions appear in both tables, so both dialogs start from the same default text,
// each under its own key.
constexpr std::string_view kFromVersion = "c версии:";
constexpr std::string_view kMaxLetterSize = "Максимальный размер письма:";
constexpr std::string_view kMaxLetterSize2 = "КБ (0-неогр)";
constexpr std::string_view kMaxLettersSize = "Максимальный объем всех писем:";
constexpr std::string_view kMaxLettersSize2 = "МБ (0-неогр)";
constexpr std::string_view kToAddress = "Прислать обновления на адрес";
constexpr std::string_view kSmtpServer = "Сервер для отправки письма-заказа (SMTP)";
constexpr std::string_view kServerAddr = "Адрес";
constexpr std::string_view kServerPort = "Порт";
constexpr std::string_view kSenderEMail = "Отправитель (E-Mail )";
constexpr std::string_view kUserName = "Пользователь";
constexpr std::string_view kPassword = "Пароль";
constexpr std::string_view kSecureChannel =
    "Безопасное соединение на специальный порт (TLS), обычно это порт 465";
constexpr std::string_view kExecute = "Выполнить";
constexpr std::string_view kEMailProgram = "В почтовую программу";
constexpr std::string_view kCopyToClipboard = "В буфер обмена";
constexpr std::string_view kHelp = "Помощь";
constexpr std::string_view kClose = "Закрыть";

// Keys run from 2 to 29 in control order, and the dialog's own caption comes first.
constexpr std::array<TLetterCaption, 28> kRenewOrderCaptions = {{
    {"TRenewOrderDialog", 2, "Заказать обновление по E-Mail"},
    {"Label2", 3, "Программа:"},
    {"rbProgramName", 4, "Обновление"},
    {"lblFromVersion", 5, kFromVersion},
    {"rbLastVersion", 6, "на последнюю версию"},
    {"rbToVersion", 7, "на версию"},
    {"cbCanDistrib", 8,
     "Прислать дистрибутив программы  (SFX-архив), если суммарный объем обновлений больше "
     "размера дистрибутива"},
    {"rbProgramDistrib", 9, "Заказ дистрибутива программы (SFX-архив)"},
    {"rbCbrCourses", 10, "Курсы валют с"},
    {"Label1", 11, "по"},
    {"lblMaxLetterSize", 12, kMaxLetterSize},
    {"lblMaxLetterSize2", 13, kMaxLetterSize2},
    {"lblMaxLettersSize", 14, kMaxLettersSize},
    {"lblMaxLettersSize2", 15, kMaxLettersSize2},
    {"lblToAddress", 16, kToAddress},
    {"gpSmtpServer", 17, kSmtpServer},
    {"lblSmtpServerAddr", 18, kServerAddr},
    {"lblSmtpServerPort", 19, kServerPort},
    {"lblSenderEMail", 20, kSenderEMail},
    {"lblSmtpUserName", 21, kUserName},
    {"lblSmtpPassword", 22, kPassword},
    {"cbUseSecureChannel", 23, kSecureChannel},
    {"btnExecute", 24, kExecute},
    {"btnEMailProgram", 25, kEMailProgram},
    {"btnCopyToClipboard", 26, kCopyToClipboard},
    {"btnSubscribe", 27, "Подписка"},
    {"btnHelp", 28, kHelp},
    {"btnCancel", 29, kClose},
}};

// Here keys run from 0 to 33, and the dialog's caption is the last entry, with key 33.
constexpr std::array<TLetterCaption, 34> kSubscribeCaptions = {{
    {"rbProgramName", 0, "Программа"},
    {"lblFromVersion", 1, kFromVersion},
    {"rbCbrCourses", 2, "Курсы валют"},
    {"lblToAddress", 3, kToAddress},
    {"lblSubscriptionType", 4, "Тип подписки"},
    {"SubscribeMode0", 5, "Новости о выходе версий"},
    {"SubscribeMode1", 6, "Обновления (файлы)"},
    {"SubscribeMode2", 7, "Обновления (ссылки)"},
    {"cbSendRenewFilesToLastVersion", 8,
     "После добавления подписки прислать файлы (ссылки) обновления на последнюю версию"},
    {"lblMaxLetterSize", 9, kMaxLetterSize},
    {"lblMaxLetterSize2", 10, kMaxLetterSize2},
    {"lblMaxLettersSize", 11, kMaxLettersSize},
    {"lblMaxLettersSize2", 12, kMaxLettersSize2},
    {"lblSubscriberFIO", 13, "ФИО"},
    {"lblSubscriberOrg", 14, "Организация"},
    {"lblSubscriberTown", 15, "Город"},
    {"lblSubscriberPhone", 16, "Телефон"},
    {"lblSubscriberAltEMail", 17, "Альтернативный E-Mail адрес"},
    {"lblAltEMailComment", 18,
     "(на этот адрес посылается сообщение, если есть проблемы посылки писем на основной адрес)"},
    {"cbUnsubscribe", 19, "Удалить подписку"},
    {"cbOrderSubscribeInfo", 20, "Заказать информацию о текущих подписках"},
    {"gpSmtpServer", 21, kSmtpServer},
    {"lblSmtpServerAddr", 22, kServerAddr},
    {"lblSmtpServerPort", 23, kServerPort},
    {"lblSenderEMail", 24, kSenderEMail},
    {"lblSmtpUserName", 25, kUserName},
    {"lblSmtpPassword", 26, kPassword},
    {"cbUseSecureChannel", 27, kSecureChannel},
    {"btnExecute", 28, kExecute},
    {"btnEMailProgram", 29, kEMailProgram},
    {"btnCopyToClipboard", 30, kCopyToClipboard},
    {"btnHelp", 31, kHelp},
    {"btnCancel", 32, kClose},
    {"TSubscribeDialog", 33, "Подписка на обновления"},
}};

} // namespace

std::string SendLetterText(TSendLetterText key) {
    const auto index = static_cast<std::size_t>(key);
    return LangGetMessage(kSendLetterSection, static_cast<int>(index), kSendLetterDefaults[index]);
}

// The argument replaces the text's "%s": SendFailed with "timeout" gives, from the default,
// "Ошибка при отправке письма-заказа: timeout".
std::string SendLetterFormat(TSendLetterText key, std::string_view argument) {
    const auto index = static_cast<std::size_t>(key);
    return LangFormatMessage(kSendLetterSection, static_cast<int>(index),
                             kSendLetterDefaults[index], {argument});
}

std::string RenewOrderText(TRenewOrderText key) {
    const auto index = static_cast<std::size_t>(key);
    return LangGetMessage(kRenewOrderSection, static_cast<int>(index), kRenewOrderDefaults[index]);
}

std::string LetterTitleLine() {
    // Uses key 1 of the letter section; the notice lines use other keys of the same section.
    return LangGetMessage(kRenewOrderLetterSection, 1, kLetterTitle);
}

std::string LetterNoticeLine(int key) {
    // The given key is looked up as it is; only the default depends on it, giving the third line
    // for 3 and the second line for anything else.
    return LangGetMessage(kRenewOrderLetterSection, key, key == 3 ? kNoticeLine3 : kNoticeLine2);
}

// Both accessors hand out spans over the static arrays, which stay valid for the whole run of the
// program.
std::span<const TLetterCaption> RenewOrderCaptions() {
    return kRenewOrderCaptions;
}

std::span<const TLetterCaption> SubscribeCaptions() {
    return kSubscribeCaptions;
}

std::string_view CaptionText(std::span<const TLetterCaption> table, std::string_view control) {
    // A linear search that returns the first match; the view points into the static table, so it
    // outlives the call. An unknown control gives an empty view.
    for (const TLetterCaption& caption : table)
        if (caption.Control == control)
            return caption.Text;
    return {};
}

std::string LocalizedCaption(std::string_view section, std::span<const TLetterCaption> table,
                             std::string_view control) {
    // Uses the table's key in the given section, so the caller must pass the section that matches
    // the table; an unknown control gives an empty string without any lookup.
    for (const TLetterCaption& caption : table)
        if (caption.Control == control)
            return LangGetMessage(section, caption.Key, caption.Text);
    return {};
}

} // namespace orv
