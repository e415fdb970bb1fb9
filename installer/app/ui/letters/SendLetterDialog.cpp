/*
 * Provides the letter dialog base shared by the update order and subscription dialogs. It creates
 * the program, size, address and SMTP controls, lays them out under a derived dialog's own part,
 * and sends the letter by SMTP, hands it to the mail program or copies it to the clipboard. All
 * values live in one TLetterForm, Letter: ReadControls copies the controls into it, and ShowForm
 * writes it back, then applies the enabling that LetterEnabling works out. Each user change runs
 * Changed, which reads and then shows, while the Showing flag stops the signals raised by
 * ShowForm's own updates from reading half-updated controls. The derived constructors shown call
 * Arrange and then LoadSettings.
 */
#include "installer/app/ui/letters/SendLetterDialog.h"

#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/processes/WinTools.h"
#include "foundation/ui/FormStyleController.h"
#include "foundation/ui/OrvLangVCL.h"
#include "foundation/ui/QtText.h"
#include "foundation/ui/StatusFrm.h"
#include "installer/app/letters/LetterHandOver.h"
#include "installer/app/letters/LetterPrograms.h"
#include "installer/app/letters/LetterSettings.h"
#include "installer/app/letters/LetterSmtp.h"
#include "installer/app/letters/LetterTexts.h"
#include "installer/app/letters/LetterTransport.h"
#include "installer/app/ui/letters/VersionEdit.h"
#include "platform/shell/ShellOpen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// Object names are looked up later: Arrange matches captions to controls by name, and FieldOf
// finds edtToVersion by name.
template <typename T> T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QSpinBox* SizeEdit(QWidget* parent, const char* name, int maximum, int step) {
    auto* edit = Named(new QSpinBox(parent), name);
    edit->setRange(0, maximum);
    edit->setSingleStep(step);
    return edit;
}

} // namespace

