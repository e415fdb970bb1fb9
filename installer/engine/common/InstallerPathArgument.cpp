/*
 * Doubles every backslash of a path, and can also wrap the result in double quotes, so paths
 * survive the orvsetup command line.
 */
#include "installer/engine/common/InstallerPathArgument.h"

namespace orv {

std::string EscapeInstallerPath(std::string_view path) {
    std::string escaped;
    // The worst case is a path of only backslashes, which doubles in size; for example C:\a\b
    // becomes C:\\a\\b.
    escaped.reserve(path.size() * 2);
    for (const char ch : path) {
        escaped += ch;
        if (ch == '\\')
            escaped += ch;
    }
    return escaped;
}

std::string QuotedInstallerPath(std::string_view path) {
    return "\"" + EscapeInstallerPath(path) + "\"";
}

} // namespace orv
