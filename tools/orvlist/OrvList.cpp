/*
 * Dispatches orvlist's first argument to the matching command function and passes it the remaining
 * arguments. --help or -h prints the usage to out with status 0. A missing or unknown command
 * prints the usage to err with status 2. A command that returns 2 also gets the usage after its
 * own message.
 */
#include "OrvList.h"

#include <ostream>
#include <string_view>

namespace orv {

namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  orvlist show LIST             the items of a program list and their flags\n"
    "  orvlist verify DIR            checks an installed folder against its program list\n"
    "                                (exit status 1 when a file differs)\n"
    "  orvlist make DIR [LIST]       the program list of the files of DIR with lengths and\n"
    "                                CRCs (LIST: the one Setup.ini names, else files.lst);\n"
    "                                values of items already in LIST are kept\n"
    "  orvlist archive DIR OUT.zip   a distribution archive of the files of DIR\n"
    "                                (bare names, Deflate, the CRC32= checksum comment)\n"
    "  orvlist check ARCHIVE         checks the archive's checksum comment and members\n";

struct TCommandEntry {
    std::string_view Name;
    TOrvListCommand Run;
};

// Names are compared exactly, so matching is case-sensitive. A new command needs an entry here and
// a declaration in OrvList.h.
constexpr TCommandEntry kCommands[] = {
    {"show", OrvListShow},       {"verify", OrvListVerify}, {"make", OrvListMake},
    {"archive", OrvListArchive}, {"check", OrvListCheck},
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
