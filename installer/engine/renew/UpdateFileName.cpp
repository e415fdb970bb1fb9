/*
 * Update file names carry a version code that these functions convert. A leading digit is the
 * major version. A leading letter a to z stands for 10 to 35. Example: "a05" decodes to "10.05"
 * and "305" to "3.05"; encoding removes every dot, turning "10.05" into "a05".
 */
#include "installer/engine/renew/UpdateFileName.h"

#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"

#include <charconv>

namespace orv {

namespace {

constexpr std::size_t kUpdateFileNameLength = 12;
constexpr int kFirstLetterValue = 10;
constexpr int kLastLetterValue = 35;

bool IsAsciiDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

} // namespace

std::string DecodeUpdateVersion(std::string_view code) {
    // Lowercased first, so "A05" decodes like "a05".
    std::string version = LowerCase(code);
    if (version.empty()) {
        return version;
    }
    const char first = version.front();
    if (IsAsciiDigit(first)) {
        version.insert(1, ".");
    } else if (first >= 'a' && first <= 'z') {
        version.replace(0, 1, std::to_string(first - 'a' + kFirstLetterValue) + ".");
    }
    return version;
}

std::string EncodeUpdateVersion(std::string_view version) {
    std::string code(version);
    const auto dot = code.find('.');
    if (dot != std::string::npos) {
        const std::string_view major(code.data(), dot);
        int value = 0;
        const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), value);
        if (error == std::errc() && end == major.data() + major.size() &&
            value >= kFirstLetterValue && value <= kLastLetterValue) {
            // Only a whole-number major of 10 to 35 becomes a letter; other text before the dot is
            // kept.
            code.replace(0, dot, 1, static_cast<char>('a' + value - kFirstLetterValue));
        }
    }
    std::erase(code, '.');
    return code;
}

std::optional<TUpdateFileName> ParseUpdateFileName(std::string_view fileName) {
    const std::string name = Utf8ToCp1251(fileName);
    // The length is counted in code page 1251 bytes. The first two bytes are the prefix and the
    // next three the version code.
    if (name.size() != kUpdateFileNameLength) {
        return std::nullopt;
    }
    return TUpdateFileName{Cp1251ToUtf8(name.substr(0, 2)),
                           DecodeUpdateVersion(Cp1251ToUtf8(name.substr(2, 3)))};
}

} // namespace orv
