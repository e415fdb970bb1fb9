/*
 * "orvlist show LIST" loads a program list and prints each item: its relative path, its values
 * except FileName, and the meaning of each known flag letter in St(). It ends with the item count
 * and the total length. A wrong argument count gives 2, and any exception gives 1 with the path as
 * given.
 */
#include "OrvList.h"
#include "installer/engine/lists/ProgramLstFile.h"
#include "platform/machine/PathMapping.h"

#include <array>
#include <ostream>

namespace orv {

namespace {

struct TFlagMeaning {
    char Letter;
    std::string_view Meaning;
};

// Letters are compared case-sensitively. Meanings print in this table's order, and letters in St()
// that are not in the table are not printed.
constexpr std::array<TFlagMeaning, 14> kFlagMeanings = {{
    {'D', "deleted in this version"},
    {'S', "the list file itself"},
    {'L', "local system file (system folder, copied again by a station set-up)"},
    {'C', "common file (left alone by uninstall, replaced only when newer)"},
    {'R', "user file (saved before an upgrade that keeps the settings)"},
    {'I', "kept and checked in the distribution copy"},
    {'t', "kept in the distribution copy, checked where installed"},
    {'o', "always replaced"},
    {'v', "replaced only when newer, at the next restart when in use"},
    {'k', "must not be in use"},
    {'g', "OLE server, registered"},
    {'a', ".NET assembly, registered"},
    {'h', "help file, registered"},
    {'f', "on the first disk"},
}};

void ShowItem(const TProgramLstFileItem& item, std::ostream& out) {
    out << item.RelPath() << '\n';
    for (const auto& [key, value] : item.Values())
        if (key != "FileName")
            out << "    " << key << " = " << value << '\n';
    for (const TFlagMeaning& flag : kFlagMeanings)
        if (item.St().find(flag.Letter) != std::string::npos)
            out << "    [" << flag.Letter << "] " << flag.Meaning << '\n';
}

} // namespace

int OrvListShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "orvlist show: wrong arguments\n";
        return 2;
    }
    try {
        TProgramLstFile list;
        list.Load(FullWindowsPath(args[0]), false, true);
        for (std::size_t i = 0; i < list.Count(); ++i)
            ShowItem(list.Item(i), out);
        out << list.Count() << " items, " << list.TotalLength() << " bytes\n";
        return 0;
    } catch (const std::exception& error) {
        // The error names the argument as typed, not the expanded path.
        err << "orvlist: " << args[0] << ": " << error.what() << '\n';
        return 1;
    }
}

} // namespace orv
