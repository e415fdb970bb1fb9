/*
 * Collects the restore dialog's rows from the installation's $BACKUP$ folder. It lists the
 * archives that match the template and groups them by the version each was made from. For each
 * such version it asks for a chain back from the installed version, and an unfinished upgrade can
 * add one more row. Each row's date is the last-write time of its chain's first archive. The
 * static methods return fixed language texts.
 */
#include "installer/app/dialogs/RestoreVersion.h"

#include "foundation/files/UniSysUtils.h"
#include "foundation/localisation/OrvLang.h"
#include "foundation/text/DateTools.h"
#include "installer/engine/backup/FileList.h"
#include "installer/engine/backup/UnfinishedUpgrade.h"
#include "platform/files/Files.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

// A missing folder, or a template of any other length, lists no archives, so the dialog has no
// rows.
TFileList BackupListing(const std::string& backupDir, std::string_view tmpl) {
    // Archive names are 12 characters only for a two-character template.
    if (tmpl.size() != 2 || !DirectoryExists(backupDir))
        return {};
    return ListFiles(backupDir, LowerCase(tmpl) + "??????.bak");
}

std::string ArchiveDate(const std::string& archivePath) {
    const std::optional<TFileInfo> info = FileInfo(archivePath);
    // An archive whose information cannot be read gets an empty date, and the row is still shown.
    if (!info)
        return {};
    // The result is shaped like "05/03/2004".
    return FormatDateDMY(TimeToLocalDateTime(info->LastWrite), '/');
}

} // namespace

TRestoreVersion::TRestoreVersion(std::string_view installDir, std::string_view productName,
                                 std::string_view tmpl, std::string_view version)
    : ProductName(productName) {
    const std::string backupDir = IncludeTrailingBackslash(installDir) + "$BACKUP$\\";
    const TFileList listing = BackupListing(backupDir, tmpl);
    // Rows follow the order in which ByFromVersion yields its versions.
    const TProgramVersionRenewFiles byVersion(listing);
    for (const auto& [from, names] : byVersion.ByFromVersion) {
        std::shared_ptr<const TProgramRenewChain> chain = FindRestoreChain(from, version, listing);
        // A version without a chain, or with an empty one, gets no row; front() below needs at
        // least one name.
        if (!chain || chain->Count() == 0)
            continue;
        // The first name of the chain is an archive name relative to backupDir.
        Found.push_back({from, ArchiveDate(backupDir + chain->Names().front().first), chain});
    }
    // An upgrade that was killed still names the version it started from,
    // and its archive undoes what it replaced.
    if (std::shared_ptr<const TProgramRenewChain> chain =
            UnfinishedUpgradeChain(backupDir, version, listing))
        Found.push_back(
            {chain->FromVersion(), ArchiveDate(backupDir + chain->Names().front().first), chain});
}

std::string TRestoreVersion::Caption() const {
    return LangFormatMessage(kRestoreVersionSection, 35, "Восстановление программы \"%s\"",
                             {ProductName});
}

// Both an absent focus and an index past the rows refuse the action.
bool TRestoreVersion::CanExecute(std::optional<std::size_t> focused) const {
    return focused && *focused < Found.size();
}

std::string TRestoreVersion::VersionColumn() {
    return LangGetMessage(kRestoreVersionSection, 36, "Номер версии");
}

std::string TRestoreVersion::DateColumn() {
    return LangGetMessage(kRestoreVersionSection, 37, "Дата резервной копии");
}

std::string TRestoreVersion::UserFilesCaption() {
    return LangGetMessage(kRestoreVersionSection, 38,
                          "Восстановление пользовательских файлов - ВСЕ СДЕЛАННЫЕ ИЗМЕНЕНИЯ В "
                          "БАЗАХ ДАННЫХ, ДОКУМЕНТАХ, ПЕЧАТНЫХ ФОРМАХ, НАСТРОЙКАХ МОГУТ БЫТЬ "
                          "ПОТЕРЯНЫ");
}

std::string TRestoreVersion::UserFilesQuestion() {
    // The question is joined from key 39, the whole caption of key 38 and key 40, so a translated
    // caption appears in quotes inside it.
    return LangGetMessage(kRestoreVersionSection, 39, "Включен режим \"") + UserFilesCaption() +
           LangGetMessage(kRestoreVersionSection, 40, "\". Выполнить восстановление версии ?");
}

} // namespace orv
