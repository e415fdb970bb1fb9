/*
 * Drives the order and subscription letter dialogs through their widgets on an emulated machine.
 * The tests check enabling by order kind, an installed program read from its Setup.ini, filtering
 * in the version edits, the order of validation, saving and reloading settings around the
 * subscription, and SMTP sending against a local test server. `Capture` sends ShowMessage output
 * into `Messages`, prefixed "error: " or "info: ", so `LastMessage` can check the latest outcome.
 * `Type` clears a line edit and then sends each character as a key event, so the edits' filters
 * see typed input.
 */
#include "installer/app/letters/LetterSettings.h"
#include "installer/app/ui/letters/RenewOrderDialog.h"
#include "installer/app/ui/letters/SubscribeDialog.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"
#include "tests/support/TinySmtpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace orv {
namespace {

class LetterDialogs : public ::testing::Test {
protected:
    void SetUp() override { EmulatedRoot(); }

    template <typename T = QWidget> T* Child(QWidget& dialog, const char* name) {
        T* child = dialog.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Messages go to `Messages` instead of a box.
    void Capture(TSendLetterDialog& dialog) {
        // The prefix makes the kind of each message part of the compared string, so an expectation
        // fails when an info message arrives where an error was expected, and the other way round.
        dialog.ShowMessage = [this](bool error, const std::string& text) {
            Messages.push_back((error ? "error: " : "info: ") + text);
        };
    }
    void Click(QWidget& dialog, const char* name) { Child<QAbstractButton>(dialog, name)->click(); }
    void Type(QWidget& dialog, const char* name, const QString& text) {
        auto* edit = Child<QLineEdit>(dialog, name);
        // Select-all followed by Delete empties the edit, so Type with an empty string leaves it
        // blank.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // As typed, one character after the other (also Cyrillic ones).
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // An empty string stands for "nothing shown yet", which no captured message can equal because
    // each one carries a prefix.
    std::string LastMessage() const { return Messages.empty() ? "" : Messages.back(); }

    test::TTestRoot Root;
    TProductTypeTable Products;
    std::vector<std::string> Messages;
};

TEST_F(LetterDialogs, TheOrderDialogEnablesByOrderKind) {
    TRenewOrderDialog dialog(nullptr, Products);
    dialog.SetUpForProgram("", "ORVAUTO", 0);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Заказать обновление по E-Mail");
    EXPECT_EQ(Child<QRadioButton>(dialog, "rbProgramName")->text().toStdString(), "Обновление");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbProgramName")->isChecked());
    // Each row names a radio button and the expected enabled state of the program list with its
    // label, of the version controls, and of the date edits.
    struct {
        const char* Radio;
        bool List, Versions, Dates;
    } const cases[] = {
        {"rbProgramDistrib", true, false, false},
        {"rbCbrCourses", false, false, true},
        {"rbProgramName", true, true, false},
    };
    for (const auto& c : cases) {
        Click(dialog, c.Radio);
        EXPECT_EQ(Child(dialog, "edtProgramList")->isEnabled(), c.List) << c.Radio;
        EXPECT_EQ(Child(dialog, "Label2")->isEnabled(), c.List) << c.Radio;
        EXPECT_EQ(Child(dialog, "edtFromVersion")->isEnabled(), c.Versions) << c.Radio;
        EXPECT_EQ(Child(dialog, "rbToVersion")->isEnabled(), c.Versions) << c.Radio;
        EXPECT_EQ(Child(dialog, "cbCanDistrib")->isEnabled(), c.Versions) << c.Radio;
        EXPECT_EQ(Child(dialog, "edtFromDate")->isEnabled(), c.Dates) << c.Radio;
        EXPECT_EQ(Child(dialog, "edtToDate")->isEnabled(), c.Dates) << c.Radio;
    }
    // The from-date starts at today; the spin limits are 20000 in steps of 100 for the letter size
    // and 100 for the total size.
    EXPECT_EQ(Child<QDateEdit>(dialog, "edtFromDate")->date(), QDate::currentDate());
    EXPECT_EQ(Child<QSpinBox>(dialog, "edtMaxLetterSize")->maximum(), 20000);
    EXPECT_EQ(Child<QSpinBox>(dialog, "edtMaxLetterSize")->singleStep(), 100);
    EXPECT_EQ(Child<QSpinBox>(dialog, "edtMaxLettersSize")->maximum(), 100);
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtPassword")->echoMode(), QLineEdit::Password);
}

TEST_F(LetterDialogs, TheOrderDialogShowsAnInstalledProgram) {
    // The Setup.ini lists ORVAUTO with a product name and version. Pointing the dialog at C:\Auto
    // is expected to fill the list and the version and select rbLastVersion.
    Root.Write("drive_c/Auto/Setup.ini", "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                                         "ProductName1=Auto here\r\nVersion=5.10\r\n");
    TRenewOrderDialog dialog(nullptr, Products);
    dialog.SetUpForProgram("C:\\Auto", "", 0);
    dialog.show();
    EXPECT_EQ(Child<QComboBox>(dialog, "edtProgramList")->currentText().toStdString(), "Auto here");
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtFromVersion")->text().toStdString(), "5.10");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbLastVersion")->isChecked());
    EXPECT_EQ(dialog.Form().ProgramId, "ORVAUTO");
}

TEST_F(LetterDialogs, PickingAProgramWithoutAnInstalledCopyOrdersItsDistribution) {
    TRenewOrderDialog dialog(nullptr, Products);
    dialog.SetUpForProgram("", "", 0);
    dialog.show();
    auto* list = Child<QComboBox>(dialog, "edtProgramList");
    // The list holds three programs from the product table, and index 2 is ORVTOOLS.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->maxVisibleItems(), 20);
    list->setCurrentIndex(2);
    // Qt emits activated only for user choices, not from setCurrentIndex, so the test emits it
    // itself. A program with no installed copy switches to rbProgramDistrib and clears
    // FromVersion.
    emit list->activated(2);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbProgramDistrib")->isChecked());
    EXPECT_EQ(dialog.Form().ProgramId, "ORVTOOLS");
    EXPECT_EQ(dialog.Form().FromVersion, "");
}

TEST_F(LetterDialogs, TheVersionEditsTakeDigitsAndDotsOnly) {
    TRenewOrderDialog dialog(nullptr, Products);
    dialog.SetUpForProgram("", "ORVAUTO", 0);
    dialog.show();
    // Letters, spaces, '-' and ',' are dropped, so "1a.2 b-3," becomes "1.23"; Backspace then
    // removes the 3, leaving "1.2".
    Type(dialog, "edtFromVersion", "1a.2 b-3,");
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtFromVersion")->text().toStdString(), "1.23");
    QTest::keyClick(Child<QLineEdit>(dialog, "edtFromVersion"), Qt::Key_Backspace);
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtFromVersion")->text().toStdString(), "1.2");
    Type(dialog, "edtToVersion", "v7.0");
    EXPECT_EQ(Child<QLineEdit>(dialog, "edtToVersion")->text().toStdString(), "7.0");
}

TEST_F(LetterDialogs, TheOrderDialogValidatesBeforeAnyWayOfSending) {
    TRenewOrderDialog dialog(nullptr, Products);
    Capture(dialog);
    dialog.SetUpForProgram("", "", 0);
    dialog.show();
    // With no program chosen, both the clipboard button and the e-mail-program button report the
    // same error before any other check.
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "error: Не выбрана программа.");
    Click(dialog, "btnEMailProgram");
    EXPECT_EQ(LastMessage(), "error: Не выбрана программа.");

