/*
 * Builds and runs the frameless main window: a header, the drive, directory and group controls, a
 * progress group, three check boxes, the message list and two button panels, of which only one is
 * shown. Edits in the controls go into State through React, which runs the change, turns
 * exceptions into error boxes and then calls ShowState to write State back into every control.
 * Captions and hints come from MainFormTexts and are matched by object name, so the names given
 * while building are the keys. The constructor builds everything and shows texts, picture and
 * state; the first showEvent then fills the drive list and queues OnShown.
 */
#include "installer/app/ui/mainform/MainForm.h"

#include "foundation/core/Errors.h"
#include "foundation/files/ShTools.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/ui/BallonHint.h"
#include "foundation/ui/FormStyleController.h"
#include "installer/app/mainform/HeaderPicture.h"
#include "installer/app/mainform/InstallDirectory.h"
#include "installer/app/mainform/MainFormTexts.h"
#include "installer/app/runner/OperationRunner.h"
#include "installer/app/start/StartLanguage.h"
#include "installer/app/start/StartupChecks.h"
#include "installer/app/ui/dialogs/LanguageListDialog.h"
#include "installer/app/ui/dialogs/SelectDirectoryDialog.h"
#include "installer/app/ui/letters/LetterDialogs.h"
#include "installer/app/ui/mainform/HeaderPictures.h"
#include "installer/app/ui/mainform/MainFormBallons.h"
#include "installer/app/ui/mainform/MainFormHeader.h"
#include "installer/app/ui/mainform/MessageList.h"
#include "installer/engine/common/ProductTypes.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/TextCase.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace orv {

namespace {

// kTallClientHeight replaces the starting height on the first show when the screen is at least
// kTallScreen pixels tall. kShortListHeight is the height that ToggleLayout shrinks the message
// list back to.
constexpr int kClientWidth = 636;
constexpr int kClientHeight = 467;
constexpr int kTallClientHeight = 520;
constexpr int kTallScreen = 600;
constexpr int kShortListHeight = 91;
const QColor kWindowColor(236, 220, 188);

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The drive list's drop-down computes the free space first when it is not
// known yet.
class TDriveBox : public QComboBox {
public:
    // The callback runs before the popup opens, so when it refills the items, the same popup
    // already shows the new list.
    TDriveBox(QWidget* parent, std::function<void()> droppingDown)
        : QComboBox(parent), DroppingDown(std::move(droppingDown)) {}

    void showPopup() override {
        DroppingDown();
        QComboBox::showPopup();
    }

private:
    std::function<void()> DroppingDown;
};

// A glyph tinted with the window colour, as the header is.
QIcon TintedIcon(const QIcon& icon, const QColor& tint) {
    // Multiply blends a lightened tint into the 16 x 16 glyph. DestinationIn then keeps only the
    // original glyph's alpha, so the tint does not fill the transparent pixels.
    QPixmap glyph = icon.pixmap(16, 16);
    QPainter painter(&glyph);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(glyph.rect(), tint.lighter(120));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawPixmap(0, 0, icon.pixmap(16, 16));
    return QIcon(glyph);
}

// With autoDefault off, moving the focus between buttons does not make them default; only the
// install button is made default, explicitly. The object name is the key ShowTexts uses for the
// caption.
QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* Label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QCheckBox* CheckBox(QWidget* parent, const char* name) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
}

void SetCheckBox(QCheckBox* box, const TCheckState& state) {
    box->setChecked(state.Checked);
    box->setEnabled(state.Enabled);
    box->setVisible(state.Visible);
}

} // namespace

