/*
 * Tests the rules of the order and subscription letter dialogs. It checks which controls each
 * dialog, order kind, box and subscribe mode enables, how the subscription boxes and the mode
 * change each other, and which first problem validation reports with its field. It also checks how
 * the program pick list and a program's installed copy fill in the form.
 */
#include "installer/app/letters/LetterRules.h"

#include "installer/app/letters/LetterPrograms.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TLetterForm Form(TLetterDialog dialog, TOrderKind kind) {
    TLetterForm form;
    form.Dialog = dialog;
    form.Kind = kind;
    return form;
}

TEST(LetterRules, TheOrderDialogEnablesByOrderKind) {
    // Each row gives a kind and the expected enabling. FromVersion must follow VersionGroup, and
    // size limits stay on for every kind.
    struct {
        TOrderKind Kind;
        bool ProgramList, VersionGroup, Dates;
    } const cases[] = {
        {TOrderKind::Update, true, true, false},
        {TOrderKind::Distribution, true, false, false},
        {TOrderKind::CbrCourses, false, false, true},
    };
    for (const auto& c : cases) {
        const TLetterEnabling e = LetterEnabling(Form(TLetterDialog::RenewOrder, c.Kind));
        EXPECT_EQ(e.ProgramList, c.ProgramList) << static_cast<int>(c.Kind);
        EXPECT_EQ(e.VersionGroup, c.VersionGroup) << static_cast<int>(c.Kind);
        EXPECT_EQ(e.FromVersion, c.VersionGroup) << static_cast<int>(c.Kind);
        EXPECT_EQ(e.Dates, c.Dates) << static_cast<int>(c.Kind);
        EXPECT_TRUE(e.SizeLimits);
    }
}

TEST(LetterRules, TheSubscriptionDialogEnablesByKindBoxesAndType) {
    // In these rows, unsubscribing keeps only the program list, and only for updates, while
    // ordering subscription information turns everything off. Currency courses turn off the
    // program list, version and mode, news mode turns off sending renew files, and size limits
    // follow the subscriber fields.
    struct {
        TOrderKind Kind;
        bool Unsubscribe, Info;
        TSubscribeMode Mode;
        bool ProgramList, FromVersion, SubscribeMode, SendRenewFiles, Subscriber;
    } const cases[] = {
        {TOrderKind::Update, false, false, TSubscribeMode::Files, true, true, true, true, true},
        {TOrderKind::Update, false, false, TSubscribeMode::News, true, true, true, false, true},
        {TOrderKind::CbrCourses, false, false, TSubscribeMode::Links, false, false, false, true,
         true},
        {TOrderKind::Update, true, false, TSubscribeMode::Files, true, false, false, false, false},
        {TOrderKind::Update, false, true, TSubscribeMode::Files, false, false, false, false, false},
        {TOrderKind::CbrCourses, true, false, TSubscribeMode::Files, false, false, false, false,
         false},
    };
    for (const auto& c : cases) {
        TLetterForm form = Form(TLetterDialog::Subscribe, c.Kind);
        form.Unsubscribe = c.Unsubscribe;
        form.OrderSubscribeInfo = c.Info;
        form.Mode = c.Mode;
        const TLetterEnabling e = LetterEnabling(form);
        const auto where = testing::Message() << static_cast<int>(c.Kind) << c.Unsubscribe << c.Info
                                              << static_cast<int>(c.Mode);
        EXPECT_EQ(e.ProgramList, c.ProgramList) << where;
        EXPECT_EQ(e.FromVersion, c.FromVersion) << where;
        EXPECT_EQ(e.SubscribeMode, c.SubscribeMode) << where;
        EXPECT_EQ(e.SendRenewFiles, c.SendRenewFiles) << where;
        EXPECT_EQ(e.SubscriberFields, c.Subscriber) << where;
        EXPECT_EQ(e.SizeLimits, c.Subscriber) << where;
    }
}

TEST(LetterRules, TheSubscriptionBoxesExcludeEachOtherAndNewsComeWithoutFiles) {
    TLetterForm form = Form(TLetterDialog::Subscribe, TOrderKind::Update);
    // Setting one box clears the other. After Unsubscribe then OrderSubscribeInfo only the latter
    // is set, setting Unsubscribe again clears it, and clearing Unsubscribe leaves both off.
    SetUnsubscribe(form, true);
    SetOrderSubscribeInfo(form, true);
    EXPECT_FALSE(form.Unsubscribe);
    EXPECT_TRUE(form.OrderSubscribeInfo);
    SetUnsubscribe(form, true);
    EXPECT_FALSE(form.OrderSubscribeInfo);
    SetUnsubscribe(form, false);
    EXPECT_FALSE(form.Unsubscribe);
    EXPECT_FALSE(form.OrderSubscribeInfo);

    // News mode clears SendRenewFilesToLastVersion, and Links sets it again.
    SetSubscribeMode(form, TSubscribeMode::News);
    EXPECT_FALSE(form.SendRenewFilesToLastVersion);
    SetSubscribeMode(form, TSubscribeMode::Links);
    EXPECT_TRUE(form.SendRenewFilesToLastVersion);
}

