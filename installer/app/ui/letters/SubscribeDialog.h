#pragma once

#include "installer/app/ui/letters/SendLetterDialog.h"

#include <array>

class QButtonGroup;

namespace orv {

// "Подписка на обновления": a subscription to a program's updates or to the
// currency rates, its removal, or the list of the current subscriptions.
class TSubscribeDialog : public TSendLetterDialog {
public:
    TSubscribeDialog(QWidget* parent, const TProductTypeTable& products, TColor formColor = 0);
    // Saves the settings.
    ~TSubscribeDialog() override;

protected:
    void ReadOwnControls(TLetterForm& form) const override;
    void ShowOwnControls(const TLetterForm& form) override;
    void EnableOwnControls(const TLetterEnabling& enabling) override;

private:
    QLabel* lblSubscriptionType;
    QWidget* rgpSubscribeMode;
    QButtonGroup* SubscribeModes;
    QCheckBox* cbSendRenewFilesToLastVersion;
    QCheckBox* cbUnsubscribe;
    QCheckBox* cbOrderSubscribeInfo;
    std::array<QLabel*, 5> SubscriberLabels;
    std::array<QLineEdit*, 5> SubscriberFields;
    QLabel* lblAltEMailComment;
};

} // namespace orv