// The window has no system frame. The header stands in for the title bar, and the 9 pt font
// applies to every child that does not set its own.
TMainForm::TMainForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("TMainForm");
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowColor);
    setPalette(colours);
    setAutoFillBackground(true);
    QFont small = font();
    small.setPointSizeF(9);
    setFont(small);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Header = new TMainFormHeader(this);
    // The OpenPortal callback, when set, takes precedence over opening the maker's site as a
    // document.
    Header->OnPortalClicked = [this] {
        if (OpenPortal)
            OpenPortal(std::string(kMakerWebSite));
        else
            OpenDocument(kMakerWebSite);
    };
    layout->addWidget(Header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 6, 8, 8);
    body->setSpacing(5);
    body->addWidget(BuildDirectoryControls());
    body->addWidget(BuildProgress());
    body->addWidget(BuildCheckBoxes());
    MessageList = new TMessageList(this);
    MessageList->setMinimumHeight(40);
    connect(MessageList, &QTreeWidget::itemDoubleClicked, this, [this] { ToggleLayout(); });
    // Stretch 1 gives the message list all spare height, so resizing the window resizes only the
    // list.
    body->addWidget(MessageList, 1);
    body->addWidget(BuildButtons());
    layout->addLayout(body, 1);

    // Dialogs holds callbacks that can be replaced; these defaults run the real dialogs.
    // RunFileDialog gives nullopt when the dialog is cancelled.
    Dialogs.SelectLanguage = [](QWidget* owner) { return orv::SelectLanguage(owner); };
    Dialogs.SelectFolder = [](QWidget* owner, std::string& directory,
                              const TSelectDirectoryOptions& options) {
        return orv::SelectDirectory(owner, directory, options);
    };
    Dialogs.RunFileDialog = [](QFileDialog& dialog) -> std::optional<QStringList> {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFiles();
    };

    BuildMenus();
    StyleController = new TFormStyleController(this, "TMainForm");
    StyleController->OnFormColorChange = [this] { ColorChanged(); };
    // The controller's two commands join the window's menu.
    const QList<QAction*> colors = StyleController->Menu()->actions();
    // The first two commands of the controller's menu get object names so that ShowTexts can
    // caption them like the window's own items.
    colors.value(0)->setObjectName("miFormColor");
    colors.value(1)->setObjectName("miFontColor");
    WindowMenu->addActions(colors);
    StyleController->SetActive(true);
    // Called once here so that the folder and network icons are tinted from the start, not only
    // after a colour change.
    ColorChanged();
    auto* hints = new TBallonHint(this);
    hints->SetLook(MainFormBallonLook());
    hints->SetActive(true);

    ShowTexts();
    ShowHeaderPicture();
    ShowState();
    // Resizing comes last, after all controls exist and have their texts, so the layout is
    // computed once with real captions.
    resize(kClientWidth, kClientHeight);
}

TMainForm::~TMainForm() = default;

QWidget* TMainForm::BuildDirectoryControls() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    InstallDirLabel = Label(panel, "lblInstallDir");
    grid->addWidget(InstallDirLabel, 0, 0);
    Drives = new TDriveBox(panel, [this] { DrivesDroppedDown(); });
    Drives->setObjectName("cbDrives");
    Drives->setEditable(true);
    Drives->setInsertPolicy(QComboBox::NoInsert);
    Drives->setMinimumContentsLength(10);
    Drives->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // An activated item puts its data (the entry's value) into the edit, not its display text.
    // That edit fires editTextChanged, which stores the value into State.Drive.
    connect(Drives, &QComboBox::activated, this,
            [this](int index) { Drives->setEditText(Drives->itemData(index).toString()); });
    connect(Drives, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Every change to the drive text, typed or chosen, is stored and the directory is
        // re-evaluated. ShowState therefore blocks this box's signals when it writes the text
        // back, or each redisplay would start another round.
        React([&] {
            State.Drive = text.toStdString();
            State.DirectoryChanged();
        });
    });

    DirectoryEdit = new QLineEdit(panel);
    DirectoryEdit->setObjectName("edtInstallDirectory");
    // textEdited fires only for user typing, so ShowState's setText does not loop back into State.
    connect(DirectoryEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        React([&] {
            State.Directory = text.toStdString();
            State.DirectoryChanged();
        });
    });
    LocalButton = new QToolButton(panel);
    LocalButton->setObjectName("btnLocalDirectory");
    LocalButton->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    connect(LocalButton, &QToolButton::clicked, this, [this] { Browse(false); });
    NetworkButton = new QToolButton(panel);
    NetworkButton->setObjectName("btnNetworkDirectory");
    NetworkButton->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    connect(NetworkButton, &QToolButton::clicked, this, [this] { Browse(true); });
    // Enter in the edit starts the network browse, its default button.
    connect(DirectoryEdit, &QLineEdit::returnPressed, this, [this] { Browse(true); });
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(Drives);
    row->addWidget(DirectoryEdit, 1);
    row->addWidget(LocalButton);
    row->addWidget(NetworkButton);
    grid->addLayout(row, 0, 1);

    grid->addWidget(Label(panel, "lblGroupName"), 1, 0);
    GroupBox = new QComboBox(panel);
    GroupBox->setObjectName("edtGroupName");
    GroupBox->setEditable(true);
    GroupBox->setInsertPolicy(QComboBox::NoInsert);
    GroupBox->setMaxVisibleItems(20);
    connect(GroupBox, &QComboBox::editTextChanged, this,
            [this](const QString& text) { State.GroupName = text.toStdString(); });
    grid->addWidget(GroupBox, 1, 1);
    grid->setColumnStretch(1, 1);
    return panel;
}

