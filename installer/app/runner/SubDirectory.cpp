#include "installer/app/runner/SubDirectory.h"

#include "foundation/files/UniSysUtils.h"
#include "platform/text/TextCase.h"

namespace orv {

namespace {

// The text after the last backslash, and the text before it.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos)
        return {path, {}};
    return {path.substr(slash + 1), path.substr(0, slash)};
}

} // namespace

std::string StripSubDirectory(std::string_view dir, std::string_view subDir) {
    std::string base = ExcludeTrailingBackslash(dir);
    std::string_view sub = subDir;
    // A base without a backslash is a bare name: nothing is left to take off.
    while (!sub.empty() && sub != "\\" && base.find('\\') != std::string::npos) {
        const auto [subLast, subParent] = SplitLast(sub);
        const auto [baseLast, baseParent] = SplitLast(base);
        if (subLast.empty() || !UpperCase(baseLast).starts_with(UpperCase(subLast)))
            break;
        base = std::string(baseParent);
        sub = subParent;
    }
    return base;
}

} // namespace orv
