/*
 * Provides typed reads and writes of ini values on top of ReadString, WriteString and ReadSection.
 * Integers, booleans, floats, dates, times and binary data are converted to and from text here.
 * Floats and dates use the object's FormatSettings for the decimal and date separators. Every
 * typed read falls back to its default when the stored text is empty or does not parse.
 */
#include "foundation/settings/CustomIniFile.h"

#include "foundation/text/NumberFormat.h"
#include "platform/text/HexDigit.h"
#include "platform/text/TextCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace orv {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

// The integer syntax of the class library: leading blanks, a sign, "$" or
// "0x" for hexadecimal (up to 32 bits, taken as a signed value), decimal
// within the signed 32-bit range, nothing after the digits.
std::optional<int> ParseInteger(std::string_view text) {
    // Only spaces are skipped, not tabs.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "x" or "$" also selects hexadecimal, as does "0x".
    if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char ch : text) {
        const auto digit = HexDigit(ch);
        if (!digit || *digit >= static_cast<unsigned>(base))
            return std::nullopt;
        value = value * static_cast<unsigned>(base) + *digit;
        // Stops as soon as the value passes 32 bits, so the 64-bit accumulator cannot overflow.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // Decimal allows -2147483648 but not +2147483648. Hexadecimal keeps the bit pattern, so
    // "$FFFFFFFF" gives -1.
    if (base == 10 && value > (negative ? 0x80000000u : 0x7FFFFFFFu))
        return std::nullopt;
    // A negative value is negated in unsigned arithmetic and then reinterpreted: "-$1" gives -1,
    // and "-$FFFFFFFF" gives 1.
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - value : value);
    return static_cast<int>(bits);
}

// FloatToStr: the shortest text of at most 15 significant digits; scientific
// notation ("1.5E20", "1E-5") for large and very small magnitudes.
std::string FloatText(double value, const TFormatSettings& settings) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    char buffer[64];
    // Rounds to 15 significant digits, one before the point and 14 after, in scientific form. The
    // text is then rebuilt from the digit string and the exponent.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (const char ch : text.substr(0, e))
        if (ch >= '0' && ch <= '9')
            digits += ch;
    // Trailing zeros are dropped, so 1.5 keeps the digits "15".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    int exponent = 0;
    // A '+' after 'e' is stepped over, since from_chars does not accept it.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(),
                    exponent);
    std::string out = negative ? "-" : "";
    // Exponents of 15 and above, or below -4, use E notation: 1.5e20 gives "1.5E20", and 0.00001
    // gives "1E-5".
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += settings.DecimalSeparator + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    // For 0.0012 the digits are "12" and the exponent is -3, so "0", the separator, two zeros and
    // "12" make "0.0012".
    if (exponent < 0) {
        out += "0" + settings.DecimalSeparator;
        out += std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        return out;
    }
    // For 123.45 the digits are "12345" with three integer digits, giving "123", the separator and
    // "45". For 1500 the digits "15" are padded to "1500".
    const auto integerDigits = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= integerDigits)
        return out + digits + std::string(integerDigits - digits.size(), '0');
    return out + digits.substr(0, integerDigits) + settings.DecimalSeparator +
           digits.substr(integerDigits);
}

std::string TimeText(TDateTime value) {
    // Only the fraction counts, taken as an absolute value, so a negative date gives the same time
    // of day.
    const double fraction = std::fabs(value - std::trunc(value));
    // Clamped to the last millisecond of the day, so a fraction that rounds up to a full day still
    // prints 23:59:59, never 24:00:00.
    const auto ms = std::min<long long>(std::llround(fraction * kMillisecondsPerDay),
                                        static_cast<long long>(kMillisecondsPerDay) - 1);
    const long long seconds = ms / 1000;
    char text[16];
    // Milliseconds are dropped and hours are not padded: 0.25 gives "6:00:00".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::optional<int> TimeField(std::string_view text, int limit) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits only: from_chars takes a sign, and "-1:-1" is no time.
    if (text.empty() || text.size() > 2 || text.front() < '0' || text.front() > '9' ||
        error != std::errc() || end != text.data() + text.size() || value >= limit)
        return std::nullopt;
    return value;
}

// "H:M" or "H:M:S" as a fraction of a day.
std::optional<TDateTime> ParseTime(std::string_view text) {
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = text.find(':', first + 1);
    const auto hours = TimeField(text.substr(0, first), 24);
    // With no second colon, the length wraps to a huge value and substr takes the rest of the
    // text.
    const auto minutes = TimeField(text.substr(first + 1, second - first - 1), 60);
    // Seconds are zero when only H:M is given.
    const auto seconds = second == std::string_view::npos ? std::optional<int>(0)
                                                          : TimeField(text.substr(second + 1), 60);
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    // "6:30" gives 23400 s, and 23400 × 1000 / 86400000 = 0.2708333.
    return (*hours * 3600 + *minutes * 60 + *seconds) * 1000 / kMillisecondsPerDay;
}

// A date and a time of day as one value; before 1899 the time counts back.
TDateTime Combine(TDateTime date, TDateTime time) {
    // Before the epoch the date is negative and the time counts away from zero: -1 with 6:00 gives
    // -1.25.
    return date < 0 ? date - time : date + time;
}