QGroupBox* TMainForm::BuildProgress() {
    Progress = new QGroupBox(this);
    Progress->setObjectName("gpProgress");
    auto* grid = new QGridLayout(Progress);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Labels sit in column 0 and values span columns 1 and 2; in the last row the bar takes
    // stretchy column 1 and the abort button column 2.
    grid->addWidget(Label(Progress, "lblActionNameLabel"), 0, 0);
    ActionName = Label(Progress, "lblActionName");
    ActionName->setMinimumWidth(10);
    grid->addWidget(ActionName, 0, 1, 1, 2);
    grid->addWidget(Label(Progress, "lblCurrentFileLabel"), 1, 0);
    CurrentFile = Label(Progress, "lblCurrentFile");
    CurrentFile->setMinimumWidth(10);
    grid->addWidget(CurrentFile, 1, 1, 1, 2);
    grid->addWidget(Label(Progress, "lblProgress"), 2, 0);
    ProgressBar = new QProgressBar(Progress);
    ProgressBar->setObjectName("pbProgress");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setMaximumHeight(18);
    grid->addWidget(ProgressBar, 2, 1);
    AbortButton = Button(Progress, "btnAbort");
    // Abort starts disabled; nothing in this window enables it.
    AbortButton->setEnabled(false);
    grid->addWidget(AbortButton, 2, 2);
    grid->setColumnStretch(1, 1);
    return Progress;
}

QWidget* TMainForm::BuildCheckBoxes() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    BackupBox = CheckBox(panel, "cbBackupFiles");
    ServiceBox = CheckBox(panel, "cbOrvRenewService");
    AccessBox = CheckBox(panel, "cbGrantUsersAccess");
    grid->addWidget(BackupBox, 0, 0);
    grid->addWidget(ServiceBox, 1, 0);
    grid->addWidget(AccessBox, 2, 0);
    for (QCheckBox* box : {BackupBox, ServiceBox, AccessBox})
        connect(box, &QCheckBox::clicked, this, [this] { CheckBoxClicked(); });
    return panel;
}

QWidget* TMainForm::BuildButtons() {
    auto* panel = new QWidget(this);
    panel->setObjectName("pnlButtons");
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 2, 0, 0);
    rows->setSpacing(4);

    ServiceButtons = new QWidget(panel);
    ServiceButtons->setObjectName("pnlServiceButtons");
    auto* service = new QHBoxLayout(ServiceButtons);
    service->setContentsMargins(0, 0, 0, 0);
    service->setSpacing(4);
    // Seven service buttons share the row with equal stretch. btnSubscribe is the only one
    // connected here, and it is found again by its object name.
    for (const char* name : {"btnCheck", "btnUpgrade", "btnStation", "btnUninstall",
                             "btnBuildDistr", "btnRepair", "btnSubscribe"})
        service->addWidget(Button(ServiceButtons, name), 1);
    SubscribeButton = ServiceButtons->findChild<QPushButton*>("btnSubscribe");
    connect(SubscribeButton, &QPushButton::clicked, this, [this] { OrderUpdates(); });
    rows->addWidget(ServiceButtons);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    InstallButtons = new QWidget(panel);
    InstallButtons->setObjectName("pnlInstallButtons");
    auto* install = new QHBoxLayout(InstallButtons);
    install->setContentsMargins(0, 0, 0, 0);
    install->setSpacing(4);
    QPushButton* installButton = Button(InstallButtons, "btnInstall");
    // The install button is the default button of the install panel.
    installButton->setDefault(true);
    install->addWidget(installButton);
    LanguageButton = Button(InstallButtons, "btnLanguage");
    connect(LanguageButton, &QPushButton::clicked, this, [this] { ChooseLanguage(); });
    install->addWidget(LanguageButton);
    bottom->addWidget(InstallButtons);
    bottom->addStretch(1);
    QPushButton* help = Button(panel, "btnHelp");
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    bottom->addWidget(help);
    QPushButton* exit = Button(panel, "btnExit");
    // Exit only asks for a close; closeEvent may refuse it while an operation runs.
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(exit);
    rows->addLayout(bottom);
    return panel;
}

