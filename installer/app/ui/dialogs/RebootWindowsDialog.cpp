/*
 * Builds a modal warning that asks whether to go on with a Windows restart and reports the answer.
 * The texts come from RebootWindowsTexts. The constructor places a standard warning icon beside
 * the message and wires a default continue button to accept and a cancel button to reject.
 * AskRebootWindows runs the dialog modally and turns its result into a bool.
 */
#include "installer/app/ui/dialogs/RebootWindowsDialog.h"

#include "foundation/ui/FormStyleController.h"
#include "installer/app/dialogs/RebootWindows.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

TRebootWindowsDialog::TRebootWindowsDialog(QWidget* owner) : QDialog(owner) {
    const TRebootWindowsTexts texts = RebootWindowsTexts();
    setObjectName(kRebootWindowsSection);
    setWindowTitle(QString::fromStdString(texts.Caption));
    auto* icon = new QLabel(this);
    icon->setObjectName("imgWarning");
    // The icon is drawn at the style's own message box icon size, so it matches the size of native
    // message box icons.
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    // The text keeps its own line breaks.
    auto* text = new QLabel(QString::fromStdString(texts.Text).remove(QChar('\r')), this);
    text->setObjectName("lblMessage");

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* proceed =
        buttons->addButton(QString::fromStdString(texts.Continue), QDialogButtonBox::AcceptRole);
    proceed->setObjectName("btnContinue");
    // As the default button, "continue" is what Enter presses.
    proceed->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QString::fromStdString(texts.Cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addSpacing(12);
    body->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    // With a fixed size constraint the dialog takes the layout's size hint and cannot be resized
    // by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addWidget(buttons);
    (new TFormStyleController(this, kRebootWindowsSection))->FollowWindow(owner);
}

// Only the continue button accepts; the cancel button, Esc and closing the window all reject,
// giving false.
bool AskRebootWindows(QWidget* owner) {
    TRebootWindowsDialog dialog(owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace orv
