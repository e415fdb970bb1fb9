/*
 * Builds the about dialog from the maker's lines read out of the program settings, with four
 * link-styled buttons that start the browser or mail program through OpenEntry. The constructor
 * lays everything out, while the name's font is fitted and the dialog centred only in showEvent,
 * once the label has its real width. OpenEntry shows a status window while the external program
 * starts and an error box when it cannot be started.
 */
#include "orvauto/ui/OrvAboutDialog.h"

#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/run/ProgramRun.h"
#include "foundation/ui/OrvLangVCL.h"
#include "foundation/ui/StatusFrm.h"
#include "orvauto/ui/Pictures.h"
#include "platform/shell/ShellOpen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr const char* kBrowserStarting = "Запуск WWW-броузера...";
constexpr const char* kMailStarting = "Запуск почтовой программы...";
constexpr const char* kBrowserFailed = "Невозможно запустить программу просмотра WWW. Убедитесь,\r"
                                       "что она правильно настроена в Вашей системе.";
constexpr const char* kFtpFailed = "Невозможно запустить программу просмотра FTP. Убедитесь,\r"
                                   "что она правильно настроена в Вашей системе.";
constexpr const char* kMailFailed = "Невозможно запустить почтовую программу. Убедитесь,\r"
                                    "что она правильно настроена в Вашей системе.";
// The point size FitNameFont tries first; it steps down from here.
constexpr int kLargestNameSize = 36;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Each maker line is centred and word-wrapped.
QLabel* Line(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

TOrvAboutDialog::TOrvAboutDialog(const QString& versionText, QWidget* parent)
    : QDialog(parent), Name(new QLabel(QString::fromUtf8("ОРВ-Авто"), this)) {
    setObjectName("TOrvAboutDialog");
    setWindowTitle(QString::fromUtf8("О программе"));
    // With no program settings open, the lines are read from a TProgIni built in place instead.
    if (const TProgIni* ini = ProgIni())
        Info = ReadAboutInfo(*ini);
    else
        Info = ReadAboutInfo(TProgIni("", false, true));

    Name->setObjectName("lblName");
    Name->setAlignment(Qt::AlignCenter);
    auto* icon = new QLabel(this);
    icon->setPixmap(OrvAutoIcon().pixmap(64, 64));
    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    head->addWidget(Name, 1);

    auto* version = Line(this, versionText, "lblVersion");
    auto* maker = Line(this, Q("© " + Info.Maker + ", " + Info.Years), "lblMaker");
    auto* developers = Line(this, Q(Info.Developers), "lblDevelopers");
    // The developers line is hidden when the settings give none; the other lines show even when
    // empty.
    developers->setVisible(!Info.Developers.empty());
    auto* address = Line(this, Q(Info.Address), "lblAddress");
    auto* phone = Line(this, Q(Info.Phone), "lblPhone");

    // Flat, underlined buttons with a pointing-hand cursor that look like links; open is the slot
    // run on a click.
    auto entry = [this](const QString& text, const char* name, auto open) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        QFont font = button->font();
        font.setUnderline(true);
        button->setFont(font);
        connect(button, &QPushButton::clicked, this, open);
        return button;
    };
    auto* portal = entry(Q(Info.PortalName + ": " + Info.PortalUrl), "lblPortal",
                         [this] { OpenEntry(Info.PortalUrl, kBrowserStarting, kBrowserFailed); });
    // The updates entry opens in the browser like the portal but reports the FTP failure text.
    auto* files =
        entry(QString::fromUtf8("Программы и обновления: ") + Q(Info.FilesUrl), "lblFiles",
              [this] { OpenEntry(Info.FilesUrl, kBrowserStarting, kFtpFailed); });
    auto* sales = entry(Q(Info.SalesName + ": " + Info.SalesMail), "lblSales", [this] {
        OpenEntry(DepartmentMailto(Info.SalesName, Info.SalesMail), kMailStarting, kMailFailed);
    });
    auto* support = entry(Q(Info.SupportName + ": " + Info.SupportMail), "lblSupport", [this] {
        OpenEntry(DepartmentMailto(Info.SupportName, Info.SupportMail), kMailStarting, kMailFailed);
    });

    auto* close = new QPushButton(QString::fromUtf8("Закрыть"), this);
    close->setObjectName("btnClose");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    for (QWidget* w : std::initializer_list<QWidget*>{version, maker, developers, address, phone,
                                                      portal, files, sales, support})
        layout->addWidget(w);
    layout->addSpacing(8);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    setMinimumWidth(460);

    // Only the caption, the name label and the close button are localised; the lines built from
    // Info keep the settings' texts.
    LangLocalizeControls("TOrvAboutDialog",
                         {{this, "", "Caption"}, {Name, "", "lblName"}, {close, "", "btnClose"}});
}

void TOrvAboutDialog::FitNameFont() {
    QFont font = Name->font();
    font.setBold(true);
    const int width = Name->contentsRect().width();
    // Example: at 36 points the name is too wide, at 30 it fits, so 30 is kept; the loop stops at
    // 9, so a name that fits at no size keeps 9 points.
    for (int size = kLargestNameSize; size > 8; --size) {
        font.setPointSize(size);
        if (QFontMetrics(font).horizontalAdvance(Name->text()) <= width)
            break;
    }
    Name->setFont(font);
}

void TOrvAboutDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitNameFont();
    const QWidget* owner = parentWidget();
    // Centred over the owner while it is visible, otherwise over the primary screen's free area;
    // e.g. an area centred at (800,450) and a 460×300 dialog, whose local centre is (229,149),
    // moves it to (571,301).
    const QRect area = owner != nullptr && owner->isVisible()
                           ? owner->frameGeometry()
                           : QApplication::primaryScreen()->availableGeometry();
    move(area.center() - rect().center());
}

void TOrvAboutDialog::OpenEntry(const std::string& target, const char* statusText,
                                const char* failureText) {
    TStatusFrm status(this);
    status.ShowStatus(QString::fromUtf8(statusText));
    // Lets the status window paint before OpenDocument, which may take a while, runs.
    QApplication::processEvents();
    const bool opened = OpenDocument(target);
    // The status window goes away before any error box, so the two never show together.
    status.hide();
    if (!opened)
        ShowMessageBox(EMessageKind::Error, failureText);
}

} // namespace orv