    dialog.SetUpForProgram("", "ORVAUTO", 0);
    // Checks come in order: an empty from-version, then a missing to-version once rbToVersion is
    // chosen, then equal versions. "5.2" passes them all.
    Type(dialog, "edtFromVersion", "");
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "error: Не заполнен номер версии программы.");

    Type(dialog, "edtFromVersion", "5.1");
    Click(dialog, "rbToVersion");
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "error: Не заполнен номер заказываемой версии.");
    Type(dialog, "edtToVersion", "5.1");
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "error: Номера версий не могут быть одинаковыми.");
    Type(dialog, "edtToVersion", "5.2");

    // Addresses are checked for SMTP only.
    Type(dialog, "edtToAddress", "");
    Type(dialog, "edtServerAddr", "");
    Messages.clear();
    // Messages is cleared first, so LastMessage shows only Execute's result. Execute checks the
    // recipient first and the server address second.
    Click(dialog, "btnExecute");
    EXPECT_EQ(LastMessage(), "error: Не заполнен адрес получателя.");
    Type(dialog, "edtToAddress", "me@example.org");
    Click(dialog, "btnExecute");
    EXPECT_EQ(LastMessage(), "error: Не заполнен адрес почтового сервера.");

    // Copying to the clipboard is accepted with an empty recipient, since the address checks only
    // apply to Execute.
    Type(dialog, "edtToAddress", "");
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "info: Скопировано в буфер обмена.");
    const std::string copied = QApplication::clipboard()->text().toStdString();
    // rfind(text, 0) == 0 is a starts-with test: the letter opens with the recipient line, the
    // subject, a blank line and "{****".
    EXPECT_EQ(copied.rfind("Получатель: Заказ обновлений <orders@orv.example>\r\n"
                           "Тема: Заказ обновления программы ОРВ-Авто: расчет таможенных платежей"
                           "\r\n\r\n{****",
                           0),
              0u)
        << copied;
    EXPECT_NE(copied.find("  ToVersion   : 5.2\r\n"), std::string::npos) << copied;
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(LetterDialogs, SettingsAreSavedWithTheDialogAndReadAgainAfterTheSubscription) {
    {
        TRenewOrderDialog dialog(nullptr, Products);
        // The kind 2 given here is the value OpenSubscription receives. Inside the callback the
        // stored server address is already the typed one, so the settings are saved before the
        // subscription opens.
        dialog.SetUpForProgram("", "", 2);
        dialog.show();
        Type(dialog, "edtServerAddr", "smtp.example.org");
        Type(dialog, "edtPassword", QString::fromUtf8("пароль"));
        Click(dialog, "cbUseSecureChannel");
        Click(dialog, "btnSenderEMail"); // copies the (loaded, empty) address
        Type(dialog, "edtToAddress", "me@example.org");
        int kind = -1;
        dialog.OpenSubscription = [&](const std::string&, const std::string&, int k) {
            kind = k;
            EXPECT_EQ(LoadLetterSettings().ServerAddr, "smtp.example.org");
            TLetterSettings changed = LoadLetterSettings();
            changed.SenderEMail = "Я <me@example.org>";
            SaveLetterSettings(changed);
        };
        Click(dialog, "btnSubscribe");
        EXPECT_EQ(kind, 2);
        // The sender address changed inside the callback is shown afterwards, so the dialog reads
        // the settings again after the subscription returns.
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtSenderEMail")->text().toStdString(),
                  "Я <me@example.org>");
    }
    // After the dialog is destroyed, the stored settings hold the server, password, TLS flag and
    // recipient entered above.
    const TLetterSettings stored = LoadLetterSettings();
    EXPECT_EQ(stored.ServerAddr, "smtp.example.org");
    EXPECT_EQ(stored.Password, "пароль");
    EXPECT_TRUE(stored.UseTLS);
    EXPECT_EQ(stored.ToAddress, "me@example.org");
}

