/*
 * Turns a stored archive name into a relative Windows path by splitting it at either slash. Any
 * name that could land outside the extraction folder is refused.
 */
#include "installer/engine/archives/MemberPath.h"

namespace orv {

namespace {

bool IsDelimiter(char ch) {
    return ch == '/' || ch == '\\';
}

bool OnlyDotsAndBlanks(std::string_view component) {
    return component.find_first_not_of(". ") == std::string_view::npos;
}

} // namespace

std::optional<TMemberPath> MemberRelPath(std::string_view storedName) {
    if (storedName.empty() || IsDelimiter(storedName.front()) ||
        storedName.find(':') != std::string_view::npos)
        return std::nullopt;
    TMemberPath path;
    path.IsDirectory = IsDelimiter(storedName.back());
    std::size_t start = 0;
    // The "<=" also visits the text after the last delimiter; for "a/b/" that is an empty
    // component and is dropped, while IsDirectory is already set. For example,
    // "docs//./readme.txt" gives "docs\readme.txt".
    while (start <= storedName.size()) {
        std::size_t end = start;
        while (end < storedName.size() && !IsDelimiter(storedName[end]))
            ++end;
        const std::string_view component = storedName.substr(start, end - start);
        if (!component.empty() && component != ".") {
            // Catches "..", "...", ". ." and the like; a lone "." was already dropped above.
            if (OnlyDotsAndBlanks(component))
                return std::nullopt;
            if (!path.RelPath.empty())
                path.RelPath += '\\';
            path.RelPath += component;
        }
        start = end + 1;
    }
    // A name such as "./" or "." leaves no component and is refused.
    if (path.RelPath.empty())
        return std::nullopt;
    return path;
}

} // namespace orv
