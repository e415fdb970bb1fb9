/*
 * Builds the borderless main window around the calculator frame and keeps it alive in the tray.
 * The constructor puts together the header, the frame, the tray menu and icon, the message window
 * that a later start signals, and the colour controller, then centres the window on the primary
 * screen. closeEvent uses ExitFlag to choose between hiding, minimising and quitting. Unload and
 * an application-wide Quit event set that flag. Left presses on the form or the header start a
 * system move, because the window has no title bar to drag. Left presses on the portal links open
 * the portal address.
 */
#include "orvauto/ui/OrvAutoMainForm.h"

#include "foundation/run/ProgramRun.h"
#include "orvauto/ProgramTitle.h"
#include "orvauto/start/ProgramStart.h"
#include "orvauto/ui/OrvAboutDialog.h"
#include "orvauto/ui/OrvAutoFrame.h"
#include "orvauto/ui/Pictures.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageWindowNotifier.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace orv {

namespace {

// The portal links are right-aligned against kClientWidth, so changing the width also moves them.
constexpr int kClientWidth = 704;
constexpr int kClientHeight = 723;
// The header's fixed height, which also places the portal links 46 and 26 pixels above its bottom
// edge (y 70 and 90).
constexpr int kHeaderHeight = 116;
// This colour fills the form and also tints the header picture through the multiply fill in
// THeader::paintEvent.
const QColor kWindowColor(237, 214, 172);
constexpr const char* kTitle = "ОРВ Авто - расчет таможенных платежей при ввозе автомобилей";
constexpr const char* kHideHint = "Используйте для показа программы";

// The header picture stretched with smooth filtering over the width and
// tinted with the window colour.
class THeader : public QWidget {
public:
    // The picture is loaded once, from the built-in resources; each paint only scales and tints
    // it.
    explicit THeader(QWidget* parent) : QWidget(parent), Picture(OrvAutoPicture("header")) {
        setObjectName("imgHeader");
        setFixedHeight(kHeaderHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawing into rect() stretches the picture to the header's current size, smoothed by the
        // render hint above.
        painter.drawPixmap(rect(), Picture);
        // Multiply blends each picture pixel with the window colour, so white parts take that
        // colour and dark parts stay dark. Repainting after a colour change retints the picture
        // with the new colour.
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(rect(), palette().color(QPalette::Window));
    }

private:
    QPixmap Picture;
};

// Called twice with different colours and positions, so a dark copy shows as a shadow under the
// light title.
QLabel* TitleLabel(QWidget* parent, const char* name, const QColor& color) {
    auto* label = new QLabel(QString::fromUtf8(kTitle), parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(13);
    font.setBold(true);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    label->setProperty("Tag", kTagKeepColors);
    // Presses pass through the title to the header beneath, so dragging on the title still moves
    // the window.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TOrvAutoMainForm::TOrvAutoMainForm(bool trayAvailable)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), HasTray(trayAvailable) {
    setObjectName("TOrvAutoMainForm");
    setWindowTitle(QString::fromUtf8(kProgramTitle.data(), kProgramTitle.size()));
    setWindowIcon(OrvAutoIcon());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowColor);
    setPalette(colours);
    setAutoFillBackground(true);
    // The size of the window's own font, so the frame fits its client area.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // When no settings are available, Info keeps its default values, and the portal links show
    // those values.
    if (const TProgIni* ini = ProgIni())
        Info = ReadAboutInfo(*ini);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader());
    CalcFrame = new TOrvAutoFrame(this);
    layout->addWidget(CalcFrame, 1);
    // The frame's minimise button only calls close, and closeEvent turns that into hiding or
    // minimising unless the exit flag is set.
    connect(CalcFrame->MinimizeButton(), &QPushButton::clicked, this, &QWidget::close);

    CalcFrame->Initialise();
    CalcFrame->SetVersionText(VersionText());

    // The menu has no parent widget, so the unique_ptr owns it.
    Menu = std::make_unique<QMenu>();
    Menu->setObjectName("pmTray");
    QAction* open = Menu->addAction(QString::fromUtf8("Открыть ОРВ Авто"));
    open->setObjectName("miOpen");
    connect(open, &QAction::triggered, this, [this] { ShowFromTray(); });
    Menu->addSeparator();
    QAction* about = Menu->addAction(QString::fromUtf8("О программе..."));
    about->setObjectName("miAbout");
    connect(about, &QAction::triggered, this, [this] { ShowAbout(); });
    Menu->addSeparator();
    QAction* unload = Menu->addAction(QString::fromUtf8("Выгрузить ОРВ Авто"));
    unload->setObjectName("miUnload");
    connect(unload, &QAction::triggered, this, [this] { Unload(); });

