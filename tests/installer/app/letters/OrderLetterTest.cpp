/*
 * Checks the subject and the line-by-line body built for each kind of order letter, the values an
 * order carries for each kind, and the text put on the clipboard. Every case starts from OrderForm
 * or SubscribeForm, changes a few fields and lists the whole expected body. That body is kHead
 * followed by indented key-and-value lines. Which lines appear depends on the kind, the dialog and
 * the subscription flags.
 */
#include "installer/app/letters/OrderLetter.h"

#include "installer/app/letters/LetterHandOver.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The letter's head, the same for every order.
const std::vector<std::string> kHead = {
    "{**************************************************************}",
    "{*                  Заказ обновления программы                *}",
    "{*                    Программы семейства ОРВ                 *}",
    "{*                        www.orv.example                     *}",
    "{**************************************************************}",
    " ",
    "[RenewOrder]",
};

// Copies the fixed head and appends the case's own lines after it.
std::vector<std::string> Letter(std::vector<std::string> tail) {
    std::vector<std::string> lines = kHead;
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

TLetterForm OrderForm(TOrderKind kind) {
    TLetterForm form;
    form.Kind = kind;
    form.ProgramSlot = 1;
    form.ProgramId = "ORVAUTO";
    form.ProgramName = "ОРВ-Авто";
    form.FromVersion = "5.10";
    form.FromDate = "01.02.2024";
    form.ToDate = "15.02.2024";
    form.Settings.ToAddress = "me@example.org";
    form.Settings.MaxLetterSize = 3000;
    form.Settings.MaxLettersSize = 0;
    return form;
}

// The same order opened in the subscribe dialog with every subscriber field filled, so the
// subscription cases show all five subscriber lines.
TLetterForm SubscribeForm(TOrderKind kind) {
    TLetterForm form = OrderForm(kind);
    form.Dialog = TLetterDialog::Subscribe;
    form.Settings.SubscriberFIO = "Иванов И. И.";
    form.Settings.SubscriberOrg = "ООО Ромашка";
    form.Settings.SubscriberTown = "Тверь";
    form.Settings.SubscriberPhone = "+7 000";
    form.Settings.SubscriberAltEMail = "alt@example.org";
    return form;
}

struct TLetterCase {
    const char* Name;
    TLetterForm Form;
    std::string Subject;
    std::vector<std::string> Body;
};

std::vector<TLetterCase> Cases() {
    std::vector<TLetterCase> cases;
    {
        TLetterForm form = OrderForm(TOrderKind::Update);
        // With LastVersion left at its default, ToVersion prints the placeholder X.XX. CanDistrib
        // set to true prints CanDistr 1.
        form.CanDistrib = true;
        cases.push_back(
            {"update to the last version", form, "Заказ обновления программы ОРВ-Авто",
             Letter({"  OrderType   : RenewOrder", "  ProgramID   : ORVAUTO",
                     "  ProgramName : ОРВ-Авто", "  ToAddress   : me@example.org",
                     "  FromVersion : 5.10", "  ToVersion   : X.XX", "  CanDistr    : 1",
                     "  MaxLetterSize  : 3000", "  MaxLettersSize : 0"})});
    }
    {
        TLetterForm form = OrderForm(TOrderKind::Update);
        // Turning LastVersion off prints the chosen ToVersion, and CanDistrib left false prints 0.
        form.LastVersion = false;
        form.ToVersion = "5.12";
        cases.push_back(
            {"update to a version", form, "Заказ обновления программы ОРВ-Авто",
             Letter({"  OrderType   : RenewOrder", "  ProgramID   : ORVAUTO",
                     "  ProgramName : ОРВ-Авто", "  ToAddress   : me@example.org",
                     "  FromVersion : 5.10", "  ToVersion   : 5.12", "  CanDistr    : 0",
                     "  MaxLetterSize  : 3000", "  MaxLettersSize : 0"})});
    }
    // A distribution order has no version lines at all.
    cases.push_back({"distribution", OrderForm(TOrderKind::Distribution),
                     "Заказ дистрибутива программы ОРВ-Авто",
                     Letter({"  OrderType   : DistrOrder", "  ProgramID   : ORVAUTO",
                             "  ProgramName : ОРВ-Авто", "  ToAddress   : me@example.org",
                             "  MaxLetterSize  : 3000", "  MaxLettersSize : 0"})});
    // A currency-rate order ignores the form's program id and name and prints fixed ones. It
    // prints the date range instead of versions.
    cases.push_back(
        {"currency rates", OrderForm(TOrderKind::CbrCourses), "Заказ курсов валют ЦБ России",
         Letter({"  OrderType   : CbrCoursesOrder", "  ProgramID   : CBR_COURSES",
                 "  ProgramName : Курсы валют ЦБ России", "  ToAddress   : me@example.org",
                 "  FromDate    : 01.02.2024", "  ToDate      : 15.02.2024",
                 "  MaxLetterSize  : 3000", "  MaxLettersSize : 0"})});
    {
        TLetterForm form = SubscribeForm(TOrderKind::Update);
        // A program subscription prints FromVersion and the mode name, then the subscriber lines,
        // the size limits and SendRenewFilesToLastVersion, which defaults to 1.
        form.Mode = TSubscribeMode::Links;
        cases.push_back(
            {"subscription to a program", form, "Заказ обновления программы ОРВ-Авто",
             Letter({"  OrderType   : Subscribe", "  ProgramID   : ORVAUTO",
                     "  ProgramName : ОРВ-Авто", "  ToAddress   : me@example.org",
                     "  FromVersion : 5.10", "  SubscribeMode   : Links",
                     "  SubscriberFIO   : Иванов И. И.", "  SubscriberOrg   : ООО Ромашка",
                     "  SubscriberTown  : Тверь", "  SubscriberPhone : +7 000",
                     "  SubscriberAltEMail : alt@example.org", "  MaxLetterSize  : 3000",
                     "  MaxLettersSize : 0", "  SendRenewFilesToLastVersion : 1"})});
    }
    {
        TLetterForm form = SubscribeForm(TOrderKind::CbrCourses);
        // For currency rates neither FromVersion nor SubscribeMode appears, even though a mode is
        // set.
        form.Mode = TSubscribeMode::News;
        form.SendRenewFilesToLastVersion = false;
        cases.push_back(
            {"subscription to currency rates", form, "Заказ курсов валют ЦБ России",
             Letter({"  OrderType   : Subscribe", "  ProgramID   : CBR_COURSES",
                     "  ProgramName : Курсы валют ЦБ России", "  ToAddress   : me@example.org",
                     "  SubscriberFIO   : Иванов И. И.", "  SubscriberOrg   : ООО Ромашка",
                     "  SubscriberTown  : Тверь", "  SubscriberPhone : +7 000",
                     "  SubscriberAltEMail : alt@example.org", "  MaxLetterSize  : 3000",
                     "  MaxLettersSize : 0", "  SendRenewFilesToLastVersion : 0"})});
    }
    {
        TLetterForm form = SubscribeForm(TOrderKind::Update);
        // Unsubscribing keeps only the type, the program and the address, with no size limits or
        // subscriber lines.
        form.Unsubscribe = true;
        cases.push_back({"unsubscription", form, "Заказ обновления программы ОРВ-Авто",
                         Letter({"  OrderType   : Unsubscribe", "  ProgramID   : ORVAUTO",
                                 "  ProgramName : ОРВ-Авто", "  ToAddress   : me@example.org"})});
    }
    {
        TLetterForm form = SubscribeForm(TOrderKind::Update);
        // Asking for subscription information leaves only the order type and the address; even the
        // program id and name are dropped.
        form.OrderSubscribeInfo = true;
        cases.push_back(
            {"subscription information", form, "Заказ обновления программы ОРВ-Авто",
             Letter({"  OrderType   : SubscribeInfo", "  ToAddress   : me@example.org"})});
    }
    {
        TLetterForm form = OrderForm(TOrderKind::Distribution);
        // An empty program id or name drops its line entirely, while an empty ToAddress still
        // prints its line with nothing after the colon. The subject keeps its trailing blank.
        form.ProgramId.clear();
        form.ProgramName.clear();
        form.Settings.ToAddress.clear();
        cases.push_back({"no program and no address", form, "Заказ дистрибутива программы ",
                         Letter({"  OrderType   : DistrOrder", "  ToAddress   : ",
                                 "  MaxLetterSize  : 3000", "  MaxLettersSize : 0"})});
    }
    return cases;
}

TEST(OrderLetter, EveryOrderTypeGivesItsWholeLetter) {
    for (const TLetterCase& c : Cases()) {
        EXPECT_EQ(LetterSubject(c.Form), c.Subject) << c.Name;
        // The whole line vector is compared, so a missing, extra or reordered line fails the case
        // named in the message.
        EXPECT_EQ(LetterBody(c.Form), c.Body) << c.Name;
    }
}

TEST(OrderLetter, OrderValuesOfEachKind) {
    TLetterForm form = OrderForm(TOrderKind::Distribution);
    TOrderValues values = OrderValues(form);
    // A distribution order has no real versions, so both values are the placeholder.
    EXPECT_EQ(values.FromValue, "X.XX");
    EXPECT_EQ(values.ToValue, "X.XX");
    form = SubscribeForm(TOrderKind::CbrCourses);
    // A currency-rate subscription gets the fixed program id and an empty FromValue. A program
    // subscription carries its FromVersion, 5.10.
    values = OrderValues(form);
    EXPECT_EQ(values.ProgramId, "CBR_COURSES");
    EXPECT_EQ(values.FromValue, "");
    form = SubscribeForm(TOrderKind::Update);
    EXPECT_EQ(OrderValues(form).FromValue, "5.10");
}

TEST(OrderLetter, TheClipboardGetsRecipientAndSubjectAfterTheirLabels) {
    const TLetterForm form = OrderForm(TOrderKind::Distribution);
    // The label lines hold the order mailbox behind a fixed Cyrillic display name, then the
    // subject, then an empty line.
    std::string expected = "Получатель: Заказ обновлений <orders@orv.example>\r\n"
                           "Тема: Заказ дистрибутива программы ОРВ-Авто\r\n\r\n";
    const std::vector<std::string> body = LetterBody(form);
    // Body lines are joined by CRLF, with none after the last line.
    for (std::size_t i = 0; i < body.size(); ++i)
        expected += body[i] + (i + 1 < body.size() ? "\r\n" : "");
    EXPECT_EQ(ClipboardLetter(form, "orders@orv.example"), expected);
}

} // namespace
} // namespace orv
