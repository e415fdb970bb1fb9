#pragma once

#include <string>
#include <string_view>
#include <vector>

// The records every installation leaves for the family: the common settings
// file "orv.ini" in the Windows directory and its copy "orv.cfg" in the
// folder "ORV" of the common files folder, which readers fall back to.
namespace orv {

// The full name of "orv.cfg".
std::string CommonCfgFileName();
// When "orv.cfg" does not exist, creates its folder and copies "orv.ini"
// there (never over an existing file). Failures are left for the reader to
// find: it then simply finds nothing.
void EnsureCommonCfg();

// An installed program's section of a common file.
struct TInstalledRecord {
    std::string Section;
    std::string ProductID;
    std::string InstallPath;
};
// Every section in file order (the first of sections or keys of the same name
// counts), read in one pass; nothing when the file cannot be read.
std::vector<TInstalledRecord> ReadInstalledRecords(std::string_view commonFile);

} // namespace orv
