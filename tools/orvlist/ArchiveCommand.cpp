/*
 * "orvlist archive DIR OUT.zip" zips each top-level file of DIR under its bare name with
 * TZipWriter. It skips subfolders, the target archive itself and names that IsFileBesideName
 * matches. It then reports the count and the comment read back from the written archive. A wrong
 * argument count gives 2 and any exception gives 1.
 */
#include "OrvList.h"
#include "foundation/core/Errors.h"
#include "foundation/files/UniSysUtils.h"
#include "installer/engine/archives/ZipArchive.h"
#include "installer/engine/archives/ZipWriter.h"
#include "platform/files/FileBeside.h"
#include "platform/files/Files.h"
#include "platform/machine/PathMapping.h"
#include "platform/text/TextCase.h"

#include <ostream>

namespace orv {

int OrvListArchive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "orvlist archive: wrong arguments\n";
        return 2;
    }
    try {
        const std::string dir = IncludeTrailingBackslash(FullWindowsPath(args[0]));
        const std::string target = FullWindowsPath(args[1]);
        if (!DirectoryExists(dir))
            throw EOrvError("Каталог \"" + dir + "\" не найден");
        TZipWriter writer(target);
        std::size_t count = 0;
        for (const TFileInfo& file : FindFiles(dir + "*")) {
            const std::string path = dir + file.Name;
            // The target may lie inside DIR, so it is compared by SameText and left out.
            if (file.IsDirectory() || SameText(path, target) || IsFileBesideName(file.Name))
                continue;
            writer.AddFile(path, file.Name);
            ++count;
        }
        // The writer is closed before the archive is opened again to read its end comment.
        writer.Close();
        out << target << ": " << count << " files, " << TZipArchive(target).End().Comment << '\n';
        return 0;
    } catch (const std::exception& error) {
        err << "orvlist: " << error.what() << '\n';
        return 1;
    }
}

} // namespace orv
