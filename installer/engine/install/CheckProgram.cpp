/*
 * Checks a version's files in the source folder against the version's own list. It reads the setup
 * description, loads the program list and clears a dead run's leftovers. It then walks the list's
 * live items, points each one at where it lies in SourceDir and has it verify itself. Items with
 * the distribution-copy flags are checked in DISTR\. Failures are reported, and the check stops
 * when the progress callback sets the abort value.
 */
#include "installer/engine/setup/DeadRunLeftovers.h"
#include "installer/engine/setup/EngineMessages.h"
#include "installer/engine/setup/OrvSetup.h"

namespace orv {

void TOrvSetup::CheckProgram() {
    ReadSetupDescription(false);
    CompleteUnfinishedBackups();
    LoadProgramList();
    RemoveDeadRunLeftovers(*this);
    // The version's own list, without the list file as an item of itself.
    TProgramLstFile version;
    version.Load(SourceDir + FilesLst, false, true);
    std::vector<TProgramLstFileItem*> items;
    for (std::size_t i = 0; i < version.Count(); ++i) {
        TProgramLstFileItem& item = version.Item(i);
        if (!item.Deleted())
            items.push_back(&item);
    }
    // The progress caption is formed once with an empty argument, while the logged line names the
    // version.
    const std::string caption = RuntimeText(65, "Проверка версии %s", {std::string()});
    ReportMessage(kMessageInformation, RuntimeText(65, "Проверка версии %s", {Version}));
    int abort = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (abort != 0)
            RaiseRuntime(192, "Проверка версии прервана пользователем");
        // The percent counts finished items: with 3 items the reports are 33, 66 and 100.
        if (OnProgress)
            OnProgress(caption, items[i]->RelPath(), abort,
                       static_cast<int>((i + 1) * 100 / items.size()), " ");
        TProgramLstFileItem& item = *items[i];
        try {
            if (item.HasFlag(kCheckDistrCopyFlags)) {
                item.TargetPath = SourceDir + "DISTR\\" + item.DistrName();
                item.CheckPath = item.TargetFor(SourceDir);
            } else {
                item.TargetPath = item.TargetFor(SourceDir);
            }
            item.Verify();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            ReportMessage(kMessageError, e.what());
        }
    }
    // Catches a stop asked for in the progress report of the last item.
    if (abort != 0)
        RaiseRuntime(192, "Проверка версии прервана пользователем");
    if (OnProgress)
        OnProgress(" ", " ", abort, 100, " ");
}

} // namespace orv