void TMainForm::BuildMenus() {
    MessagesMenu = new QMenu(this);
    MessagesMenu->setObjectName("pmMessages");
    // The captions start empty and are filled by ShowTexts from the object names.
    MessagesMenu->addAction(QString())->setObjectName("miSaveLogToFile");
    MessagesMenu->addAction(QString())->setObjectName("miToNotepad");
    MessageList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MessageList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        MessagesMenu->popup(MessageList->viewport()->mapToGlobal(at));
    });

    WindowMenu = new QMenu(this);
    WindowMenu->setObjectName("pmLanguage");
    // The standard editing commands act on the edit that has the focus.
    QList<QAction*> edits;
    struct TEditCommand {
        const char* Name;
        const char* Caption;
        std::function<void(QLineEdit&)> Run;
    };
    // These captions are only the initial ones. ShowTexts replaces them whenever MainFormTexts has
    // an entry with the same object name.
    const TEditCommand commands[] = {
        {"miUndo", "Отменить", [](QLineEdit& edit) { edit.undo(); }},
        {"miCut", "Вырезать", [](QLineEdit& edit) { edit.cut(); }},
        {"miCopy", "Копировать", [](QLineEdit& edit) { edit.copy(); }},
        {"miPaste", "Вставить", [](QLineEdit& edit) { edit.paste(); }},
        {"miDelete", "Удалить", [](QLineEdit& edit) { edit.del(); }},
        {"miSelectAll", "Выделить все", [](QLineEdit& edit) { edit.selectAll(); }},
    };
    for (const TEditCommand& command : commands) {
        QAction* item = WindowMenu->addAction(QString::fromUtf8(command.Caption));
        item->setObjectName(command.Name);
        edits.append(item);
        // The command is captured by copy, because the commands array is gone once BuildMenus
        // returns.
        connect(item, &QAction::triggered, this, [this, run = command.Run] {
            if (QLineEdit* edit = FocusedEdit())
                run(*edit);
        });
    }
    // Each time the menu opens, the editing items are enabled only when a writable edit inside
    // this window has the focus.
    connect(WindowMenu, &QMenu::aboutToShow, this, [this, edits] {
        const QLineEdit* edit = FocusedEdit();
        for (QAction* item : edits)
            item->setEnabled(edit != nullptr && !edit->isReadOnly());
    });
    // The separator and the language item are kept so that SetLanguagesAvailable can hide or show
    // both together.
    LanguageSeparator = WindowMenu->addSeparator();
    LanguageSeparator->setObjectName("mlLanguage");
    LanguageItem = WindowMenu->addAction(QString());
    LanguageItem->setObjectName("miLanguage");
    connect(LanguageItem, &QAction::triggered, this, [this] { ChooseLanguage(); });
    WindowMenu->addSeparator();
    // A right click on any part of the window without a menu of its own opens the window menu; the
    // message list has its own menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { WindowMenu->popup(mapToGlobal(at)); });
}

// EAbort ends a reaction silently, while any other std::exception shows an error box. Either way
// ShowState runs, so the controls show whatever State the reaction left, even a half-applied
// change.
void TMainForm::React(const std::function<void()>& reaction) {
    try {
        reaction();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowMessageBox(EMessageKind::Error, error.what());
    }
    ShowState();
}

