/*
 * Builds the subscription dialog on top of the common letter dialog: program or currency rates,
 * one of three subscription modes, the unsubscribe, information and renew-files boxes, and five
 * subscriber fields. The subscriber fields, their labels and the settings strings they edit are
 * kept in three parallel five-entry arrays matched by index. Mode and box clicks read the form,
 * let SetSubscribeMode, SetUnsubscribe or SetOrderSubscribeInfo change Letter, then show it again,
 * while text edits and the renew-files box go through Changed. Settings load at the end of
 * construction and are saved from the destructor.
 */
#include "installer/app/ui/letters/SubscribeDialog.h"

#include "foundation/localisation/OrvLang.h"
#include "installer/app/letters/LetterTexts.h"
#include "installer/app/ui/letters/VersionEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace orv {

namespace {

// Index i of kSubscriberFields, kSubscriberLabels and SubscriberValues must name the same
// subscriber value, so a new field needs an entry in all three.
constexpr std::array<const char*, 5> kSubscriberFields = {"edtSubscriberFIO", "edtSubscriberOrg",
                                                          "edtSubscriberTown", "edtSubscriberPhone",
                                                          "edtSubscriberAltEMail"};
constexpr std::array<const char*, 5> kSubscriberLabels = {"lblSubscriberFIO", "lblSubscriberOrg",
                                                          "lblSubscriberTown", "lblSubscriberPhone",
                                                          "lblSubscriberAltEMail"};

// Pointers into the given settings, usable only while that object lives.
std::array<std::string*, 5> SubscriberValues(TLetterSettings& s) {
    return {&s.SubscriberFIO, &s.SubscriberOrg, &s.SubscriberTown, &s.SubscriberPhone,
            &s.SubscriberAltEMail};
}

} // namespace

TSubscribeDialog::TSubscribeDialog(QWidget* parent, const TProductTypeTable& products,
                                   TColor formColor)
    : TSendLetterDialog(parent, TLetterDialog::Subscribe, products, kSubscribeSection, formColor),
      lblSubscriptionType(new QLabel(this)), rgpSubscribeMode(new QWidget(this)),
      SubscribeModes(new QButtonGroup(this)), cbSendRenewFilesToLastVersion(new QCheckBox(this)),
      cbUnsubscribe(new QCheckBox(this)), cbOrderSubscribeInfo(new QCheckBox(this)),
      lblAltEMailComment(new QLabel(this)) {
    lblSubscriptionType->setObjectName("lblSubscriptionType");
    rgpSubscribeMode->setObjectName("rgpSubscribeMode");
    cbSendRenewFilesToLastVersion->setObjectName("cbSendRenewFilesToLastVersion");
    cbUnsubscribe->setObjectName("cbUnsubscribe");
    cbOrderSubscribeInfo->setObjectName("cbOrderSubscribeInfo");
    lblAltEMailComment->setObjectName("lblAltEMailComment");
    lblAltEMailComment->setWordWrap(true);
    // The distribution kind has no place in this layout; hiding the radio keeps the unplaced child
    // from showing.
    rbProgramDistrib->hide();

    auto* modes = new QHBoxLayout(rgpSubscribeMode);
    modes->setContentsMargins(0, 0, 0, 0);
    const auto captions = SubscribeCaptions();
    // Button ids 0 to 2 are the TSubscribeMode values cast to int both ways; each text comes from
    // the section's captions under "SubscribeMode" plus the id.
    for (int mode = 0; mode < 3; ++mode) {
        const std::string name = "SubscribeMode" + std::to_string(mode);
        auto* button = new QRadioButton(rgpSubscribeMode);
        button->setObjectName(QString::fromStdString("rgpSubscribeMode" + std::to_string(mode)));
        button->setText(
            QString::fromStdString(LocalizedCaption(kSubscribeSection, captions, name)));
        SubscribeModes->addButton(button, mode);
        modes->addWidget(button);
    }
    modes->addStretch(1);

    auto* program = new QGridLayout;
    program->addWidget(rbProgramName, 0, 0);
    program->addWidget(edtProgramList, 0, 1);
    auto* version = new QHBoxLayout(gpVersionInfo);
    version->addWidget(lblFromVersion);
    version->addWidget(edtFromVersion);
    version->addStretch(1);
    program->addWidget(gpVersionInfo, 1, 1);
    program->addWidget(rbCbrCourses, 2, 0, 1, 2);
    program->addWidget(lblSubscriptionType, 3, 0);
    program->addWidget(rgpSubscribeMode, 3, 1);
    program->setColumnStretch(1, 1);

    auto* subscriber = new QGridLayout;
    for (std::size_t i = 0; i < kSubscriberFields.size(); ++i) {
        SubscriberLabels[i] = new QLabel(this);
        SubscriberLabels[i]->setObjectName(kSubscriberLabels[i]);
        SubscriberFields[i] = new QLineEdit(this);
        SubscriberFields[i]->setObjectName(kSubscriberFields[i]);
        subscriber->addWidget(SubscriberLabels[i], static_cast<int>(i), 0);
        subscriber->addWidget(SubscriberFields[i], static_cast<int>(i), 1);
        connect(SubscriberFields[i], &QLineEdit::textEdited, this, [this] { Changed(); });
    }
    // Row 5 lies under the five field rows, in the field column.
    subscriber->addWidget(lblAltEMailComment, 5, 1);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbUnsubscribe);
    boxes->addWidget(cbOrderSubscribeInfo);
    boxes->addStretch(1);

    auto* own = new QVBoxLayout;
    own->addLayout(program);
    own->addWidget(cbSendRenewFilesToLastVersion);
    own->addLayout(boxes);
    own->addLayout(subscriber);
    // Called after every own control has its object name, since Arrange localises captioned
    // controls by name; this dialog adds no buttons.
    Arrange(own, captions, kSubscribeSection, {});

    // Form() puts what is on screen into Letter before the rule function changes it; idClicked and
    // clicked, unlike toggled, are not raised by ShowForm's setChecked, so these handlers do not
    // re-enter.
    connect(SubscribeModes, &QButtonGroup::idClicked, this, [this](int mode) {
        Form();
        SetSubscribeMode(Letter, static_cast<TSubscribeMode>(mode));
        ShowForm();
    });
    connect(cbUnsubscribe, &QCheckBox::clicked, this, [this](bool checked) {
        Form();
        SetUnsubscribe(Letter, checked);
        ShowForm();
    });
    connect(cbOrderSubscribeInfo, &QCheckBox::clicked, this, [this](bool checked) {
        Form();
        SetOrderSubscribeInfo(Letter, checked);
        ShowForm();
    });
    // Goes through Changed, which ignores the toggles that ShowForm itself raises.
    connect(cbSendRenewFilesToLastVersion, &QCheckBox::toggled, this, [this] { Changed(); });

    LoadSettings();
}