// Members are initialised in declaration order, so each group box exists before the labels and
// edits created inside it.
TSendLetterDialog::TSendLetterDialog(QWidget* parent, TLetterDialog dialog,
                                     const TProductTypeTable& products, std::string_view formClass,
                                     TColor formColor)
    : QDialog(parent), Products(products),
      rbProgramName(Named(new QRadioButton(this), "rbProgramName")),
      edtProgramList(Named(new QComboBox(this), "edtProgramList")),
      gpVersionInfo(Named(new QGroupBox(this), "gpVersionInfo")),
      lblFromVersion(Named(new QLabel(gpVersionInfo), "lblFromVersion")),
      edtFromVersion(Named(new TVersionEdit(gpVersionInfo), "edtFromVersion")),
      rbProgramDistrib(Named(new QRadioButton(this), "rbProgramDistrib")),
      rbCbrCourses(Named(new QRadioButton(this), "rbCbrCourses")),
      lblMaxLetterSize(Named(new QLabel(this), "lblMaxLetterSize")),
      edtMaxLetterSize(SizeEdit(this, "edtMaxLetterSize", kMaxLetterSizeLimit, kLetterSizeStep)),
      lblMaxLetterSize2(Named(new QLabel(this), "lblMaxLetterSize2")),
      lblMaxLettersSize(Named(new QLabel(this), "lblMaxLettersSize")),
      edtMaxLettersSize(SizeEdit(this, "edtMaxLettersSize", kMaxLettersSizeLimit, 1)),
      lblMaxLettersSize2(Named(new QLabel(this), "lblMaxLettersSize2")),
      lblToAddress(Named(new QLabel(this), "lblToAddress")),
      edtToAddress(Named(new QLineEdit(this), "edtToAddress")),
      gpSmtpServer(Named(new QGroupBox(this), "gpSmtpServer")),
      edtServerAddr(Named(new QLineEdit(gpSmtpServer), "edtServerAddr")),
      edtServerPort(Named(new QLineEdit(gpSmtpServer), "edtServerPort")),
      edtSenderEMail(Named(new QLineEdit(gpSmtpServer), "edtSenderEMail")),
      btnSenderEMail(Named(new QToolButton(gpSmtpServer), "btnSenderEMail")),
      edtUserID(Named(new QLineEdit(gpSmtpServer), "edtUserID")),
      edtPassword(Named(new QLineEdit(gpSmtpServer), "edtPassword")),
      cbUseSecureChannel(Named(new QCheckBox(gpSmtpServer), "cbUseSecureChannel")),
      btnExecute(Named(new QPushButton(this), "btnExecute")),
      btnEMailProgram(Named(new QPushButton(this), "btnEMailProgram")),
      btnCopyToClipboard(Named(new QPushButton(this), "btnCopyToClipboard")),
      btnHelp(Named(new QPushButton(this), "btnHelp")),
      btnCancel(Named(new QPushButton(this), "btnCancel")),
      Style(new TFormStyleController(this, std::string(formClass))) {
    setObjectName(QtText(formClass));
    Letter.Dialog = dialog;
    // The list is editable only so its read-only line edit can show Letter.ProgramName even with
    // no item selected (index -1); choices come only from the drop-down.
    edtProgramList->setEditable(true);
    edtProgramList->lineEdit()->setReadOnly(true);
    edtProgramList->setMaxVisibleItems(20);
    for (const TProgramChoice& choice : ProgramPickList(Products))
        edtProgramList->addItem(QtText(choice.Name), choice.Slot);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setStyleSheet("lineedit-password-character: 42");
    btnSenderEMail->setText("...");
    btnExecute->setDefault(true);
    // Hidden until SetHelpFile gives a non-empty path.
    btnHelp->hide();

    ShowMessage = [](bool error, const std::string& text) {
        ShowMessageBox(error ? EMessageKind::Error : EMessageKind::Information, text);
    };

    // activated fires on a user choice, not on ShowForm's setCurrentIndex.
    connect(edtProgramList, &QComboBox::activated, this,
            [this](int index) { ProgramPicked(index); });
    // clicked, unlike toggled, is not raised by ShowForm's setChecked calls, so the kind changes
    // only on a click.
    connect(rbProgramName, &QRadioButton::clicked, this,
            [this] { KindClicked(TOrderKind::Update); });
    connect(rbProgramDistrib, &QRadioButton::clicked, this,
            [this] { KindClicked(TOrderKind::Distribution); });
    connect(rbCbrCourses, &QRadioButton::clicked, this,
            [this] { KindClicked(TOrderKind::CbrCourses); });
    // setText raises no textEdited, so Letter takes the copied address on the next ReadControls,
    // which Validate runs before any sending.
    connect(btnSenderEMail, &QToolButton::clicked, this,
            [this] { edtSenderEMail->setText(edtToAddress->text()); });
    connect(btnExecute, &QPushButton::clicked, this, [this] { Execute(); });
    connect(btnEMailProgram, &QPushButton::clicked, this, [this] { ToMailProgram(); });
    connect(btnCopyToClipboard, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { OpenHelp(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (formColor != 0) {
        // The opener's colour for this time only.
        Style->SetStoreToIniFile(false);
        Style->SetFormColor(formColor);
    }
    Style->SetActive(true);
}

// Destructors call this, so a save error stops here rather than leaving a destructor.
void TSendLetterDialog::SaveOnClose() noexcept {
    try {
        SaveSettings();
    } catch (const std::exception&) {
        // A store that cannot be written keeps what it had.
    }
}

void TSendLetterDialog::Arrange(QLayout* ownPart, std::span<const TLetterCaption> captions,
                                std::string_view section,
                                const std::vector<QWidget*>& extraButtons) {
    auto* sizes = new QGridLayout;
    sizes->addWidget(lblMaxLetterSize, 0, 0);
    sizes->addWidget(edtMaxLetterSize, 0, 1);
    sizes->addWidget(lblMaxLetterSize2, 0, 2);
    sizes->addWidget(lblMaxLettersSize, 1, 0);
    sizes->addWidget(edtMaxLettersSize, 1, 1);
    sizes->addWidget(lblMaxLettersSize2, 1, 2);
    sizes->setColumnStretch(3, 1);

    auto* toAddress = new QHBoxLayout;
    toAddress->addWidget(lblToAddress);
    toAddress->addWidget(edtToAddress, 1);

    auto* smtp = new QGridLayout(gpSmtpServer);
    // The SMTP labels are made here rather than kept as members; their object names also let the
    // caption loop below find and localise them.
    auto label = [&](const char* name) {
        auto* l = Named(new QLabel(QtText(CaptionText(captions, name)), gpSmtpServer), name);
        return l;
    };
    smtp->addWidget(label("lblSmtpServerAddr"), 0, 0);
    smtp->addWidget(edtServerAddr, 0, 1);
    smtp->addWidget(label("lblSmtpServerPort"), 0, 2);
    smtp->addWidget(edtServerPort, 0, 3);
    smtp->addWidget(label("lblSenderEMail"), 1, 0);
    auto* sender = new QHBoxLayout;
    sender->addWidget(edtSenderEMail, 1);
    sender->addWidget(btnSenderEMail);
    smtp->addLayout(sender, 1, 1, 1, 3);
    smtp->addWidget(label("lblSmtpUserName"), 2, 0);
    smtp->addWidget(edtUserID, 2, 1);
    smtp->addWidget(label("lblSmtpPassword"), 2, 2);
    smtp->addWidget(edtPassword, 2, 3);
    smtp->addWidget(cbUseSecureChannel, 3, 0, 1, 4);
    smtp->setColumnStretch(1, 1);
    edtServerPort->setMaximumWidth(70);

    // The three ways of sending, a stretch, any extra buttons of the derived dialog, then help and
    // cancel.
    auto* buttons = new QHBoxLayout;
    for (QWidget* button :
         {static_cast<QWidget*>(btnExecute), static_cast<QWidget*>(btnEMailProgram),
          static_cast<QWidget*>(btnCopyToClipboard)})
        buttons->addWidget(button);
    buttons->addStretch(1);
    for (QWidget* button : extraButtons)
        buttons->addWidget(button);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ownPart);
    layout->addLayout(sizes);
    layout->addLayout(toAddress);
    layout->addWidget(gpSmtpServer);
    layout->addLayout(buttons);

    // Captions: the built-in texts, then the language's.
    std::vector<std::string> keys;
    // keys grows by at most one per caption, so after this reserve it never reallocates, and the
    // string each controls entry took from keys.back() stays in place.
    keys.reserve(captions.size());
    std::vector<TLangControl> controls;
    for (const TLetterCaption& caption : captions) {
        // A caption naming the dialog itself gets the window title; names with no matching control
        // are skipped.
        QWidget* control = QtText(caption.Control) == objectName()
                               ? static_cast<QWidget*>(this)
                               : findChild<QWidget*>(QtText(caption.Control));
        if (control == nullptr)
            continue;
        const QString text = QtText(caption.Text);
        if (auto* l = qobject_cast<QLabel*>(control))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(control))
            b->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(control))
            g->setTitle(text);
        else
            control->setWindowTitle(text);
        keys.push_back(std::to_string(caption.Key));
        controls.push_back({control, {}, keys.back()});
    }
    LangLocalizeControls(section, controls);

    // textEdited fires only on typing, so ShowForm's setText calls do not come back here.
    for (QObject* edit :
         {static_cast<QObject*>(edtFromVersion), static_cast<QObject*>(edtToAddress),
          static_cast<QObject*>(edtServerAddr), static_cast<QObject*>(edtServerPort),
          static_cast<QObject*>(edtSenderEMail), static_cast<QObject*>(edtUserID),
          static_cast<QObject*>(edtPassword)})
        connect(static_cast<QLineEdit*>(edit), &QLineEdit::textEdited, this, [this] { Changed(); });
    // valueChanged and toggled also fire on ShowForm's setValue and setChecked; Changed ignores
    // them while Showing is set.
    connect(edtMaxLetterSize, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(edtMaxLettersSize, &QSpinBox::valueChanged, this, [this] { Changed(); });
    connect(cbUseSecureChannel, &QCheckBox::toggled, this, [this] { Changed(); });
    Style->Apply();
}

void TSendLetterDialog::SetHelpFile(std::string helpFile) {
    HelpFile = std::move(helpFile);
    btnHelp->setVisible(!HelpFile.empty());
}

void TSendLetterDialog::ShowText(QLineEdit* edit, std::string_view text) {
    const QString value = QtText(text);
    if (edit->text() != value)
        edit->setText(value);
}

const TLetterForm& TSendLetterDialog::Form() {
    ReadControls();
    return Letter;
}

void TSendLetterDialog::ReadControls() {
    // While ShowForm is writing, the controls hold a mix of old and new values, and reading them
    // would put that mix into Letter. Program name, slot and kind are not read here; they change
    // only through ProgramPicked, KindClicked and SetUpForProgram.
    if (Showing)
        return;
    TLetterSettings& s = Letter.Settings;
    Letter.FromVersion = edtFromVersion->text().toStdString();
    s.MaxLetterSize = edtMaxLetterSize->value();
    s.MaxLettersSize = edtMaxLettersSize->value();
    s.ToAddress = edtToAddress->text().toStdString();
    s.ServerAddr = edtServerAddr->text().toStdString();
    s.ServerPort = edtServerPort->text().toStdString();
    s.SenderEMail = edtSenderEMail->text().toStdString();
    s.UserID = edtUserID->text().toStdString();
    s.Password = edtPassword->text().toStdString();
    s.UseTLS = cbUseSecureChannel->isChecked();
    ReadOwnControls(Letter);
}

void TSendLetterDialog::ShowForm() {
    Showing = true;
    const TLetterSettings& s = Letter.Settings;
    rbProgramName->setChecked(Letter.Kind == TOrderKind::Update);
    rbProgramDistrib->setChecked(Letter.Kind == TOrderKind::Distribution);
    rbCbrCourses->setChecked(Letter.Kind == TOrderKind::CbrCourses);
    const int index = edtProgramList->findData(Letter.ProgramSlot);
    // A slot of 0 or less clears the selection; a positive slot with no item also gives -1 from
    // findData. The name is shown after setCurrentIndex, which would otherwise leave the item's
    // own text.
    edtProgramList->setCurrentIndex(Letter.ProgramSlot > 0 ? index : -1);
    ShowText(edtProgramList->lineEdit(), Letter.ProgramName);
    ShowText(edtFromVersion, Letter.FromVersion);
    edtMaxLetterSize->setValue(s.MaxLetterSize);
    edtMaxLettersSize->setValue(s.MaxLettersSize);
    ShowText(edtToAddress, s.ToAddress);
    ShowText(edtServerAddr, s.ServerAddr);
    ShowText(edtServerPort, s.ServerPort);
    ShowText(edtSenderEMail, s.SenderEMail);
    ShowText(edtUserID, s.UserID);
    ShowText(edtPassword, s.Password);
    cbUseSecureChannel->setChecked(s.UseTLS);
    ShowOwnControls(Letter);
    Showing = false;

    // setEnabled raises none of the connected change signals, so Showing no longer needs to be set
    // here.
    const TLetterEnabling enabling = LetterEnabling(Letter);
    edtProgramList->setEnabled(enabling.ProgramList);
    // Disabling a group box disables its children, so the group stays enabled whenever the
    // from-version edit inside it must be.
    gpVersionInfo->setEnabled(enabling.VersionGroup || enabling.FromVersion);
    lblFromVersion->setEnabled(enabling.FromVersion);
    edtFromVersion->setEnabled(enabling.FromVersion);
    for (QWidget* size :
         {static_cast<QWidget*>(lblMaxLetterSize), static_cast<QWidget*>(edtMaxLetterSize),
          static_cast<QWidget*>(lblMaxLetterSize2), static_cast<QWidget*>(lblMaxLettersSize),
          static_cast<QWidget*>(edtMaxLettersSize), static_cast<QWidget*>(lblMaxLettersSize2)})
        size->setEnabled(enabling.SizeLimits);
    // Runs last, so a derived dialog can override what was set above, as the subscription dialog
    // does for gpVersionInfo.
    EnableOwnControls(enabling);
}

void TSendLetterDialog::Changed() {
    if (Showing)
        return;
    ReadControls();
    // Reading and then showing lets the enabling follow each edit.
    ShowForm();
}

void TSendLetterDialog::LoadSettings() {
    // Only the settings part of Letter is replaced; kind, program and the derived dialogs' values
    // stay.
    Letter.Settings = LoadLetterSettings();
    ShowForm();
}

void TSendLetterDialog::SaveSettings() {
    // Reads first so the stored values are the ones on screen.
    ReadControls();
    SaveLetterSettings(Letter.Settings);
}

void TSendLetterDialog::SetUpForProgram(const std::string& dir, const std::string& id, int kind) {
    // Reads first so edits not yet in Letter survive; the orv:: prefix reaches the free function,
    // not this member of the same name.
    ReadControls();
    orv::SetUpForProgram(Letter, Products, dir, id, kind);
    ShowForm();
}

void TSendLetterDialog::ProgramPicked(int index) {
    if (index < 0)
        return;
    ReadControls();
    // The item's data is the program slot stored in the constructor.
    ChooseProgram(Letter, Products, edtProgramList->itemData(index).toInt());
    ShowForm();
}

void TSendLetterDialog::KindClicked(TOrderKind kind) {
    ReadControls();
    Letter.Kind = kind;
    ShowForm();
}

QWidget* TSendLetterDialog::FieldOf(TLetterField field) const {
    switch (field) {
    case TLetterField::ProgramList:
        return edtProgramList;
    case TLetterField::FromVersion:
        return edtFromVersion;
    case TLetterField::ToAddress:
        return edtToAddress;
    case TLetterField::ServerAddr:
        return edtServerAddr;
    case TLetterField::ToVersion:
        break;
    }
    // ToVersion, and any value not listed, falls through to a lookup by name; the update order
    // dialog has an "edtToVersion" child, and elsewhere the result is null, so Validate focuses
    // nothing.
    return findChild<QWidget*>("edtToVersion");
}

bool TSendLetterDialog::Validate(bool smtp) {
    ReadControls();
    // smtp is true for Execute and false for the mail program and clipboard ways; on a problem the
    // offending control gets focus before the message shows.
    const auto problem = ValidateLetter(Letter, smtp);
    if (!problem)
        return true;
    if (QWidget* field = FieldOf(problem->Field))
        field->setFocus();
    ShowMessage(true, problem->Message);
    return false;
}

void TSendLetterDialog::Execute() {
    if (!Validate(true))
        return;
    TStatusFrm status(this);
    bool stop = false;
    // The status window's stop action sets stop; the callback given to SendLetterBySmtp pumps
    // events, so that action can run during the send, and returns stop.
    status.ShowStatus(QtText(SendLetterText(TSendLetterText::Sending)), [&stop] { stop = true; });
    try {
        SendLetterBySmtp(Letter, ReadLetterTransport(), [&stop] {
            QApplication::processEvents();
            return stop;
        });
    } catch (const EOrvError& error) {
        status.hide();
        ShowMessage(true, error.what());
        return;
    }
    status.hide();
    ShowMessage(false, SendLetterText(TSendLetterText::Sent));
    // The dialog closes as accepted only after a completed SMTP send.
    accept();
}

void TSendLetterDialog::ToMailProgram() {
    if (!Validate(false))
        return;
    try {
        // The dialog stays open after the letter is handed over.
        HandToMailProgram(Letter, ReadLetterTransport().OrderMailbox);
    } catch (const EOrvError& error) {
        ShowMessage(true, error.what());
    }
}

void TSendLetterDialog::CopyToClipboard() {
    if (!Validate(false))
        return;
    QApplication::clipboard()->setText(
        QtText(ClipboardLetter(Letter, ReadLetterTransport().OrderMailbox)));
    ShowMessage(false, SendLetterText(TSendLetterText::Copied));
}

void TSendLetterDialog::OpenHelp() {
    if (!OpenDocument(HelpFile))
        ShowMessage(true, LangFormatText(kSendLetterSection, "HelpFailed",
                                         "Невозможно открыть файл справки %s", {HelpFile}));
}

} // namespace orv
