/*
 * Converts versions between "major.minor" text, three-character codes and the comparison form used
 * to order them, and reads both codes out of a backup name. Every valid result comes out of
 * FromCode, so all share one shape.
 */
#include "installer/engine/backup/VersionCode.h"

#include "platform/text/TextCase.h"

#include <cctype>

namespace orv {

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}
bool IsLetterOrDigit(char ch) {
    return IsDigit(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

std::string FromCode(std::string_view code) {
    // A code is a letter or digit followed by two digits.
    if (code.size() != 3 || !IsLetterOrDigit(code[0]) || !IsDigit(code[1]) || !IsDigit(code[2]))
        return {};
    // Lowercased, so "A05" and "a05" give the same form.
    const char major = static_cast<char>(std::tolower(static_cast<unsigned char>(code[0])));
    return std::string(1, major) + "." + std::string(code.substr(1));
}

} // namespace

std::string VersionComparisonForm(std::string_view version) {
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos)
        return FromCode(version);
    const std::string_view major = version.substr(0, dot);
    const std::string_view minor = version.substr(dot + 1);
    // The major part has one or two characters and the minor part exactly two; the digits of the
    // minor part are checked in FromCode.
    if (major.empty() || major.size() > 2 || minor.size() != 2)
        return {};
    int number = 0;
    for (const char ch : major) {
        if (!IsDigit(ch))
            return {};
        number = number * 10 + (ch - '0');
    }
    if (number > 35)
        return {};
    // "10.05" gives 10, then code 'a', then "a05", then "a.05"; 36 and above have no code
    // character.
    const char code = static_cast<char>(number < 10 ? '0' + number : 'a' + (number - 10));
    return FromCode(std::string(1, code) + std::string(minor));
}

std::optional<TBackupVersions> ReadBackupName(std::string_view name) {
    if (name.size() != 12 || !SameText(name.substr(8), ".bak"))
        return std::nullopt;
    for (std::size_t i = 2; i < 8; ++i)
        if (!IsLetterOrDigit(name[i]))
            return std::nullopt;
    // Characters 2 to 4 hold the from-version and 5 to 7 the to-version: "xx602603.bak" gives
    // "6.02" and "6.03".
    TBackupVersions versions{FromCode(name.substr(2, 3)), FromCode(name.substr(5, 3))};
    if (versions.From.empty() || versions.To.empty())
        return std::nullopt;
    return versions;
}

} // namespace orv