TEST(LetterRules, ValidationNamesTheFirstProblemAndItsField) {
    // Each case is a changed copy of a complete form, whether it goes by SMTP, and the expected
    // first problem's field and message, or no field when it should pass.
    struct TCase {
        const char* Name;
        TLetterForm Form;
        bool Smtp;
        std::optional<TLetterField> Field;
        std::string Message;
    };
    TLetterForm complete = Form(TLetterDialog::RenewOrder, TOrderKind::Update);
    complete.ProgramId = "ORVAUTO";
    complete.FromVersion = "1.0";
    complete.Settings.ToAddress = "me@example.org";
    complete.Settings.ServerAddr = "smtp.example.org";
    // The complete form passes even by SMTP, because it has both a recipient and a server address.
    std::vector<TCase> cases = {{"complete", complete, true, std::nullopt, ""}};
    // add copies the complete form and applies change to it, so each case differs from the
    // complete form only by what its lambda alters.
    auto add = [&](const char* name, bool smtp, std::optional<TLetterField> field,
                   std::string message, auto change) {
        TLetterForm form = complete;
        change(form);
        cases.push_back({name, form, smtp, field, std::move(message)});
    };
    add("no program", false, TLetterField::ProgramList, "Не выбрана программа.",
        [](TLetterForm& f) { f.ProgramId.clear(); });
    add("no program for a distribution", false, TLetterField::ProgramList, "Не выбрана программа.",
        [](TLetterForm& f) {
            f.ProgramId.clear();
            f.Kind = TOrderKind::Distribution;
        });
    add("currency rates need no program", true, std::nullopt, "", [](TLetterForm& f) {
        f.ProgramId.clear();
        f.Kind = TOrderKind::CbrCourses;
    });
    // A version of a single blank counts as empty.
    add("no version", false, TLetterField::FromVersion, "Не заполнен номер версии программы.",
        [](TLetterForm& f) { f.FromVersion = " "; });
    add("a distribution needs no version", false, std::nullopt, "", [](TLetterForm& f) {
        f.FromVersion.clear();
        f.Kind = TOrderKind::Distribution;
    });
    // The recipient is required only when sending by SMTP; without SMTP an empty address passes.
    add("no address, by SMTP", true, TLetterField::ToAddress, "Не заполнен адрес получателя.",
        [](TLetterForm& f) { f.Settings.ToAddress.clear(); });
    add("no address, to the clipboard", false, std::nullopt, "",
        [](TLetterForm& f) { f.Settings.ToAddress.clear(); });
    add("no server", true, TLetterField::ServerAddr, "Не заполнен адрес почтового сервера.",
        [](TLetterForm& f) { f.Settings.ServerAddr.clear(); });
    // With LastVersion off, the ordered version is required and must differ from FromVersion 1.0.
    add("no version ordered", false, TLetterField::ToVersion,
        "Не заполнен номер заказываемой версии.", [](TLetterForm& f) { f.LastVersion = false; });
    add("the same version", false, TLetterField::ToVersion,
        "Номера версий не могут быть одинаковыми.", [](TLetterForm& f) {
            f.LastVersion = false;
            f.ToVersion = "1.0";
        });
    add("another version", false, std::nullopt, "", [](TLetterForm& f) {
        f.LastVersion = false;
        f.ToVersion = "1.1";
    });
    // The subscription dialog does not apply the order's rule on the ordered version, and the next
    // two cases show it needs no program with the information box and no version when
    // unsubscribing.
    add("the order's rules are not the subscription's", false, std::nullopt, "",
        [](TLetterForm& f) {
            f.Dialog = TLetterDialog::Subscribe;
            f.LastVersion = false;
        });
    add("no program with subscription information", false, std::nullopt, "", [](TLetterForm& f) {
        f.Dialog = TLetterDialog::Subscribe;
        f.OrderSubscribeInfo = true;
        f.ProgramId.clear();
    });
    add("no version when unsubscribing", false, std::nullopt, "", [](TLetterForm& f) {
        f.Dialog = TLetterDialog::Subscribe;
        f.Unsubscribe = true;
        f.FromVersion.clear();
    });
    for (const TCase& c : cases) {
        const auto problem = ValidateLetter(c.Form, c.Smtp);
        // The ASSERT ends the test at the first case whose result is wrong, so *c.Field is read
        // only when a problem is expected.
        ASSERT_EQ(problem.has_value(), c.Field.has_value()) << c.Name;
        if (problem) {
            EXPECT_EQ(problem->Field, *c.Field) << c.Name;
            EXPECT_EQ(problem->Message, c.Message) << c.Name;
        }
    }
}

