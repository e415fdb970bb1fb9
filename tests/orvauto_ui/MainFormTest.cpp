/*
 * Tests of the main window, built on the TWindowTest fixture. Most tests create a TOrvAutoMainForm
 * with Start or Restart and check one area: its frame and title, the tray menu, closing and
 * hiding, colours kept across a restart, and the about and proxy dialogs. The fixture owns Form;
 * tests that need a window built differently reset it and create their own. The proxy tests read
 * the settings back through Ini(), so they check what the dialog stored and not only the state of
 * its widgets.
 */
#include "orvauto/rates/ProxyParams.h"
#include "orvauto/start/ProgramStart.h"
#include "orvauto/ui/OrvAboutDialog.h"
#include "orvauto/ui/ProxyParamsDialog.h"
#include "tests/orvauto_ui/WindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace orv::test {
namespace {

// Adds nothing to the fixture; it only gives the tests of this file their suite name.
class MainForm : public TWindowTest {};

TEST_F(MainForm, BorderlessWindowOfItsSizeWithTitleAndTrayMenu) {
    // Start builds the form with a tray by default, so the tray icon and its menu exist here.
    TOrvAutoMainForm& form = Start();
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(704, 723));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("ОРВ Авто"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(237, 214, 172));
    EXPECT_EQ(Text("lblTitle"), "ОРВ Авто - расчет таможенных платежей при ввозе автомобилей");
    // The shadow label must carry the same text as the title, so a change to one needs the same
    // change to the other.
    EXPECT_EQ(Text("lblTitleShadow"), Text("lblTitle"));
    EXPECT_EQ(form.Tray()->toolTip(), QString::fromUtf8("ОРВ-Авто"));
    QStringList items;
    // Separators become "-" so the whole menu, in order, can be compared as one joined string.
    for (QAction* action : form.TrayMenu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items.join('|'),
              QString::fromUtf8("Открыть ОРВ Авто|-|О программе...|-|Выгрузить ОРВ Авто"));
    EXPECT_TRUE(Text("lblVersion").starts_with("Версия "));
}

TEST_F(MainForm, ClosingHidesToTheTrayWithTheBalloon) {
    // With a tray, closing is expected to hide the window and not end it.
    TOrvAutoMainForm& form = Start(true);
    // The minimise button hides the window to the tray and records the balloon text, which
    // LastBalloon returns for checking.
    Find<QPushButton>("btnMinimize")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.LastBalloon(), QString::fromUtf8("Используйте для показа программы"));
    form.ShowFromTray();
    EXPECT_TRUE(form.isVisible());
    form.close(); // Alt+F4 and the system's close request come here too
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainForm, WithoutATrayClosingMinimisesAndHideStartsMinimised) {
    // Without a tray there is nowhere to hide to, so close is expected to leave the window visible
    // but minimised.
    TOrvAutoMainForm& form = Start(false);
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.isMinimized());
    form.ShowFromTray();
    EXPECT_FALSE(form.isMinimized());
    // The fixture's form is dropped and rebuilt without a tray, so that StartHidden is checked on
    // a fresh window.
    Form.reset();
    Form = std::make_unique<TOrvAutoMainForm>(false);
    // Without a tray, StartHidden minimises instead of hiding, so the window stays visible.
    Form->StartHidden();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Form->isMinimized());
}

TEST_F(MainForm, HideParameterInAnyCase) {
    // The slash form is accepted whatever the case of its letters.
    for (const char* parameter : {"/HIDE", "/hide", "/Hide"})
        EXPECT_TRUE(IsHideParameter(parameter)) << parameter;
    // A missing slash, a longer word, a dash prefix and an empty argument are each rejected.
    for (const char* parameter : {"HIDE", "/HIDDEN", "-hide", ""})
        EXPECT_FALSE(IsHideParameter(parameter)) << parameter;
    Form = std::make_unique<TOrvAutoMainForm>(true);
    // With a tray, a hidden start leaves only the tray icon visible.
    Form->StartHidden();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Form->Tray()->isVisible());
}

