#pragma once

#include <array>
#include <string>
#include <string_view>

// The maker's product types: 53 numbered slots (1 to 53), each with a product
// identifier, a display name (localisable, section "OrvBarTypes", key = slot),
// a group, the main file, a two-letter update-file template and a web-site
// group. Built in are a few products of ours; the file "orvbar.ext" of the
// family's COMMON folder replaces them with the products installed here.
namespace orv {

inline constexpr int kProductTypeSlots = 53;
inline constexpr int kDefaultProductGroup = 6;

// The maker's web site, and the page of a site group.
inline constexpr std::string_view kMakerWebSite = "https://www.orv.example";

struct TProductType {
    std::string Id;
    std::string Name;
    int Group = kDefaultProductGroup;
    std::string MainFile;
    std::string Template;
    int SiteGroup = -1;
};

class TProductTypeTable {
public:
    // The built-in rows.
    TProductTypeTable();

    // Each display name becomes its text of section "OrvBarTypes" in the
    // current language, the present name the default.
    void Localize();
    // When the file exists: all slots are cleared, then filled, in the
    // order of its section "Products", with the products found installed
    // (with a version), at most 53.
    void LoadExtensions(std::string_view extFile);

    // 1 to 53, or 0 for an identifier not in the table (compared without case).
    int IndexOf(std::string_view productId) const;
    std::string DisplayName(std::string_view productId, std::string_view defaultName) const;
    // Slot 1 to 53; the maker's site for any other number.
    std::string WebPage(int slot) const;
    const TProductType& Slot(int slot) const { return Slots[static_cast<std::size_t>(slot - 1)]; }

private:
    std::array<TProductType, kProductTypeSlots> Slots;
};

// "orvbar.ext" in the folder "COMMON" beside the program's folder.
std::string ProductTypesExtFile();

} // namespace orv
