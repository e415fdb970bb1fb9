/*
 * Finds upgrades that never finished by the "<archive>.pending" folders they leave in the backup
 * folder. It offers the archive of such an upgrade as a one-archive chain back to the version that
 * upgrade started from.
 */
#include "installer/engine/backup/UnfinishedUpgrade.h"

#include "foundation/files/UniSysUtils.h"
#include "installer/engine/backup/VersionCode.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

constexpr std::string_view kPendingSuffix = ".pending";

} // namespace

std::vector<std::string> UnfinishedBackupArchives(const std::string& backupDir) {
    std::vector<std::string> archives;
    const std::string dir = IncludeTrailingBackslash(backupDir);
    if (!DirectoryExists(ExcludeTrailingBackslash(dir)))
        return archives;
    // Only folders count, and cutting the suffix gives the archive path:
    // "<dir>\ab602603.bak.pending" names "<dir>\ab602603.bak".
    for (const TFileInfo& info : FindFiles(dir + "*" + std::string(kPendingSuffix)))
        if (info.IsDirectory())
            archives.push_back(dir + info.Name.substr(0, info.Name.size() - kPendingSuffix.size()));
    return archives;
}

std::unique_ptr<TProgramRenewChain> UnfinishedUpgradeChain(const std::string& backupDir,
                                                           std::string_view version,
                                                           const TFileList& listing) {
    const std::string wanted = VersionComparisonForm(version);
    // A version in neither form can match no archive.
    if (wanted.empty())
        return nullptr;
    for (const std::string& archive : UnfinishedBackupArchives(backupDir)) {
        // The lowercased name is both parsed and looked up in the listing. An archive that has a
        // pending folder but no listing entry is skipped.
        const std::string name = LowerCase(ExtractFileName(archive));
        const auto versions = ReadBackupName(name);
        const auto found = listing.find(name);
        // The first match in search order wins, and the chain holds that single archive.
        if (versions && versions->From == wanted && found != listing.end()) {
            auto chain = std::make_unique<TProgramRenewChain>();
            chain->Add(found->first, found->second);
            return chain;
        }
    }
    return nullptr;
}

} // namespace orv
