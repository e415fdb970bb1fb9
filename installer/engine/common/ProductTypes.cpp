/*
 * Holds the product type table. The constructor fills three built-in slots, Localize replaces
 * their names with translated texts, and LoadExtensions may replace the whole table with products
 * found installed. Slots are addressed by 1-based number, and IndexOf maps an identifier to one.
 * DisplayName and WebPage build on that lookup. Localize and LoadExtensions both overwrite names,
 * so whichever runs last decides them.
 */
#include "installer/engine/common/ProductTypes.h"

#include "foundation/files/SysFolders.h"
#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/settings/IniFile.h"
#include "installer/engine/common/ProductInstallation.h"
#include "installer/engine/common/SetupIniValues.h"
#include "platform/files/Files.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

// The base address of each web-site group.
constexpr std::array<std::string_view, 2> kSiteGroups = {kMakerWebSite, "https://soft.orv.example"};

} // namespace

// Fields go in the order Id, Name, Group, MainFile, Template, SiteGroup. Slots 4 to 53 keep their
// defaults: an empty Id, group 6 and site group -1.
TProductTypeTable::TProductTypeTable() {
    Slots[0] = {"ORVAUTO", "ОРВ-Авто: расчет таможенных платежей", 1, "orvauto.exe", "AU", 1};
    Slots[1] = {"ORVBAR", "Панель программ ОРВ", 0, "orvbar.exe", "", 0};
    Slots[2] = {"ORVTOOLS", "Сервисные программы ОРВ", 0, "orvtools.exe", "TL", 1};
}

void TProductTypeTable::Localize() {
    // The message key is the 1-based slot number, so key 1 of "OrvBarTypes" names element 0; empty
    // slots are looked up too.
    for (int slot = 1; slot <= kProductTypeSlots; ++slot) {
        TProductType& type = Slots[static_cast<std::size_t>(slot - 1)];
        type.Name = LangGetMessage("OrvBarTypes", slot, type.Name);
    }
}

void TProductTypeTable::LoadExtensions(std::string_view extFile) {
    if (!FileExists(extFile))
        return;
    // Slots are cleared only once the file is known to exist. A file that lists no installed
    // product therefore leaves every slot empty.
    Slots.fill(TProductType{});
    const TIniFile ext{std::string(extFile)};
    std::size_t filled = 0;
    for (const std::string& key : ext.ReadSection("Products")) {
        // Keys after the 53rd filled slot are ignored.
        if (filled == Slots.size())
            return;
        const std::string id = ext.ReadString("Products", key, "");
        // An empty identifier, or a product without an installation that names a version, is
        // skipped without taking a slot. Slot numbers therefore count found products only.
        const std::string dir = id.empty() ? std::string() : FindProductInstallation(id);
        const TProductInfo info = dir.empty() ? TProductInfo{} : ReadProductInfo(dir, id);
        if (!info.Found)
            continue;
        TProductType& type = Slots[filled++];
        type.Id = id;
        type.Name = info.Name;
        // The group comes from the extension file's section named by the identifier, defaulting to
        // 6; MainFile comes from the installation's own setup.ini.
        type.Group = ext.ReadInteger(id, "GroupIndex", kDefaultProductGroup);
        type.MainFile =
            GetProfileString(IncludeTrailingBackslash(dir) + "setup.ini", id, "MainFile", "");
    }
}

int TProductTypeTable::IndexOf(std::string_view productId) const {
    for (std::size_t i = 0; i < Slots.size(); ++i)
        if (!Slots[i].Id.empty() && SameText(Slots[i].Id, productId))
            return static_cast<int>(i) + 1;
    return 0;
}

std::string TProductTypeTable::DisplayName(std::string_view productId,
                                           std::string_view defaultName) const {
    const int slot = IndexOf(productId);
    // Falls back to the default when the identifier is not in the table or its slot has no name.
    return slot == 0 || Slot(slot).Name.empty() ? std::string(defaultName) : Slot(slot).Name;
}

std::string TProductTypeTable::WebPage(int slot) const {
    if (slot < 1 || slot > kProductTypeSlots)
        return std::string(kMakerWebSite);
    const TProductType& type = Slot(slot);
    // SiteGroup indexes kSiteGroups, and -1 or any value out of range uses the maker's site. For
    // example, slot 1 has group 1 and template "AU", so it gets the second base plus the show_soft
    // page for AU. Slot 2 has group 0 and no template, so it gets the first base alone.
    const bool known = type.SiteGroup >= 0 && type.SiteGroup < static_cast<int>(kSiteGroups.size());
    std::string page(known ? kSiteGroups[static_cast<std::size_t>(type.SiteGroup)] : kMakerWebSite);
    if (!type.Template.empty())
        page += "/show_soft.php?actn=main_detail&templ=" + type.Template;
    return page;
}

std::string ProductTypesExtFile() {
    return ExtractFilePath(GetProgramDir()) + "COMMON\\orvbar.ext";
}

} // namespace orv
