/*
 * "orvlist check ARCHIVE" opens the archive and runs Test over its members. It reports whether the
 * end comment holds a checksum and how many members there are. Any exception gives 1.
 */
#include "OrvList.h"
#include "foundation/core/Crc_32.h"
#include "installer/engine/archives/ArchiveChecksum.h"
#include "installer/engine/archives/ZipArchive.h"
#include "platform/machine/PathMapping.h"

#include <ostream>

namespace orv {

int OrvListCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "orvlist check: wrong arguments\n";
        return 2;
    }
    try {
        const std::string path = FullWindowsPath(args[0]);
        TZipArchive archive(path);
        archive.Test();
        // A comment with no checksum is still reported with status 0.
        const auto checksum = CommentChecksum(archive.End().Comment);
        out << path << ": "
            << (checksum ? "checksum " + Crc32Text(*checksum) + " matches"
                         : std::string("no checksum comment"))
            << ", " << archive.MemberNames().size() << " members read\n";
        return 0;
    } catch (const std::exception& error) {
        err << "orvlist: " << error.what() << '\n';
        return 1;
    }
}

} // namespace orv