// The emulated root is set up before each test, and TProductTypeTable provides the program slots
// read by the pick list and set-up.
class LetterPrograms : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }
    test::TTestRoot Root;
    TProductTypeTable Table;
};

TEST_F(LetterPrograms, ThePickListHoldsTheNamedSlots) {
    const auto list = ProgramPickList(Table);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Slot, 1);
    EXPECT_EQ(list[0].Name, "ОРВ-Авто: расчет таможенных платежей");
    EXPECT_EQ(list[2].Slot, 3);
}

TEST_F(LetterPrograms, SetUpForAnInstalledProgramShowsItsNameAndVersion) {
    // Setup.ini in the program folder gives the product identifier, its display name and its
    // installed version.
    Root.Write("drive_c/Auto/Setup.ini", "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                         "ProductName1=Auto here\r\nVersion=5.10\r\n");
    TLetterForm form;
    form.LastVersion = true;
    // An installed folder, with no identifier and slot 0, makes an update order from the version
    // found there, and LastVersion stays on.
    SetUpForProgram(form, Table, "C:\\Auto", "", 0);
    EXPECT_EQ(form.Kind, TOrderKind::Update);
    EXPECT_EQ(form.ProgramId, "ORVAUTO");
    EXPECT_EQ(form.ProgramSlot, 1);
    EXPECT_EQ(form.ProgramName, "Auto here");
    EXPECT_EQ(form.FromVersion, "5.10");
    EXPECT_EQ(form.InstalledDir, "C:\\Auto");
    EXPECT_TRUE(form.LastVersion);
}

TEST_F(LetterPrograms, SetUpWithAnIdentifierOrdersFromAnyVersion) {
    TLetterForm form;
    // An identifier alone takes the table's slot and name, and the version becomes the placeholder
    // X.XX.
    SetUpForProgram(form, Table, "", "orvtools", 0);
    EXPECT_EQ(form.ProgramSlot, 3);
    EXPECT_EQ(form.ProgramName, "Сервисные программы ОРВ");
    EXPECT_EQ(form.FromVersion, "X.XX");
    // Given only slot 2, the order becomes a currency-course one.
    SetUpForProgram(form, Table, "", "", 2);
    EXPECT_EQ(form.Kind, TOrderKind::CbrCourses);
    EXPECT_EQ(form.ProgramSlot, 3);

    // The subscription dialog has no distribution order.
    TLetterForm subscription;
    subscription.Dialog = TLetterDialog::Subscribe;
    SetUpForProgram(subscription, Table, "", "ORVAUTO", 1);
    EXPECT_EQ(subscription.Kind, TOrderKind::Update);
    EXPECT_EQ(subscription.FromVersion, "X.XX");
}

TEST_F(LetterPrograms, ChoosingAProgramLooksForItsInstalledCopy) {
    TLetterForm form;
    form.LastVersion = false;
    form.ToVersion = "9.9";
    form.FromVersion = "1.0";
    // With no installed copy found, choosing slot 1 makes a distribution order, clears both
    // versions and turns LastVersion back on.
    ChooseProgram(form, Table, 1);
    EXPECT_EQ(form.Kind, TOrderKind::Distribution);
    EXPECT_EQ(form.ProgramId, "ORVAUTO");
    EXPECT_EQ(form.FromVersion, "");
    EXPECT_EQ(form.ToVersion, "");
    EXPECT_TRUE(form.LastVersion);

    // Once orv.ini gives C:\Auto as the install path and that folder holds InstCfg.ini and
    // Setup.ini, the same choice becomes an update from the installed 5.10.
    Root.Write("drive_c/Auto/InstCfg.ini", "");
    Root.Write("drive_c/Auto/Setup.ini", "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                         "ProductName1=Auto\r\nVersion=5.10\r\n");
    Root.Write("drive_c/windows/orv.ini",
               "[ORVAUTO]\r\nProductID=ORVAUTO\r\nInstallPath=C:\\Auto\r\n");
    ChooseProgram(form, Table, 1);
    EXPECT_EQ(form.Kind, TOrderKind::Update);
    EXPECT_EQ(form.InstalledDir, "C:\\Auto");
    EXPECT_EQ(form.FromVersion, "5.10");
}

} // namespace
} // namespace orv
