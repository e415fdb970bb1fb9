// Screenshots of the letter dialogs for a person to look at, in Russian and
// in English:
// scripts/orvsetup-letter-screenshots runs this under Xvfb at 100 % and 150 %
// with a machine of its own (ORV_ROOT).
#include "LngCompiler.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/ui/StatusFrm.h"
#include "installer/app/letters/LetterSettings.h"
#include "installer/app/letters/LetterTexts.h"
#include "installer/app/ui/letters/RenewOrderDialog.h"
#include "installer/app/ui/letters/SubscribeDialog.h"
#include "platform/files/FileOperations.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <cstdio>

namespace {

using namespace orv;

// The letters' texts in English, as a translator would give them.
constexpr const char* kEnglish = R"([TRenewOrderDialog]
0=The version to order is empty.
1=The two version numbers cannot be the same.
2=Order an update by e-mail
3=Program:
4=Update
5=from version:
6=to the latest version
7=to version
8=Send the program's distribution (SFX archive) if the updates together are larger than it
9=Order the program's distribution (SFX archive)
10=Exchange rates from
11=to
12=Largest letter:
13=KB (0 - no limit)
14=Largest total of all letters:
15=MB (0 - no limit)
16=Send the updates to
17=Server sending the order (SMTP)
18=Address
19=Port
20=Sender (e-mail)
21=User
22=Password
23=Secure connection on the special port (TLS), usually port 465
24=Send
25=To the mail program
26=To the clipboard
27=Subscription
28=Help
29=Close
[TSubscribeDialog]
0=Program
1=from version:
2=Exchange rates
3=Send the updates to
4=Subscription
5=News of new versions
6=Updates (files)
7=Updates (links)
8=Once subscribed, send the update files (links) to the latest version
9=Largest letter:
10=KB (0 - no limit)
11=Largest total of all letters:
12=MB (0 - no limit)
13=Full name
14=Organisation
15=Town
16=Phone
17=Other e-mail address
18=(a message goes to this address when letters cannot be delivered to the main one)
19=Cancel the subscription
20=Order information on my subscriptions
21=Server sending the order (SMTP)
22=Address
23=Port
24=Sender (e-mail)
25=User
26=Password
27=Secure connection on the special port (TLS), usually port 465
28=Send
29=To the mail program
30=To the clipboard
31=Help
32=Close
33=Subscribe to updates
[TSendLetterDialog]
4=Sending the order...
[TStatusFrm]
1=Stop
)";

// Shows the window, pumps events ten times so layout and painting are done, then renders the
// widget itself into folder/name.png. A failed save is not reported.
void Save(QWidget& window, const QString& folder, const char* name) {
    window.show();
    window.raise();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    window.grab().save(folder + "/" + name + ".png");
}

// Prepare must run before Shoot, because the dialogs built there read this Setup.ini and the saved
// letter settings.
void Prepare() {
    ForceDirectories("C:\\ORV\\Auto");
    // A Setup.ini with one product, ORVAUTO, version 6.03. Its name is given as escaped bytes.
    WriteFileAtomically("C:\\ORV\\Auto\\Setup.ini",
                        "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                        "ProductName1=\xCE\xD0\xC2-\xC0\xE2\xF2\xEE\r\nVersion=6.03\r\n");
    // The server, sender, login and subscriber fields are filled so the dialogs open with their
    // fields already set.
    TLetterSettings settings;
    settings.ServerAddr = "smtp.example.ru";
    settings.SenderEMail = "Иван Петров <ivan@example.ru>";
    settings.ToAddress = "ivan@example.ru";
    settings.UserID = "ivan";
    settings.Password = "secret";
    settings.SubscriberFIO = "Петров Иван Сергеевич";
    settings.SubscriberOrg = "ООО \"Пример\"";
    settings.SubscriberTown = "Москва";
    SaveLetterSettings(settings);
}

// Every letter dialog in the current language.
void Shoot(const QString& folder) {
    QDir().mkpath(folder);
    // A single product table, const, is shared by every dialog built below.
    const TProductTypeTable products;

    // Three order dialogs differ in the third argument, 0, 1 and 2. The first is tied to the
    // folder holding the Setup.ini, the second only to the product id "ORVTOOLS", the third to
    // neither.
    TRenewOrderDialog update(nullptr, products);
    update.SetUpForProgram("C:\\ORV\\Auto", "", 0);
    Save(update, folder, "renew-order-update");
    TRenewOrderDialog distribution(nullptr, products);
    distribution.SetUpForProgram("", "ORVTOOLS", 1);
    Save(distribution, folder, "renew-order-distribution");
    TRenewOrderDialog courses(nullptr, products);
    courses.SetUpForProgram("", "", 2);
    Save(courses, folder, "renew-order-courses");

    // The subscribe dialog is shot twice, once for the program's folder and once for the product
    // id ORVAUTO alone.
    TSubscribeDialog subscribe(nullptr, products);
    subscribe.SetUpForProgram("C:\\ORV\\Auto", "", 0);
    Save(subscribe, folder, "subscribe");
    TSubscribeDialog info(nullptr, products);
    info.SetUpForProgram("", "ORVAUTO", 0);
    // click() sends clicked as a user's press does, so whatever the dialog ties to that signal
    // runs before the shot. A wrong object name makes findChild return null.
    info.findChild<QCheckBox*>("cbOrderSubscribeInfo")->click();
    Save(info, folder, "subscribe-info");

    // The status frame is owned by the first order dialog. Its text comes from SendLetterText,
    // which matches the key [TSendLetterDialog] 4 in the English texts.
    TStatusFrm status(&update);
    status.ShowStatus(QString::fromStdString(SendLetterText(TSendLetterText::Sending)), [] {});
    Save(status, folder, "sending");
}

} // namespace

int main(int argc, char** argv) {
    // Without exactly one output folder, the usage line is printed and the program exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvsetup_letter_screens OUTPUT-DIR\n");
        return 2;
    }
    QApplication application(argc, argv);
    TProgramRun run(ESettingsChoice::Setup, "C:\\ORV\\orvsetup.exe");
    Prepare();
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The language file is written after Prepare, with Russian as an empty section and English
    // holding every letter text.
    WriteFileAtomically(
        "C:\\ORV\\orvsetup.lng",
        BuildLanguageFile({{"Русский", "$00000419", "[A]\n"}, {"English", "$00000409", kEnglish}}));
    LangSetLanguage("C:\\ORV\\orvsetup.lng", "$00000419");
    Shoot(out + "/ru");
    // Unlike the dialog shots, both calls name the same file and differ only in the language id.
    LangSetLanguage("C:\\ORV\\orvsetup.lng", "$00000409");
    Shoot(out + "/en");
    return 0;
}
