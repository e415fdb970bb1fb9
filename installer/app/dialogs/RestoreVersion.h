#pragma once

#include "installer/engine/backup/RenewChain.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The restore dialog's content: one row for every earlier version that a
// chain of the installation's backup archives leads back to, the texts of
// its user-files check box and of the question that box asks.
namespace orv {

// The maker's files name the section without the "s" after "Ver".
inline constexpr const char* kRestoreVersionSection = "TRestoreVerionDialog";

struct TRestoreRow {
    std::string Version; // the version the chain restores, as "6.01"
    std::string Date;    // of the chain's first archive, "DD/MM/YYYY"
    std::shared_ptr<const TProgramRenewChain> Chain;
};

class TRestoreVersion {
public:
    // The product installed in `installDir` at `version`, whose archives are
    // named after the update-file template `tmpl`.
    TRestoreVersion(std::string_view installDir, std::string_view productName,
                    std::string_view tmpl, std::string_view version);

    std::string Caption() const;
    const std::vector<TRestoreRow>& Rows() const { return Found; }
    // "Выполнить" acts only on a focused row.
    bool CanExecute(std::optional<std::size_t> focused) const;

    static std::string VersionColumn();
    static std::string DateColumn();
    static std::string UserFilesCaption();
    // Asked before restoring with the user files.
    static std::string UserFilesQuestion();

private:
    std::string ProductName;
    std::vector<TRestoreRow> Found;
};

} // namespace orv