// In service mode the service panel replaces the install panel; the two are never shown together.
void TMainForm::ShowState() {
    const bool service = State.ServiceMode();
    InstallButtons->setVisible(!service);
    ServiceButtons->setVisible(service);
    {
        const QSignalBlocker drives(Drives);
        Drives->setEditText(Q(State.Drive));
    }
    // The drive box needs both flags; the directory edit, browse buttons and group box need only
    // DirectoryEnabled.
    Drives->setEnabled(State.DrivesEnabled && State.DirectoryEnabled);
    // The text is compared first because setText on an unchanged text would still move the cursor
    // and drop the selection while the user is typing.
    if (DirectoryEdit->text() != Q(State.Directory))
        DirectoryEdit->setText(Q(State.Directory));
    for (QWidget* control :
         {static_cast<QWidget*>(DirectoryEdit), static_cast<QWidget*>(LocalButton),
          static_cast<QWidget*>(NetworkButton), static_cast<QWidget*>(GroupBox)})
        control->setEnabled(State.DirectoryEnabled);
    if (GroupBox->currentText() != Q(State.GroupName)) {
        const QSignalBlocker group(GroupBox);
        GroupBox->setEditText(Q(State.GroupName));
    }
    SetCheckBox(BackupBox, State.BackupFiles);
    SetCheckBox(ServiceBox, State.RenewService);
    SetCheckBox(AccessBox, State.GrantUsersAccess);
}

// Each text entry goes by name to one target. clMessageText is the message list's column header;
// next come actions, then widgets. Names that match nothing are skipped.
void TMainForm::ShowTexts() {
    for (const TMainFormText& text : MainFormTexts()) {
        const QString name = QString::fromUtf8(text.Name.data(), text.Name.size());
        const QString caption = Q(MainFormCaption(text));
        const QString hint = Q(MainFormHint(text));
        if (name == QLatin1String("clMessageText")) {
            MessageList->setHeaderLabels({caption});
            continue;
        }
        if (QAction* item = findChild<QAction*>(name)) {
            item->setText(caption);
            continue;
        }
        QWidget* control = findChild<QWidget*>(name);
        if (control == nullptr)
            continue;
        // A CaptionKey of 0 leaves the control's caption as it is; a HintKey of 0 leaves its
        // tooltip unchanged.
        if (text.CaptionKey != 0) {
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setText(caption);
            else if (auto* label = qobject_cast<QLabel*>(control))
                label->setText(caption);
            else if (auto* group = qobject_cast<QGroupBox*>(control))
                group->setTitle(caption);
        }
        if (text.HintKey == 0)
            continue;
        // On the button panels the balloon shows the window caption as title.
        const bool onPanel =
            control->parentWidget() == InstallButtons || control->parentWidget() == ServiceButtons;
        // On a button panel, when CommonControls580 is set, the tooltip becomes the window title,
        // the character 1, then the hint.
        control->setToolTip(
            onPanel && WindowsFacts().CommonControls580 ? windowTitle() + QChar(1) + hint : hint);
    }
}

void TMainForm::ShowHeaderPicture() {
    // A JPG splash file is read from disk first. The drawn resource picture is used when there is
    // no file, or when it cannot be read or decoded.
    const THeaderPicture choice = ChooseHeaderPicture(LangCount() > 0 && LanguagesAvailable,
                                                      LangCurrentId(), ProgramDirectory());
    QPixmap picture;
    if (!choice.SplashFile.empty())
        if (const std::optional<std::string> bytes = ReadSplashPicture(choice.SplashFile))
            picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                 static_cast<uint>(bytes->size()), "JPG");
    if (picture.isNull())
        picture = HeaderPictureResource(choice.Resource);
    Header->SetPicture(picture);
    Header->SetPortalLinkVisible(choice.PortalLink);
}

void TMainForm::SetLanguagesAvailable(bool available) {
    LanguagesAvailable = available;
    LanguageItem->setVisible(available);
    LanguageSeparator->setVisible(available);
}