TSubscribeDialog::~TSubscribeDialog() {
    SaveOnClose();
}

void TSubscribeDialog::ReadOwnControls(TLetterForm& form) const {
    // checkedId is -1 when no mode is checked; max turns that into mode 0.
    form.Mode = static_cast<TSubscribeMode>(std::max(0, SubscribeModes->checkedId()));
    form.Unsubscribe = cbUnsubscribe->isChecked();
    form.OrderSubscribeInfo = cbOrderSubscribeInfo->isChecked();
    form.SendRenewFilesToLastVersion = cbSendRenewFilesToLastVersion->isChecked();
    const auto values = SubscriberValues(form.Settings);
    for (std::size_t i = 0; i < values.size(); ++i)
        *values[i] = SubscriberFields[i]->text().toStdString();
}

void TSubscribeDialog::ShowOwnControls(const TLetterForm& form) {
    SubscribeModes->button(static_cast<int>(form.Mode))->setChecked(true);
    cbUnsubscribe->setChecked(form.Unsubscribe);
    cbOrderSubscribeInfo->setChecked(form.OrderSubscribeInfo);
    cbSendRenewFilesToLastVersion->setChecked(form.SendRenewFilesToLastVersion);
    // SubscriberValues needs non-const settings, so a copy of the const form's settings is taken;
    // it is only read.
    TLetterSettings settings = form.Settings;
    const auto values = SubscriberValues(settings);
    for (std::size_t i = 0; i < values.size(); ++i)
        ShowText(SubscriberFields[i], *values[i]);
}

void TSubscribeDialog::EnableOwnControls(const TLetterEnabling& enabling) {
    // Replaces the base's setting for this group, since this runs after it in ShowForm; here the
    // group holds only the from-version row.
    gpVersionInfo->setEnabled(enabling.FromVersion);
    lblSubscriptionType->setEnabled(enabling.SubscribeMode);
    rgpSubscribeMode->setEnabled(enabling.SubscribeMode);
    cbSendRenewFilesToLastVersion->setEnabled(enabling.SendRenewFiles);
    for (std::size_t i = 0; i < SubscriberFields.size(); ++i) {
        SubscriberLabels[i]->setEnabled(enabling.SubscriberFields);
        SubscriberFields[i]->setEnabled(enabling.SubscriberFields);
    }
    // The note under the fields follows their enabling.
    lblAltEMailComment->setEnabled(enabling.SubscriberFields);
}

} // namespace orv
