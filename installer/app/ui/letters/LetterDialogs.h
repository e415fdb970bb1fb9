#pragma once

#include "foundation/style/FormStyle.h"

#include <string>

class QWidget;

// Opening the letter dialogs: the main window's "Заказать" opens the update
// order dialog, whose "Подписка" opens the subscription dialog.
namespace orv {

class TProductTypeTable;

struct TLetterDialogOptions {
    std::string InstalledDir; // of the current product; may be empty
    std::string ProgramId;
    int Kind = 0; // 0 update, 1 distribution, 2 currency rates
    // Not 0: the dialog's colour for this time, not stored.
    TColor FormColor = 0;
    // The tools help file (a Windows path) for "Помощь"; empty hides it.
    std::string HelpFile;
    // The product type table of the program; without one the dialog loads
    // its own (localised, with "orvbar.ext").
    const TProductTypeTable* Products = nullptr;
};

// Modal; the dialog's result (accepted when a letter was sent by SMTP).
int ShowRenewOrderDialog(QWidget* parent, const TLetterDialogOptions& options);
int ShowSubscribeDialog(QWidget* parent, const TLetterDialogOptions& options);

} // namespace orv
