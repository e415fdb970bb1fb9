#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The language list dialog's rows: every language of the loaded languages
// file with the name its speakers write and its English name, from our
// locale table.
namespace orv {

inline constexpr const char* kLanguageListSection = "TLanguageListDialog";

struct TLanguageRow {
    std::string NativeName;
    std::string EnglishName;
    std::string Id; // "$00000419"
};

// One row per language, in file order; empty without languages.
std::vector<TLanguageRow> LanguageRows();

// The row of the current language, where the list starts; the first row
// without one; nothing without rows.
std::optional<std::size_t> CurrentLanguageRow(const std::vector<TLanguageRow>& rows);

// The identifier of the focused row; nothing when no row is focused.
std::optional<std::string> ChosenLanguage(const std::vector<TLanguageRow>& rows,
                                          std::optional<std::size_t> focused);

} // namespace orv