TEST_F(MainForm, ASecondStartBringsTheFirstBack) {
    Form = std::make_unique<TOrvAutoMainForm>(true);
    Form->StartHidden();
    ASSERT_FALSE(Form->isVisible());
    // The signal reaches the hidden window through event handling, so visibility is polled with
    // WaitFor and not checked at once.
    ASSERT_TRUE(SignalRunningInstance());
    EXPECT_TRUE(WaitFor([this] { return Form->isVisible(); }));
}

TEST_F(MainForm, OtherMessagesToTheApplicationWindowChangeNothing) {
    // Only this combination of message and both parameters is accepted; swapping the two
    // parameters or changing the message is rejected.
    EXPECT_TRUE(IsShowInstanceMessage(0x0464, 0x1234, 0x8765));
    EXPECT_FALSE(IsShowInstanceMessage(0x0464, 0x8765, 0x1234));
    EXPECT_FALSE(IsShowInstanceMessage(0x0465, 0x1234, 0x8765));
}

TEST_F(MainForm, UnloadEndsTheWindow) {
    TOrvAutoMainForm& form = Start();
    // Unload is expected to take the window off the screen.
    form.Unload();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainForm, TheApplicationsQuitEndsTheProgramInsteadOfHiding) {
    // As when the desktop session ends: the quit closes the window for good,
    // without hiding it to the tray with the balloon, and the loop returns.
    TOrvAutoMainForm& form = Start(true);
    // The quit is queued to run once the loop below has started. The deadline timer exits with 2,
    // so a return of 0 shows that the quit itself ended the loop.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer deadline;
    deadline.setSingleShot(true);
    // If the quit never ends the loop, exit code 2 fails the check below instead of leaving the
    // test hanging.
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    deadline.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form.isVisible());
    // An empty balloon shows the quit did not go through the hide-to-tray path.
    EXPECT_TRUE(form.LastBalloon().isEmpty());
}

TEST_F(MainForm, AChosenColourRecoloursAndIsRestoredAtTheNextStart) {
    Start();
    const TColor green = RgbColor(120, 200, 140);
    // The form colour is expected on both the window and the frame's Window role.
    Form->Style()->SetFormColor(green);
    EXPECT_EQ(Form->palette().color(QPalette::Window), QColor(120, 200, 140));
    EXPECT_EQ(Find<QWidget>("TOrvAutoFrame")->palette().color(QPalette::Window),
              QColor(120, 200, 140));
    // The title keeps its own colours.
    EXPECT_EQ(Find<QLabel>("lblTitle")->palette().color(QPalette::WindowText),
              QColor(255, 255, 240));
    // The font colour reaches the frame's labels, here the truck weight unit.
    Form->Style()->SetFontColor(RgbColor(0, 0, 128));
    EXPECT_EQ(Find<QLabel>("lblTruckWeightUnit")->palette().color(QPalette::WindowText),
              QColor(0, 0, 128));
    // Restart builds a new form in the same run, so these colours can only come from the stored
    // settings.
    Restart();
    EXPECT_EQ(Form->Style()->FormColor(), green);
    EXPECT_EQ(Form->palette().color(QPalette::Window), QColor(120, 200, 140));
    EXPECT_EQ(Form->Style()->FontColor(), RgbColor(0, 0, 128));
}

TEST_F(MainForm, TheColourMenuChoosesAReadableFontColour) {
    Start();
    // A dark font is set first, so that choosing a dark form colour forces the font to change.
    Form->Style()->SetFontColor(RgbColor(30, 30, 30));
    // ChooseColor is replaced so that no real dialog opens. It checks the title it is given and
    // returns a dark colour as if the user had picked it.
    Form->Style()->ChooseColor = [](TColor, const QString& title, TColor& chosen) {
        EXPECT_EQ(title, QString::fromUtf8("Цвет формы"));
        chosen = RgbColor(20, 20, 40);
        return true;
    };
    QStringList items;
    for (QAction* action : Form->Style()->Menu()->actions())
        items << action->text();
    ASSERT_EQ(items.join('|'), QString::fromUtf8("Цвет формы|Цвет шрифта"));
    // The first item is the form colour; triggering it calls the replaced ChooseColor.
    Form->Style()->Menu()->actions()[0]->trigger();
    EXPECT_EQ(Form->Style()->FormColor(), RgbColor(20, 20, 40));
    // On the dark form colour 20,20,40 the earlier 30,30,30 font would be unreadable, so the font
    // switches to the light 255,255,220.
    EXPECT_EQ(Form->Style()->FontColor(), RgbColor(255, 255, 220));
}

