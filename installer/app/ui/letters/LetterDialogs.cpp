/*
 * Opens the subscription and renewal order dialogs with a product type table that is either given
 * in the options or loaded here. TProducts keeps that table alive while the dialog runs. The
 * renewal dialog can open a subscription dialog for another program, which reuses the same table.
 */
#include "installer/app/ui/letters/LetterDialogs.h"

#include "installer/app/ui/letters/RenewOrderDialog.h"
#include "installer/app/ui/letters/SubscribeDialog.h"
#include "installer/engine/common/ProductTypes.h"

#include <optional>

namespace orv {

namespace {

// The options' table, or one loaded here for as long as the dialog lives.
class TProducts {
public:
    // Without a given table, a localized table is loaded here together with the extensions from
    // ProductTypesExtFile. Own is filled only in that case, so Table() never reads an empty
    // optional.
    explicit TProducts(const TProductTypeTable* given) : Given(given) {
        if (Given == nullptr) {
            Own.emplace();
            Own->Localize();
            Own->LoadExtensions(ProductTypesExtFile());
        }
    }
    const TProductTypeTable& Table() const { return Given != nullptr ? *Given : *Own; }

private:
    const TProductTypeTable* Given;
    std::optional<TProductTypeTable> Own;
};

} // namespace

int ShowSubscribeDialog(QWidget* parent, const TLetterDialogOptions& options) {
    const TProducts products(options.Products);
    TSubscribeDialog dialog(parent, products.Table(), options.FormColor);
    dialog.SetHelpFile(options.HelpFile);
    dialog.SetUpForProgram(options.InstalledDir, options.ProgramId, options.Kind);
    // The result is exec()'s own dialog code.
    return dialog.exec();
}

int ShowRenewOrderDialog(QWidget* parent, const TLetterDialogOptions& options) {
    const TProducts products(options.Products);
    TRenewOrderDialog dialog(parent, products.Table(), options.FormColor);
    dialog.SetHelpFile(options.HelpFile);
    // The lambda captures options and products by reference, and both outlive exec(). The
    // subscription keeps the caller's options but takes the new program's folder, identifier and
    // kind, and the table already loaded (so it is not loaded twice). It sets FormColor to 0 and
    // uses the renewal dialog as its parent.
    dialog.OpenSubscription = [&](const std::string& dir, const std::string& id, int kind) {
        TLetterDialogOptions subscription = options;
        subscription.InstalledDir = dir;
        subscription.ProgramId = id;
        subscription.Kind = kind;
        subscription.Products = &products.Table();
        subscription.FormColor = 0;
        ShowSubscribeDialog(&dialog, subscription);
    };
    dialog.SetUpForProgram(options.InstalledDir, options.ProgramId, options.Kind);
    return dialog.exec();
}

} // namespace orv
