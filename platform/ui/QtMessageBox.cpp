/*
 * Builds a QMessageBox from a TMessageBoxRequest and runs it modally. A map from each added button
 * to its Id turns the clicked button back into the request's identifier.
 */
#include "platform/ui/QtMessageBox.h"

#include "platform/ui/CentreWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <map>

namespace orv {

namespace {

QMessageBox::Icon QtIcon(EMessageBoxIcon icon) {
    switch (icon) {
    case EMessageBoxIcon::Error:
        return QMessageBox::Critical;
    case EMessageBoxIcon::Question:
        return QMessageBox::Question;
    case EMessageBoxIcon::Warning:
        return QMessageBox::Warning;
    case EMessageBoxIcon::Information:
        return QMessageBox::Information;
    case EMessageBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

void Centre(QMessageBox& box, QWidget* reference) {
    // The layout and size are settled first, so the frame size used for centring is the final one.
    box.layout()->activate();
    box.adjustSize();
    // Under the large-window rule, an owner too small for the box gives way to the work area.
    CentreWidget(box, reference, true);
}

} // namespace

int ShowQtMessageBox(const TMessageBoxRequest& request) {
    QWidget* owner = request.UseOwner ? QApplication::activeWindow() : nullptr;
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromUtf8(request.Caption));
    box.setText(QString::fromUtf8(request.Text));
    box.setIcon(QtIcon(request.Icon));
    if (request.TopMost) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // One role for all keeps the Windows order, left to right as given.
    std::map<QAbstractButton*, int> ids;
    for (const auto& button : request.Buttons) {
        QPushButton* added = box.addButton(QString::fromUtf8(button.Text), QMessageBox::ActionRole);
        ids[added] = button.Id;
        // When buttons share an Id, the last one set becomes the default or escape button.
        if (button.Id == request.DefaultId) {
            box.setDefaultButton(added);
        }
        if (button.Id == request.EscapeId) {
            box.setEscapeButton(added);
        }
    }
    if (request.Centre) {
        Centre(box, owner);
    }
    box.exec();
    // Closing the box leaves no mapped button clicked, so the search fails and the fallback below
    // answers.
    const auto pressed = ids.find(box.clickedButton());
    if (pressed != ids.end()) {
        return pressed->second;
    }
    return request.EscapeId != 0 ? request.EscapeId : request.SafestId;
}

} // namespace orv
