#pragma once

#include <string>

// Taking an installation off its folder when nobody can be asked whether the
// folder's other files may go as well.
namespace orv {

class TProgramLstFile;

// Removes what the installation in `installDir` (with trailing backslash)
// put there: the files of its program list that lie in the folder, its
// records ("InstCfg.ini", the folder's "desktop.ini"), the distribution copy
// "DISTR\" and the backups "$BACKUP$\" with all they hold, and then every
// folder left empty, the installation's own last. Files it did not install
// stay where they are. Failures to remove are ignored. Returns whether any
// file stayed.
bool RemoveInstalledFiles(const std::string& installDir, const TProgramLstFile& list);

} // namespace orv
