#pragma once

#include "installer/engine/backup/FileList.h"
#include "installer/engine/backup/RenewChain.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Upgrades that were killed or failed before their end. Their setup
// description was to be replaced last, so the installation still names the
// version they started from; their backup archive is the way back to it.
namespace orv {

// The archives in `backupDir` whose upgrades have not finished.
std::vector<std::string> UnfinishedBackupArchives(const std::string& backupDir);

// The archive of `listing` (the backups in `backupDir`) of an unfinished
// upgrade from `version`, as a chain of its own; nothing when there is none.
std::unique_ptr<TProgramRenewChain> UnfinishedUpgradeChain(const std::string& backupDir,
                                                           std::string_view version,
                                                           const TFileList& listing);

} // namespace orv