TEST_F(LetterDialogs, ALetterSentBySmtpClosesTheDialog) {
    TRenewOrderDialog dialog(nullptr, Products);
    Capture(dialog);
    dialog.SetUpForProgram("", "", 2);
    dialog.show();
    Type(dialog, "edtToAddress", "me@example.org");
    Type(dialog, "edtServerAddr", "127.0.0.1");
    {
        // The send is expected to fail with this server and to leave the dialog open. The server
        // is destroyed at the end of the block.
        test::TTinySmtpServer server("RCPT");
        Type(dialog, "edtServerPort", QString::number(server.Port));
        Click(dialog, "btnExecute");
    }
    EXPECT_EQ(LastMessage().rfind("error: Ошибка при отправке письма-заказа: ", 0), 0u)
        << LastMessage();
    EXPECT_TRUE(dialog.isVisible());
    // A default server on a new port is expected to accept the letter: an info message, Accepted,
    // and the dialog hidden.
    test::TTinySmtpServer server;
    Type(dialog, "edtServerPort", QString::number(server.Port));
    Click(dialog, "btnExecute");
    EXPECT_EQ(LastMessage(), "info: Заказ успешно отправлен.");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LetterDialogs, TheSubscriptionDialogEnablesByKindAndBoxes) {
    TSubscribeDialog dialog(nullptr, Products);
    Capture(dialog);
    // Kind 1 is expected to select rgpSubscribeMode1 with the last-version box checked;
    // rbProgramDistrib is hidden in this dialog.
    dialog.SetUpForProgram("", "ORVAUTO", 1);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Подписка на обновления");
    EXPECT_FALSE(Child(dialog, "rbProgramDistrib")->isVisible());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rbProgramName")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "rgpSubscribeMode1")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "cbSendRenewFilesToLastVersion")->isChecked());

    // Mode 0 unchecks and disables the last-version box; mode 2 checks it and enables it again.
    Click(dialog, "rgpSubscribeMode0");
    EXPECT_FALSE(Child<QCheckBox>(dialog, "cbSendRenewFilesToLastVersion")->isChecked());
    EXPECT_FALSE(Child(dialog, "cbSendRenewFilesToLastVersion")->isEnabled());
    Click(dialog, "rgpSubscribeMode2");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "cbSendRenewFilesToLastVersion")->isChecked());
    EXPECT_TRUE(Child(dialog, "cbSendRenewFilesToLastVersion")->isEnabled());

    // Unsubscribing disables the subscriber and version fields but keeps the program list.
    // Checking cbOrderSubscribeInfo unchecks Unsubscribe and disables the list, and a second click
    // enables both again.
    Click(dialog, "cbUnsubscribe");
    for (const char* name :
         {"edtSubscriberFIO", "edtSubscriberAltEMail", "edtMaxLetterSize", "edtMaxLettersSize",
          "edtFromVersion", "rgpSubscribeMode", "cbSendRenewFilesToLastVersion"})
        EXPECT_FALSE(Child(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(Child(dialog, "edtProgramList")->isEnabled());
    Click(dialog, "cbOrderSubscribeInfo");
    EXPECT_FALSE(Child<QCheckBox>(dialog, "cbUnsubscribe")->isChecked());
    EXPECT_FALSE(Child(dialog, "edtProgramList")->isEnabled());
    Click(dialog, "cbOrderSubscribeInfo");
    EXPECT_TRUE(Child(dialog, "edtSubscriberFIO")->isEnabled());
    EXPECT_TRUE(Child(dialog, "edtProgramList")->isEnabled());

    // CBR courses disables the program, version and mode controls but keeps the subscriber name,
    // and the copied letter names CBR_COURSES.
    Click(dialog, "rbCbrCourses");
    EXPECT_FALSE(Child(dialog, "edtProgramList")->isEnabled());
    EXPECT_FALSE(Child(dialog, "edtFromVersion")->isEnabled());
    EXPECT_FALSE(Child(dialog, "rgpSubscribeMode")->isEnabled());
    EXPECT_TRUE(Child(dialog, "edtSubscriberFIO")->isEnabled());

    Type(dialog, "edtSubscriberFIO", QString::fromUtf8("Иванов"));
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "info: Скопировано в буфер обмена.");
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_NE(copied.find("  OrderType   : Subscribe\r\n  ProgramID   : CBR_COURSES\r\n"),
              std::string::npos)
        << copied;
    EXPECT_NE(copied.find("  SubscriberFIO   : Иванов\r\n"), std::string::npos) << copied;
}

TEST_F(LetterDialogs, TheSubscriptionDialogNeedsAVersionForAProgram) {
    TSubscribeDialog dialog(nullptr, Products);
    Capture(dialog);
    dialog.SetUpForProgram("", "ORVAUTO", 0);
    dialog.show();
    // A program subscription needs a version. With Unsubscribe checked the same empty version is
    // accepted, and the letter omits MaxLetterSize.
    Type(dialog, "edtFromVersion", "");
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "error: Не заполнен номер версии программы.");
    Click(dialog, "cbUnsubscribe");
    Click(dialog, "btnCopyToClipboard");
    EXPECT_EQ(LastMessage(), "info: Скопировано в буфер обмена.");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString().find("MaxLetterSize"),
              std::string::npos);
}

} // namespace
} // namespace orv
