/*
 * Checks each entry of an installation's program list against the files on disk and reports every
 * difference. The folder's setup description names the list. Each entry except deleted ones and
 * the list's own is pointed at its place under that folder by PlaceForCheck, then checked by its
 * own Verify. An EOrvError from Verify is printed and counted instead of ending the run. The exit
 * status is 0 with no difference, 1 with differences or a failure, and 2 for wrong arguments.
 */
#include "OrvList.h"
#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/common/SetupIniValues.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"

#include <ostream>

namespace orv {

namespace {

// Where the check of an installation looks for the item: files kept in the
// distribution copy are checked there, and must be installed as well.
void PlaceForCheck(TProgramLstFileItem& item, const std::string& dir) {
    if (item.HasFlag(kCheckDistrCopyFlags)) {
        // The target becomes the copy in the folder's DISTR subfolder, under its distribution
        // name, while CheckPath keeps the installed place.
        item.TargetPath = dir + "DISTR\\" + item.DistrName();
        item.CheckPath = item.TargetFor(dir);
    } else {
        item.TargetPath = item.TargetFor(dir);
    }
}

} // namespace

int OrvListVerify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "orvlist verify: wrong arguments\n";
        return 2;
    }
    try {
        const std::string dir = IncludeTrailingBackslash(FullWindowsPath(args[0]));
        const std::string listFile = ReadSetupFilesList(dir);
        if (listFile.empty() || !FileExists(listFile)) {
            err << "orvlist: " << dir << kSetupIniName << " names no program list that exists\n";
            return 1;
        }
        TProgramLstFile list(listFile);
        std::size_t checked = 0;
        std::size_t differences = 0;
        for (std::size_t i = 0; i < list.Count(); ++i) {
            TProgramLstFileItem& item = list.Item(i);
            // The list cannot hold its own length and CRC.
            if (item.Deleted() || (item.HasFlag("S") && item.CRC().empty()))
                continue;
            ++checked;
            try {
                PlaceForCheck(item, dir);
                // Any exception other than EOrvError leaves the loop and ends the whole run with
                // status 1.
                item.Verify();
            } catch (const EOrvError& error) {
                out << error.what() << '\n';
                ++differences;
            }
        }
        out << checked << " files checked, " << differences << " differ\n";
        return differences == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        err << "orvlist: " << error.what() << '\n';
        return 1;
    }
}

} // namespace orv
