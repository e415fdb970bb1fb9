/*
 * Fills the form's program fields. ProgramPickList lists the table's named slots. ChooseProgram
 * maps a picked slot to an installed copy and an order kind. SetUpForProgram writes the
 * identifier, name, version and kind into the form. ChooseProgram calls SetUpForProgram and then
 * corrects some of what it set.
 */
#include "installer/app/letters/LetterPrograms.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/app/letters/OrderLetter.h"
#include "installer/engine/common/ProductInstallation.h"
#include "installer/engine/common/SetupIniValues.h"
#include "platform/registry/PrivateProfile.h"

namespace orv {

std::vector<TProgramChoice> ProgramPickList(const TProductTypeTable& table) {
    std::vector<TProgramChoice> list;
    // Slots start at 1, so slot 0, which the form uses to mean no choice, never appears in the
    // list.
    for (int slot = 1; slot <= kProductTypeSlots; ++slot)
        if (!table.Slot(slot).Name.empty())
            list.push_back({slot, table.Slot(slot).Name});
    return list;
}

void SetUpForProgram(TLetterForm& form, const TProductTypeTable& table, std::string_view dir,
                     std::string_view id, int kind) {
    auto orderKind = static_cast<TOrderKind>(kind);
    if (orderKind == TOrderKind::Distribution && form.Dialog == TLetterDialog::Subscribe)
        orderKind = TOrderKind::Update;
    form.InstalledDir = dir;
    if (!id.empty()) {
        form.ProgramId = id;
        form.ProgramSlot = table.IndexOf(id);
        form.ProgramName = table.DisplayName(id, "");
        if (orderKind == TOrderKind::Update)
            form.FromVersion = kAnyVersion;
    }
    // This runs after the identifier branch, so a Setup.ini that names a product overrides the
    // identifier's slot, name and version; without such a product, the identifier's values stay.
    if (!dir.empty()) {
        const std::string product = ReadSetupProduct(dir);
        if (!product.empty()) {
            const std::string setup = IncludeTrailingBackslash(dir) + std::string(kSetupIniName);
            form.ProgramId = product;
            form.ProgramSlot = table.IndexOf(product);
            form.ProgramName = GetProfileString(setup, product, "ProductName1", "");
            form.FromVersion = GetProfileString(setup, product, "Version", "");
        }
    }
    form.Kind = orderKind;
}

void ChooseProgram(TLetterForm& form, const TProductTypeTable& table, int slot) {
    const std::string id = table.Slot(slot).Id;
    const std::string dir = FindProductInstallation(id);
    if (!dir.empty()) {
        SetUpForProgram(form, table, dir, id, static_cast<int>(TOrderKind::Update));
    } else {
        SetUpForProgram(form, table, "", id, static_cast<int>(TOrderKind::Distribution));
        // Clears any version left from an earlier program; in the subscription dialog the
        // distribution became an update, so FromVersion may just have been set to kAnyVersion.
        form.FromVersion.clear();
    }
    // Overrides the slot that Setup.ini's product gave, so the list stays on the entry the user
    // picked.
    form.ProgramSlot = slot;
    if (form.Dialog == TLetterDialog::RenewOrder) {
        form.ToVersion.clear();
        form.LastVersion = true;
    }
}

} // namespace orv