    // The icon is created even without a tray, so Tray() and TrayMenu() are never null; it is only
    // shown when a tray exists.
    TrayIcon = new QSystemTrayIcon(OrvAutoIcon(), this);
    TrayIcon->setToolTip(QString::fromUtf8("ОРВ-Авто"));
    TrayIcon->setContextMenu(Menu.get());
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    ShowFromTray();
            });
    if (HasTray)
        TrayIcon->show();
    // The end of the desktop session asks the application to quit, which
    // closes every window: that close ends the program as "Выгрузить" does
    // instead of hiding the window to the tray with its balloon.
    qApp->installEventFilter(this);

    int error = 0;
    // When Register returns nothing, no notifier is created, and requests from another instance to
    // show this one get no response.
    if (auto window = TMessageWindow::Register(kApplicationClass, kProgramTitle, error))
        ApplicationWindow = std::make_unique<TMessageWindowNotifier>(
            std::move(*window), [this](const TWindowMessage& message) {
                // Only messages accepted by IsShowInstanceMessage bring the window back; all other
                // messages are ignored.
                if (IsShowInstanceMessage(message.Message, message.WParam, message.LParam))
                    ShowFromTray();
            });

    StyleController = new TFormStyleController(this, "TOrvAutoMainForm");
    StyleController->SetPopupMenu(true);
    // A colour change repaints the header and lets the frame recolour its rate fields.
    StyleController->OnFormColorChange = [this] { ColorChanged(); };
    StyleController->SetActive(true);

    resize(kClientWidth, kClientHeight);
    // Moves the window's centre onto the centre of the available area. For example, with a
    // 1920x1040 area at 0,0 the centre is (959,519); the 704x723 rect's centre is (351,361), so
    // the window moves to (608,158).
    move(QApplication::primaryScreen()->availableGeometry().center() - rect().center());
}

TOrvAutoMainForm::~TOrvAutoMainForm() = default;

QWidget* TOrvAutoMainForm::BuildHeader() {
    Header = new THeader(this);
    // The filter lets a left press on the header start a window move.
    Header->installEventFilter(this);
    auto* shadow = TitleLabel(Header, "lblTitleShadow", QColor(60, 40, 20));
    auto* title = TitleLabel(Header, "lblTitle", QColor(255, 255, 240));
    // The shadow sits 2 pixels right of and below the title. It is created first, so the title is
    // painted above it.
    shadow->move(14, 18);
    title->move(12, 16);
    shadow->adjustSize();
    title->adjustSize();

    // Each link is an underlined label with a pointing-hand cursor. The filter installed on it
    // makes a left press open Info.PortalUrl.
    auto link = [this](const std::string& text, const char* name) {
        auto* label = new QLabel(QString::fromStdString(text), Header);
        label->setObjectName(name);
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(QString::fromStdString(Info.PortalName));
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        label->installEventFilter(this);
        label->adjustSize();
        return label;
    };
    auto* portalName = link(Info.PortalName, "lblPortalName");
    auto* portalUrl = link(Info.PortalUrl, "lblPortalUrl");
    // Right-aligned with a 14-pixel margin. For example, a 100-pixel-wide label gets x = 704 − 100
    // − 14 = 590.
    portalName->move(kClientWidth - portalName->width() - 14, kHeaderHeight - 46);
    portalUrl->move(kClientWidth - portalUrl->width() - 14, kHeaderHeight - 26);
    return Header;
}

QString TOrvAutoMainForm::VersionText() const {
    const TProgramRun* run = TProgramRun::Current();
    // Returns an empty text when there is no current program run.
    return run != nullptr ? QString::fromStdString(ProgramVersionText(run->ProgramFileName()))
                          : QString();
}

void TOrvAutoMainForm::StartHidden() {
    // Without a tray, a hidden window could not be brought back, so the window is minimised
    // instead.
    if (HasTray)
        hide();
    else
        showMinimized();
}

void TOrvAutoMainForm::ShowFromTray() {
    // An already visible window is only raised and focused. Otherwise showNormal restores it from
    // either the hidden or the minimised state.
    if (isVisible() && !isMinimized()) {
        raise();
        activateWindow();
        return;
    }
    showNormal();
    raise();
    activateWindow();
}

void TOrvAutoMainForm::Unload() {
    // The flag must be set before close(), or closeEvent would hide the window instead of ending
    // the program.
    ExitFlag = true;
    close();
}

void TOrvAutoMainForm::ShowAbout() {
    // A hidden window does not parent the dialog, so the dialog can appear on its own when opened
    // from the tray menu.
    TOrvAboutDialog dialog(VersionText(), isVisible() ? this : nullptr);
    StyleController->Apply();
    dialog.exec();
}

void TOrvAutoMainForm::closeEvent(QCloseEvent* event) {
    if (ExitFlag) {
        event->accept();
        // Quitting is explicit because RunOrvAuto turns off quitting when the last window closes.
        QApplication::quit();
        return;
    }
    // Ignoring the event keeps the window alive; it is then hidden or minimised below.
    event->ignore();
    if (!HasTray) {
        // Without a tray the window could not be found again once hidden.
        showMinimized();
        return;
    }
    hide();
    Balloon = QString::fromUtf8(kHideHint);
    // Balloon keeps the text so that LastBalloon can report it; the balloon is shown for 10000 ms.
    TrayIcon->showMessage(windowTitle(), Balloon, QSystemTrayIcon::Information, 10000);
}

void TOrvAutoMainForm::StartMove() {
    // windowHandle() can be null before the window is first shown; in that case nothing happens.
    // startSystemMove hands the drag to the window system.
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
}

void TOrvAutoMainForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        StartMove();
    QWidget::mousePressEvent(event);
}

bool TOrvAutoMainForm::eventFilter(QObject* watched, QEvent* event) {
    // A Quit sent to the application sets the flag, so the closes that follow accept and quit. The
    // event itself still goes on to the base filter.
    if (watched == qApp && event->type() == QEvent::Quit)
        ExitFlag = true;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Header) {
            StartMove();
            return true;
        }
        // Any label parented to the header matches. The title labels let mouse presses through to
        // the header, so only the two links get here, and both open the same URL.
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->parent() == Header) {
            OpenDocument(Info.PortalUrl);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Repaints the header so the multiply tint takes the new window colour, then passes the change on
// to the frame.
void TOrvAutoMainForm::ColorChanged() {
    Header->update();
    CalcFrame->ColorChanged();
}

} // namespace orv
