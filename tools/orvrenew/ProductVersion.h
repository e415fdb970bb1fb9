#pragma once

#include "installer/engine/distr/DIVersion.h"
#include "installer/engine/setup/OrvSetup.h"
#include "installer/engine/setup/SetupDescription.h"

#include <memory>
#include <string>
#include <string_view>

// One version of a product as an update file is made from it: a distribution
// (files loose, in archives or in volumes) or an installation (a folder with
// InstCfg.ini, whose files are taken as a distribution built from it would
// take them).
namespace orv {

class TProductVersion {
public:
    // `dir` is a Windows path; `tempDir` a folder of its own for files taken
    // out of archives. Raises the engine's messages for a folder without a
    // valid Setup.ini or program list.
    TProductVersion(std::string_view dir, const std::string& tempDir);

    const std::string& Dir() const { return Folder; }
    const TSetupDescription& Description() const { return Setup; }
    // The program list, without an item for the list file itself.
    TProgramLstFile& List() { return Version->List(); }
    const TProgramLstFile& List() const { return Version->List(); }

    // The item's bytes, checked against its Len and CRC; EOrvError when they
    // differ.
    std::string Bytes(const TProgramLstFileItem& item);

private:
    std::string Folder;
    TSetupDescription Setup;
    std::unique_ptr<TDIVersion> Version;
    // The distribution's files through the engine's own look-up; none for an
    // installation.
    std::unique_ptr<TOrvSetup> Distribution;
};

// The bytes of the file at a Windows path.
std::string ReadWholeFile(const std::string& path);

} // namespace orv
