#include "OrvList.h"

#include <ostream>
#include <string_view>

namespace orv {

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvlist archive DIR OUT.zip   a distribution archive of the files of DIR\n"
    "                                (bare names, Deflate, the CRC32= checksum comment)\n"
    "  orvlist check ARCHIVE         checks the archive's checksum comment and members\n";

struct TCommandEntry {
    std::string_view Name;
    TOrvListCommand Run;
};

constexpr TCommandEntry kCommands[] = {
    {"archive", OrvListArchive},
    {"check", OrvListCheck},
};

} // namespace

int RunOrvList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (!args.empty()) {
        for (const TCommandEntry& command : kCommands) {
            if (args[0] == command.Name) {
                const int status =
                    command.Run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
                if (status == 2)
                    err << kUsage;
                return status;
            }
        }
    }
    err << "orvlist: wrong arguments\n" << kUsage;
    return 2;
}

} // namespace orv