// ApplyLanguage refreshes the picture, then the state, then the title. RenewTitle also reruns
// ShowTexts and ShowState, so every caption follows the new language.
void TMainForm::ApplyLanguage() {
    ShowHeaderPicture();
    React([this] { State.LanguageApplied(); });
    RenewTitle();
}

// The group list is rebuilt with signals blocked, because clear() would empty the edit text and
// editTextChanged would then overwrite State.GroupName with an empty string. The stored name is
// put back afterwards.
void TMainForm::ShowMode() {
    React([this] {
        State.ApplyMode();
        State.LoadGroups();
    });
    {
        const QSignalBlocker group(GroupBox);
        GroupBox->clear();
        for (const std::string& name : State.Groups)
            GroupBox->addItem(Q(name));
        GroupBox->setEditText(Q(State.GroupName));
    }
    RenewTitle();
}

// The header shows the title with its version, while the window title shows it without the
// version.
void TMainForm::RenewTitle() {
    const QString title = Q(State.TitleWithVersion());
    Header->SetTitle(title);
    QApplication::setApplicationDisplayName(title);
    setWindowTitle(Q(State.Title()));
    ShowTexts();
    ShowState();
}

void TMainForm::SetServiceAvailability(bool usable, bool handlesNetworkDrives) {
    React([&] {
        State.SetServiceAvailability(usable, handlesNetworkDrives);
        State.DirectoryChanged();
    });
}

void TMainForm::SetGrantUsersAccessOffered(bool offered) {
    React([&] {
        State.GrantUsersAccess.Visible = offered;
        State.DirectoryChanged();
    });
}

// These setters assign directly without React, because a plain assignment does not throw;
// ShowState then redisplays.
void TMainForm::SetBackupFiles(bool checked) {
    State.BackupFiles.Checked = checked;
    ShowState();
}

void TMainForm::SetGrantUsersAccess(bool checked) {
    State.GrantUsersAccess.Checked = checked;
    ShowState();
}

// The typed text is saved and put back around the refill, and signals are blocked, so refreshing
// the list never changes State.Drive. Each item carries the entry's value as data for activation.
void TMainForm::FillDriveBox() {
    const QSignalBlocker blocker(Drives);
    const QString text = Drives->currentText();
    Drives->clear();
    for (const TDriveListEntry& entry : State.Drives().Entries())
        Drives->addItem(style()->standardIcon(entry.Image == TDriveImage::Network
                                                  ? QStyle::SP_DriveNetIcon
                                                  : QStyle::SP_DriveHDIcon),
                        Q(entry.Text), Q(entry.Value));
    Drives->setEditText(text);
}

void TMainForm::StartFreeSpace() {
    // The completion callback may run on another thread. The queued invokeMethod posts
    // FreeSpaceKnown to this window's thread, and the thread check there drops any direct call
    // made from elsewhere.
    State.StartFreeSpace([this] {
        QMetaObject::invokeMethod(
            this, [this] { FreeSpaceKnown(); }, Qt::QueuedConnection);
    });
}

void TMainForm::FreeSpaceKnown() {
    // The drive list is shown by the thread that owns the window only.
    if (QThread::currentThread() != thread())
        return;
    FillDriveBox();
    Drives->update();
}

void TMainForm::DrivesDroppedDown() {
    // The list is refilled only when DropDownDrives reports a change, for example when the free
    // space has been computed.
    if (State.DropDownDrives())
        FillDriveBox();
}

// All three states are copied into State before State.CheckBoxClicked runs, and ShowState may then
// undo a click that State does not allow.
void TMainForm::CheckBoxClicked() {
    React([this] {
        State.BackupFiles.Checked = BackupBox->isChecked();
        State.RenewService.Checked = ServiceBox->isChecked();
        State.GrantUsersAccess.Checked = AccessBox->isChecked();
        State.CheckBoxClicked();
    });
}

void TMainForm::ShowHelp() {
    React([this] {
        const std::string file = State.HelpFile();
        if (file.empty())
            throw EOrvError(RuntimeText(67, "Файл %s не найден", {State.HelpFileName()}));
        ShellOpen(file);
    });
}