TEST_F(MainForm, AboutDialogTextsAndEntries) {
    // An empty developers entry in the settings is expected to hide the developers label.
    Ini().WriteString("About", "Developers", "");
    Start();
    TOrvAboutDialog dialog(Form->VersionText(), Form.get());
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("О программе"));
    auto* name = dialog.findChild<QLabel*>("lblName");
    EXPECT_EQ(name->text(), QString::fromUtf8("ОРВ-Авто"));
    // The name must fit inside the label's contents at its own font, with no clipping.
    EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->text()),
              name->contentsRect().width());
    EXPECT_TRUE(
        dialog.findChild<QLabel*>("lblVersion")->text().startsWith(QString::fromUtf8("Версия ")));
    EXPECT_TRUE(dialog.findChild<QLabel*>("lblMaker")->text().contains("2004-2014"));
    EXPECT_FALSE(dialog.findChild<QLabel*>("lblDevelopers")->isVisible());
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnClose")->text(), QString::fromUtf8("Закрыть"));
}

TEST_F(MainForm, ProxyDialogReadsAndWritesTheSettings) {
    TProxyParams stored;
    stored.UseProxy = true;
    stored.UseWinInet = false;
    stored.Server = "proxy.local";
    stored.Port = "8080";
    stored.UserName = "user";
    stored.Password = "пароль";
    // The values are stored before the dialog is built, because the dialog shows them as soon as
    // it exists.
    WriteProxyParams(Ini(), stored);
    TProxyParamsDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Настройка подключения через прокси-сервер"));
    auto* server = dialog.findChild<QLineEdit*>("edtProxyServer");
    EXPECT_EQ(server->text(), "proxy.local");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtProxyPassword")->text(),
              QString::fromUtf8("пароль"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edtProxyPassword")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(server->isEnabled());
    // Choosing the system transport disables the server field but leaves the user name enabled.
    dialog.findChild<QCheckBox*>("cbUseWinInet")->setChecked(true);
    EXPECT_FALSE(server->isEnabled());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("edtProxyUserName")->isEnabled());
    // Turning the proxy off disables the credential fields as well.
    dialog.findChild<QCheckBox*>("cbUseProxy")->setChecked(false);
    EXPECT_FALSE(dialog.findChild<QLineEdit*>("edtProxyUserName")->isEnabled());
    dialog.findChild<QLineEdit*>("edtProxyPort")->setText("3129");
    // OK writes the fields back; the password was never touched and must come back unchanged.
    dialog.findChild<QPushButton*>("btnOK")->click();
    const TProxyParams written = ReadProxyParams(Ini());
    EXPECT_FALSE(written.UseProxy);
    EXPECT_TRUE(written.UseWinInet);
    EXPECT_EQ(written.Port, "3129");
    EXPECT_EQ(written.Password, "пароль");
}

TEST_F(MainForm, ProxyDialogCancelWritesNothing) {
    TProxyParamsDialog dialog;
    // The dialog shows the Windows Internet transport chosen when nothing is stored.
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("cbUseWinInet")->isChecked());
    // The edit followed by Cancel must leave no ProxyServer key, which the "none" default reveals.
    dialog.findChild<QLineEdit*>("edtProxyServer")->setText("elsewhere");
    dialog.findChild<QPushButton*>("btnCancel")->click();
    EXPECT_EQ(Ini().ReadString("CoursesDownload", "ProxyServer", "none"), "none");
}

} // namespace
} // namespace orv::test