std::optional<TDateTime> ParseDateTime(std::string_view text, const TFormatSettings& settings) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // Only trailing blanks are trimmed. The first blank splits the date from the time; with no
    // blank the text is a date alone.
    const std::size_t blank = text.find(' ');
    const auto date = ParseDateDMY(text.substr(0, blank), settings);
    if (!date)
        return std::nullopt;
    if (blank == std::string_view::npos)
        return date;
    const auto time = ParseTime(text.substr(blank + 1));
    // A time that fails to parse makes the whole value fail, instead of leaving just the date.
    if (!time)
        return std::nullopt;
    return Combine(*date, *time);
}

} // namespace

TCustomIniFile::TCustomIniFile(std::string fileName) : Name(std::move(fileName)) {}

std::vector<std::string> TCustomIniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> lines;
    // One ReadString per key, in the order ReadSection returns the keys.
    for (const std::string& name : ReadSection(section))
        lines.push_back(name + "=" + ReadString(section, name, ""));
    return lines;
}

bool TCustomIniFile::SectionExists(std::string_view section) const {
    // A section counts as existing only when it lists at least one key.
    return !ReadSection(section).empty();
}

bool TCustomIniFile::ValueExists(std::string_view section, std::string_view name) const {
    const std::vector<std::string> names = ReadSection(section);
    // Key names are matched without regard to case.
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& each) { return SameText(each, name); });
}

int TCustomIniFile::ReadInteger(std::string_view section, std::string_view name,
                                int defaultValue) const {
    return ParseInteger(ReadString(section, name, "")).value_or(defaultValue);
}

void TCustomIniFile::WriteInteger(std::string_view section, std::string_view name, int value) {
    WriteString(section, name, std::to_string(value));
}

bool TCustomIniFile::ReadBool(std::string_view section, std::string_view name,
                              bool defaultValue) const {
    // Any nonzero integer is true. Text that is not an integer, such as "yes", gives the default.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(std::string_view section, std::string_view name, bool value) {
    WriteString(section, name, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(std::string_view section, std::string_view name,
                                 double defaultValue) const {
    const std::string text = ReadString(section, name, "");
    if (text.empty())
        return defaultValue;
    // Parsed with the object's FormatSettings, so the decimal separator must match what WriteFloat
    // wrote.
    const auto value = TryStrToFloat(text, FormatSettings);
    return value ? static_cast<double>(*value) : defaultValue;
}

void TCustomIniFile::WriteFloat(std::string_view section, std::string_view name, double value) {
    WriteString(section, name, FloatText(value, FormatSettings));
}

TDateTime TCustomIniFile::ReadDate(std::string_view section, std::string_view name,
                                   TDateTime defaultValue) const {
    return ParseDateDMY(ReadString(section, name, ""), FormatSettings).value_or(defaultValue);
}

void TCustomIniFile::WriteDate(std::string_view section, std::string_view name, TDateTime value) {
    // Only the whole-day part is written; any time of day is dropped.
    WriteString(section, name, FormatDateDMY(std::trunc(value), FormatSettings.DateSeparator));
}

TDateTime TCustomIniFile::ReadTime(std::string_view section, std::string_view name,
                                   TDateTime defaultValue) const {
    return ParseTime(ReadString(section, name, "")).value_or(defaultValue);
}

void TCustomIniFile::WriteTime(std::string_view section, std::string_view name, TDateTime value) {
    WriteString(section, name, TimeText(value));
}

TDateTime TCustomIniFile::ReadDateTime(std::string_view section, std::string_view name,
                                       TDateTime defaultValue) const {
    return ParseDateTime(ReadString(section, name, ""), FormatSettings).value_or(defaultValue);
}

void TCustomIniFile::WriteDateTime(std::string_view section, std::string_view name,
                                   TDateTime value) {
    std::string text = FormatDateDMY(std::trunc(value), FormatSettings.DateSeparator);
    // The time follows a blank only when the value has a fraction, so midnight writes the date
    // alone; ParseDateTime reads both forms.
    if (value != std::trunc(value))
        text += " " + TimeText(value);
    WriteString(section, name, text);
}

std::string TCustomIniFile::ReadBinaryStream(std::string_view section,
                                             std::string_view name) const {
    const std::string text = ReadString(section, name, "");
    std::string data;
    // Reads pairs of hex digits, high digit first. Decoding stops at the first invalid pair, and
    // an odd last character is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto high = HexDigit(text[i]);
        const auto low = HexDigit(text[i + 1]);
        if (!high || !low)
            break;
        data += static_cast<char>(*high * 16 + *low);
    }
    return data;
}

void TCustomIniFile::WriteBinaryStream(std::string_view section, std::string_view name,
                                       std::string_view data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(data.size() * 2);
    for (const char byte : data) {
        const auto value = static_cast<unsigned char>(byte);
        // Upper case, two digits per byte: byte 10 is written as "0A".
        text += kDigits[value >> 4];
        text += kDigits[value & 15];
    }
    WriteString(section, name, text);
}

} // namespace orv