// The two actions swap. When the list sizes itself, the window grows down to the bottom of the
// available screen area (never shrinking) and the list keeps its size. Otherwise the window
// shrinks by the list's excess over 91 px: a 200 px list in a 520 px window gives 411.
void TMainForm::ToggleLayout() {
    const QRect screen = (windowHandle() != nullptr && windowHandle()->screen() != nullptr
                              ? windowHandle()->screen()
                              : QApplication::primaryScreen())
                             ->availableGeometry();
    if (MessageList->AutoSized()) {
        resize(width(), std::max(height(), screen.bottom() - frameGeometry().top()));
        MessageList->SetAutoSized(false);
    } else {
        resize(width(), height() - (MessageList->height() - kShortListHeight));
        MessageList->SetAutoSized(true);
    }
}

void TMainForm::ColorChanged() {
    Header->update();
    // The icons take the current window colour, so they follow the colour chosen in the style
    // controller.
    const QColor tint = palette().color(QPalette::Window);
    LocalButton->setIcon(TintedIcon(style()->standardIcon(QStyle::SP_DirIcon), tint));
    NetworkButton->setIcon(TintedIcon(style()->standardIcon(QStyle::SP_DriveNetIcon), tint));
}

// Only edits inside this window count. A focused combo box gives its line edit, which is null when
// the box is not editable.
QLineEdit* TMainForm::FocusedEdit() const {
    QWidget* focus = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit != nullptr && isAncestorOf(edit))
        return edit;
    if (auto* box = qobject_cast<QComboBox*>(focus); box != nullptr && isAncestorOf(box))
        return box->lineEdit();
    return nullptr;
}

// With no engine, the dialog gets no installed directory or program. kNoColor is passed on as 0.
void TMainForm::OrderUpdates() {
    React([this] {
        const TOrvSetup* engine = State.Engine();
        TLetterDialogOptions options;
        if (engine != nullptr) {
            options.InstalledDir = engine->InstallDir;
            options.ProgramId = engine->ProductSection;
        }
        options.FormColor =
            StyleController->FormColor() == kNoColor ? 0 : StyleController->FormColor();
        options.HelpFile = StartHelpFiles(State.StartDirectory()).Tools;
        ShowRenewOrderDialog(this, options);
    });
}

// This work is done on the first show only. The tall-screen check uses the full screen height, not
// the available area. OnShown is queued so that it runs after the window has appeared.
void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ShownOnce)
        return;
    ShownOnce = true;
    const QScreen* screen = windowHandle() != nullptr && windowHandle()->screen() != nullptr
                                ? windowHandle()->screen()
                                : QApplication::primaryScreen();
    if (screen->geometry().height() >= kTallScreen)
        resize(width(), kTallClientHeight);
    Header->FitTitle();
    State.FillDrives();
    FillDriveBox();
    if (OnShown)
        QMetaObject::invokeMethod(
            this, [this] { OnShown(); }, Qt::QueuedConnection);
}

void TMainForm::Browse(bool network) {
    React([&] {
        // Browsing starts near the current full directory. A cancelled dialog leaves State
        // unchanged, although React still redisplays it.
        std::string directory = BrowseStartDirectory(State.FullDirectory());
        TSelectDirectoryOptions options;
        options.Caption = RuntimeText(175, "Выбор каталога установки");
        options.Root = network ? TShellRoot::Network : TShellRoot::Computer;
        if (Dialogs.SelectFolder(this, directory, options))
            State.DirectoryChosen(directory);
    });
}

void TMainForm::ChooseLanguage() {
    React([this] {
        const std::optional<std::string> id = Dialogs.SelectLanguage(this);
        // The language is applied only when the user picks one and SelectChosenLanguage accepts
        // it.
        if (id && SelectChosenLanguage(*id))
            ApplyLanguage();
    });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The engine runs inside this window's event handling: the window stays
    // until the operation has ended (the abort button ends it at once), unless
    // the runner itself closes it at the end.
    if (Runner != nullptr && Runner->Running() && !ClosingForRunner) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // OnClosed runs only for a close that was accepted.
    if (OnClosed)
        OnClosed();
}

} // namespace orv
