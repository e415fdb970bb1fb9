#pragma once

#include "installer/engine/distr/DIArchiveList.h"
#include "installer/engine/distr/DistrFiles.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "installer/engine/setup/EngineEvents.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One installed version of a program as a distribution can be built from it:
// its program list (without the list file as an item of itself) with every
// item's source path, and the archives the items are packed into.
namespace orv {

class TDIVersion {
public:
    // Loads the list at `listFile` (Windows path); raises when it cannot be read.
    TDIVersion(std::string version, const std::string& listFile);

    // Sets every item's source below the installation `baseDir`: the
    // distribution copy in "DISTR\" for items kept there (and the installed
    // file as the one to check), the installed file otherwise; and groups the
    // items into their archives.
    void Prepare(std::string_view baseDir);

    // Writes the distribution into `targetDir`: the archives, the loose
    // files and the list file `listFileName`, all named in lower case.
    // Members that cannot be packed are reported and counted, and end the
    // build with message 211; anything else stops it at once.
    void Build(std::string_view targetDir, std::string_view programName,
               std::string_view listFileName, std::string_view installDir);

    const std::string& Version() const { return VersionText; }
    TProgramLstFile& List() { return ProgramList; }
    const TDIArchiveList& Archives() const { return ArchiveList; }
    const std::string& Program() const { return ProgramName; }
    const TDistrFiles& Written() const { return DistrFiles; }
    int Errors() const { return ErrorCount; }

    TProgressEvent OnProgress;
    TMessageEvent OnMessage;

private:
    void Progress(const std::string& caption, const std::string& text, int percent,
                  const std::string& extra);
    int Percent() const;
    void BuildArchive(const TDIArchive& archive, const std::string& targetDir);
    void CopyLooseFile(const TProgramLstFileItem& item, const std::string& targetDir);
    void Report(int kind, const std::string& text);

    std::string VersionText;
    std::string ProgramName;
    TProgramLstFile ProgramList;
    TDIArchiveList ArchiveList;
    TDistrFiles DistrFiles;
    std::int64_t Total = 0;
    std::int64_t Done = 0;
    int ErrorCount = 0;
    int Abort = 0;
};

} // namespace orv
