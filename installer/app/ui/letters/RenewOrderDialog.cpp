/*
 * Builds the update order dialog on top of the common letter dialog, adding the target version
 * choice, the distribution box and the currency-rate period. Its controls feed the shared form
 * through ReadOwnControls, are refilled by ShowOwnControls whenever the base runs ShowForm, and
 * are switched on and off through EnableOwnControls. Settings are loaded at the end of
 * construction and saved from the destructor. "Подписка" saves the settings, hands the program and
 * kind to OpenSubscription, then reloads them.
 */
#include "installer/app/ui/letters/RenewOrderDialog.h"

#include "installer/app/letters/LetterTexts.h"
#include "installer/app/ui/letters/VersionEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// The same format writes the dates into the form and parses them back in ShowOwnControls, so both
// directions must keep using it.
constexpr const char* kDateFormat = "dd.MM.yyyy";

QDateEdit* DateEdit(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(kDateFormat);
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

// The base is constructed first, so gpVersionInfo already exists when the version controls are
// created inside it.
TRenewOrderDialog::TRenewOrderDialog(QWidget* parent, const TProductTypeTable& products,
                                     TColor formColor)
    : TSendLetterDialog(parent, TLetterDialog::RenewOrder, products, kRenewOrderSection, formColor),
      Label2(new QLabel(this)), rbLastVersion(new QRadioButton(gpVersionInfo)),
      rbToVersion(new QRadioButton(gpVersionInfo)), edtToVersion(new TVersionEdit(gpVersionInfo)),
      cbCanDistrib(new QCheckBox(gpVersionInfo)), edtFromDate(DateEdit(this, "edtFromDate")),
      Label1(new QLabel(this)), edtToDate(DateEdit(this, "edtToDate")),
      btnSubscribe(new QPushButton(this)) {
    Label2->setObjectName("Label2");
    rbLastVersion->setObjectName("rbLastVersion");
    rbToVersion->setObjectName("rbToVersion");
    edtToVersion->setObjectName("edtToVersion");
    cbCanDistrib->setObjectName("cbCanDistrib");
    Label1->setObjectName("Label1");
    btnSubscribe->setObjectName("btnSubscribe");

    auto* program = new QHBoxLayout;
    program->addWidget(Label2);
    program->addWidget(edtProgramList, 1);

    auto* versions = new QGridLayout(gpVersionInfo);
    versions->addWidget(lblFromVersion, 0, 0);
    versions->addWidget(edtFromVersion, 0, 1);
    versions->addWidget(rbLastVersion, 0, 2);
    versions->addWidget(rbToVersion, 0, 3);
    versions->addWidget(edtToVersion, 0, 4);
    versions->addWidget(cbCanDistrib, 1, 0, 1, 5);
    versions->setColumnStretch(5, 1);

    auto* courses = new QHBoxLayout;
    courses->addWidget(rbCbrCourses);
    courses->addWidget(edtFromDate);
    courses->addWidget(Label1);
    courses->addWidget(edtToDate);
    courses->addStretch(1);

    auto* own = new QVBoxLayout;
    own->addLayout(program);
    own->addWidget(rbProgramName);
    own->addWidget(gpVersionInfo);
    own->addWidget(rbProgramDistrib);
    own->addLayout(courses);
    // Object names are set above before this call, since Arrange finds captioned controls by name;
    // the subscribe button joins the button row after the stretch.
    Arrange(own, RenewOrderCaptions(), kRenewOrderSection, {btnSubscribe});

    connect(rbLastVersion, &QRadioButton::toggled, this, [this] { Changed(); });
    connect(edtToVersion, &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(cbCanDistrib, &QCheckBox::toggled, this, [this] { Changed(); });
    connect(btnSubscribe, &QPushButton::clicked, this, [this] { Subscribe(); });

    // ShowForm, run by LoadSettings, writes these strings into the date edits, so they must hold a
    // date in kDateFormat first; LoadSettings replaces only Letter.Settings, so the period starts
    // as today to today.
    Letter.FromDate = QDate::currentDate().toString(kDateFormat).toStdString();
    Letter.ToDate = Letter.FromDate;
    LoadSettings();
}

TRenewOrderDialog::~TRenewOrderDialog() {
    // SaveSettings reads this class's controls through the virtual ReadOwnControls, which reaches
    // this override only until this destructor ends.
    SaveOnClose();
}

void TRenewOrderDialog::ReadOwnControls(TLetterForm& form) const {
    form.LastVersion = rbLastVersion->isChecked();
    form.ToVersion = edtToVersion->text().toStdString();
    form.CanDistrib = cbCanDistrib->isChecked();
    form.FromDate = edtFromDate->date().toString(kDateFormat).toStdString();
    form.ToDate = edtToDate->date().toString(kDateFormat).toStdString();
}

void TRenewOrderDialog::ShowOwnControls(const TLetterForm& form) {
    rbLastVersion->setChecked(form.LastVersion);
    // An auto-exclusive radio button cannot be unchecked by setChecked(false), so the other button
    // is checked to move the choice.
    rbToVersion->setChecked(!form.LastVersion);
    ShowText(edtToVersion, form.ToVersion);
    cbCanDistrib->setChecked(form.CanDistrib);
    edtFromDate->setDate(QDate::fromString(QString::fromStdString(form.FromDate), kDateFormat));
    edtToDate->setDate(QDate::fromString(QString::fromStdString(form.ToDate), kDateFormat));
}

void TRenewOrderDialog::EnableOwnControls(const TLetterEnabling& enabling) {
    // Label2 names the program list, which the base enables with the same flag.
    Label2->setEnabled(enabling.ProgramList);
    for (QWidget* control :
         {static_cast<QWidget*>(rbLastVersion), static_cast<QWidget*>(rbToVersion),
          static_cast<QWidget*>(edtToVersion), static_cast<QWidget*>(cbCanDistrib)})
        control->setEnabled(enabling.VersionGroup);
    for (QWidget* control : {static_cast<QWidget*>(edtFromDate), static_cast<QWidget*>(Label1),
                             static_cast<QWidget*>(edtToDate)})
        control->setEnabled(enabling.Dates);
}

void TRenewOrderDialog::Subscribe() {
    if (!OpenSubscription)
        return;
    // Form reads the controls into Letter and returns it, so form refers to Letter itself.
    const TLetterForm& form = Form();
    SaveSettings();
    // Kind numbers as SetUpForProgram takes them: currency rates 2, distribution 1, anything else
    // 0; a distribution order opens the subscription with kind 1.
    const int kind = form.Kind == TOrderKind::CbrCourses     ? 2
                     : form.Kind == TOrderKind::Distribution ? 1
                                                             : 0;
    OpenSubscription(form.InstalledDir, form.ProgramId, kind);
    // Rereads the store after the other dialog has run, so settings saved meanwhile show here.
    LoadSettings();
}

} // namespace orv
