#pragma once

#include "installer/app/ui/letters/SendLetterDialog.h"

#include <functional>

class QDateEdit;

namespace orv {

// "Заказать обновление по E-Mail": an update of a program (to the last or a
// given version), its distribution, or the central bank's currency rates
// for a period.
class TRenewOrderDialog : public TSendLetterDialog {
public:
    TRenewOrderDialog(QWidget* parent, const TProductTypeTable& products, TColor formColor = 0);
    // Saves the settings.
    ~TRenewOrderDialog() override;

    // "Подписка" opens the subscription dialog through this (directory,
    // identifier, kind); the settings are saved before and read again after.
    std::function<void(const std::string& dir, const std::string& id, int kind)> OpenSubscription;

protected:
    void ReadOwnControls(TLetterForm& form) const override;
    void ShowOwnControls(const TLetterForm& form) override;
    void EnableOwnControls(const TLetterEnabling& enabling) override;

private:
    void Subscribe();

    QLabel* Label2;
    QRadioButton* rbLastVersion;
    QRadioButton* rbToVersion;
    TVersionEdit* edtToVersion;
    QCheckBox* cbCanDistrib;
    QDateEdit* edtFromDate;
    QLabel* Label1;
    QDateEdit* edtToDate;
    QPushButton* btnSubscribe;
};

} // namespace orv
