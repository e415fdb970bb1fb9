// Screenshots of the letter dialogs for a person to look at:
// scripts/orvsetup-letter-screenshots runs this under Xvfb at 100 % and 150 %
// with a machine of its own (ORV_ROOT).
#include "foundation/files/UniSysUtils.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/ui/StatusFrm.h"
#include "installer/app/letters/LetterSettings.h"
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

void Save(QWidget& window, const QString& folder, const char* name) {
    window.show();
    window.raise();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    window.grab().save(folder + "/" + name + ".png");
}

void Prepare() {
    ForceDirectories("C:\\ORV\\Auto");
    WriteFileAtomically("C:\\ORV\\Auto\\Setup.ini",
                        "[Products]\r\nProduct1=ORVAUTO\r\n[ORVAUTO]\r\n"
                        "ProductName1=\xCE\xD0\xC2-\xC0\xE2\xF2\xEE\r\nVersion=6.03\r\n");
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvsetup_letter_screens OUTPUT-DIR\n");
        return 2;
    }
    QApplication application(argc, argv);
    TProgramRun run(ESettingsChoice::Setup, "C:\\ORV\\orvsetup.exe");
    Prepare();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const TProductTypeTable products;

    TRenewOrderDialog update(nullptr, products);
    update.SetUpForProgram("C:\\ORV\\Auto", "", 0);
    Save(update, folder, "renew-order-update");
    TRenewOrderDialog distribution(nullptr, products);
    distribution.SetUpForProgram("", "ORVTOOLS", 1);
    Save(distribution, folder, "renew-order-distribution");
    TRenewOrderDialog courses(nullptr, products);
    courses.SetUpForProgram("", "", 2);
    Save(courses, folder, "renew-order-courses");

    TSubscribeDialog subscribe(nullptr, products);
    subscribe.SetUpForProgram("C:\\ORV\\Auto", "", 0);
    Save(subscribe, folder, "subscribe");
    TSubscribeDialog info(nullptr, products);
    info.SetUpForProgram("", "ORVAUTO", 0);
    info.findChild<QCheckBox*>("cbOrderSubscribeInfo")->click();
    Save(info, folder, "subscribe-info");

    TStatusFrm status(&update);
    status.ShowStatus(QString::fromUtf8("Отправка письма-заказа..."), [] {});
    Save(status, folder, "sending");
    return 0;
}
