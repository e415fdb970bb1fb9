/*
 * Formats long doubles through a decimal form of 18 significant digits, got by integer arithmetic
 * on the mantissa when long double is the 80-bit format and by snprintf otherwise. ScaledDigits
 * rounds those digits to the picture's decimals; FormatFloat then pads, trims optional zeros,
 * groups and inserts the settings' separators. TryStrToFloat goes the other way, rewriting
 * localized text into the syntax std::from_chars reads.
 */
#include "foundation/text/NumberFormat.h"

#include "foundation/core/Errors.h"
#include "platform/text/TextTrim.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace orv {

namespace {

// Every TDecimal holds exactly this many digits, in both FastDigits and SlowDigits.
constexpr int kSignificant = 18;

// |value| = 0.D1D2..D18 x 10^Point
struct TDecimal {
    // ASCII digits, the first one nonzero unless Zero is set; 1.5 is stored as "15" followed by
    // sixteen '0' with Point 1.
    std::array<char, kSignificant> Digits{};
    int Point = 0;
    bool Negative = false;
    bool Zero = true;
};

// 10^0 to 10^19, all of which fit in 64 bits; the multiplication of the last entry overflows but
// is never stored.
constexpr std::array<std::uint64_t, 20> kPowersOf10 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// Writes the last digit first, filling all 18 places.
void StoreDigits(TDecimal& decimal, std::uint64_t digits) {
    for (int i = kSignificant; i-- > 0; digits /= 10)
        decimal.Digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + digits % 10);
}

// Exact for the 80-bit format: the 64-bit mantissa times a power of ten fits
// in 128 bits, and the shift keeps every bit needed to round to nearest-even.
bool FastDigits(long double magnitude, TDecimal& decimal) {
    // Outside 0.01 to 1e17 the decimal exponent estimate can make the scale leave 0..19, so those
    // values go the slow way.
    if (sizeof(long double) < 10 || std::numeric_limits<long double>::digits != 64 ||
        !(magnitude >= 0.01L && magnitude < 1e17L))
        return false;
    std::uint64_t mantissa = 0;
    std::uint16_t biased = 0;
    // The 80-bit layout keeps the 64-bit mantissa, leading 1 included, in the first 8 bytes and
    // sign plus 15-bit biased exponent in the next 2 (little-endian).
    std::memcpy(&mantissa, &magnitude, 8);
    std::memcpy(&biased, reinterpret_cast<const char*>(&magnitude) + 8, 2);
    const int binaryExponent = (biased & 0x7FFF) - 16383;
    // The value equals mantissa × 2^(binaryExponent − 63), so shifting right by shift divides out
    // the power of two; for 1.5 the exponent is 0 and shift 63.
    const int shift = 63 - binaryExponent;
    // log10(2) estimates the decimal exponent; the loop below corrects it one step at a time when
    // the estimate is off.
    int exponent = static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
    constexpr std::uint64_t kLow = 100000000000000000ull;   // 10^17
    constexpr std::uint64_t kHigh = 1000000000000000000ull; // 10^18
    for (;;) {
        // digits = value × 10^scale must be an 18-digit integer; for 1.5, exponent 0 gives scale
        // 17 and digits 150000000000000000.
        const int scale = kSignificant - 1 - exponent;
        if (scale < 0 || scale > 19)
            return false;
        const unsigned __int128 product =
            static_cast<unsigned __int128>(mantissa) * kPowersOf10[static_cast<std::size_t>(scale)];
        std::uint64_t digits = static_cast<std::uint64_t>(product >> shift);
        if (digits >= kHigh) {
            ++exponent;
            continue;
        }
        if (digits < kLow) {
            --exponent;
            continue;
        }
        // rest is the part shifted away; above half rounds up, and exactly half rounds up only an
        // odd result, giving nearest-even.
        const unsigned __int128 one = static_cast<unsigned __int128>(1) << shift;
        const unsigned __int128 rest = product & (one - 1);
        const unsigned __int128 half = one >> 1;
        if (shift > 0 && (rest > half || (rest == half && (digits & 1))))
            ++digits;
        // Rounding 999…9 up reaches 10^18, which is 10^17 one decade higher.
        if (digits == kHigh) {
            digits = kLow;
            ++exponent;
        }
        StoreDigits(decimal, digits);
        // digits lie in [10^17, 10^18), so the value lies in [10^exponent, 10^(exponent + 1)) and
        // Point is one more.
        decimal.Point = exponent + 1;
        return true;
    }
}

void SlowDigits(long double magnitude, TDecimal& decimal) {
    char text[64];
    // One digit before the point and 17 after fill all 18 Digits; the loop skips the point.
    std::snprintf(text, sizeof text, "%.17Le", magnitude);
    // d.ddddddddddddddddde[+-]x
    std::size_t out = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            decimal.Digits[out++] = *p;
    // The printed exponent is for d.ddd form; 2.5e-05 gives Point -4, that is 0.25 × 10^-4.
    decimal.Point = std::atoi(p + 1) + 1;
}

TDecimal ToDecimal(long double value) {
    TDecimal decimal;
    // signbit also marks -0.0, which keeps Zero set; FormatFloat then drops the minus sign.
    decimal.Negative = std::signbit(value);
    const long double magnitude = std::fabs(value);
    if (magnitude == 0)
        return decimal;
    decimal.Zero = false;
    if (!FastDigits(magnitude, decimal))
        SlowDigits(magnitude, decimal);
    return decimal;
}

// The decimal digits of round(|value| x 10^decimals), half away from zero.
std::string ScaledDigits(const TDecimal& decimal, int decimals) {
    if (decimal.Zero)
        return {};
    // keep is the number of digits before the rounding cut: 1.235 with 2 decimals has Point 1,
    // keep 3, takes "123", sees '5' and returns "124".
    const int keep = decimal.Point + decimals;
    // Below 0.1 of the last place the value rounds to zero; for keep 0, the digit check below
    // turns 0.6 with no decimals into "1".
    if (keep < 0)
        return {};
    // All 18 digits fit before the cut, so no rounding is needed, only zeros for the remaining
    // places.
    if (keep >= kSignificant) {
        std::string digits(decimal.Digits.begin(), decimal.Digits.end());
        digits.append(static_cast<std::size_t>(keep - kSignificant), '0');
        return digits;
    }
    std::string digits(decimal.Digits.begin(), decimal.Digits.begin() + keep);
    if (decimal.Digits[static_cast<std::size_t>(keep)] >= '5') {
        std::size_t i = digits.size();
        // Carries through trailing nines: "199" becomes "200", and "99" becomes "100" by the
        // inserted '1'.
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    return digits;
}

std::string Grouped(std::string_view digits, const std::string& separator) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * separator.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit with a multiple of three digits after it: "1234567"
        // becomes 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

TNumberPicture TNumberPicture::Parse(std::string_view picture) {
    // IntegerDigits starts at 0 rather than the default 1, so "#.00" shows 0.5 as .50 with no
    // integer digit.
    TNumberPicture result{false, 0, 0, 0};
    const std::size_t point = picture.find('.');
    // Before the point a ',' anywhere turns grouping on and '#' is accepted but counts nothing.
    for (const char ch : picture.substr(0, point)) {
        if (ch == ',')
            result.Grouped = true;
        else if (ch == '0')
            ++result.IntegerDigits;
        else if (ch != '#')
            throw EOrvError("Неверный формат числа \"" + std::string(picture) + "\"");
    }
    if (point != std::string_view::npos) {
        for (const char ch : picture.substr(point + 1)) {
            // A '0' after any '#' fails both tests and throws, so "0.#0" is refused.
            if (ch == '0' && result.OptionalDecimals == 0)
                ++result.RequiredDecimals;
            else if (ch == '#')
                ++result.OptionalDecimals;
            else
                throw EOrvError("Неверный формат числа \"" + std::string(picture) + "\"");
        }
    }
    return result;
}

std::string FormatFloat(const TNumberPicture& picture, long double value,
                        const TFormatSettings& settings) {
    // No picture shows these; a calculation that reached them failed, as the
    // processor reported it.
    if (std::isnan(value))
        throw EOrvError("Invalid floating point operation");
    if (std::isinf(value))
        throw EOrvError("Floating point overflow");
    const int decimals = picture.RequiredDecimals + picture.OptionalDecimals;
    const TDecimal decimal = ToDecimal(value);
    std::string digits = ScaledDigits(decimal, decimals);
    const std::size_t first = digits.find_first_not_of('0');
    const bool zero = first == std::string::npos;
    // An empty or all-zero result counts as zero, which also decides the sign below.
    digits.erase(0, zero ? digits.size() : first);

    // Pads to the least digit count: zero with the money picture becomes "000" and reads 0.00.
    const auto least = static_cast<std::size_t>(decimals + picture.IntegerDigits);
    if (digits.size() < least)
        digits.insert(0, least - digits.size(), '0');
    // Never negative, since the padding guarantees at least decimals digits.
    const std::size_t integerLength = digits.size() - static_cast<std::size_t>(decimals);
    const std::string_view integer = std::string_view(digits).substr(0, integerLength);
    std::string_view fraction = std::string_view(digits).substr(integerLength);
    // Only the optional decimals may be trimmed: with ",0.##" 1234.5 gives "123450", fraction
    // "50", trimmed to "5", so 1,234.5 with the settings' separators.
    for (int i = 0; i < picture.OptionalDecimals && !fraction.empty() && fraction.back() == '0';
         ++i)
        fraction.remove_suffix(1);

    std::string out;
    // No minus sign when rounding left nothing, so -0.001 with two decimals shows 0.00.
    if (decimal.Negative && !zero)
        out += '-';
    out += picture.Grouped ? Grouped(integer, settings.ThousandSeparator) : std::string(integer);
    if (!fraction.empty()) {
        out += settings.DecimalSeparator;
        out += fraction;
    }
    return out;
}

std::string FormatFloat(std::string_view picture, long double value,
                        const TFormatSettings& settings) {
    return FormatFloat(TNumberPicture::Parse(picture), value, settings);
}

std::optional<long double> TryStrToFloat(std::string_view text, const TFormatSettings& settings) {
    // Example: " -1,5e3 " with "," as decimal separator becomes "-1.5e3" in plain.
    text = Trim(text);

    // Rewritten in the one syntax that std::from_chars reads.
    std::string plain;
    std::size_t pos = 0;
    const auto digitsAt = [&](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end - at;
    };
    // A leading '+' is dropped because from_chars does not accept it.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-')
            plain += '-';
        ++pos;
    }
    std::size_t count = digitsAt(pos);
    std::size_t mantissaDigits = count;
    plain.append(text.substr(pos, count));
    pos += count;
    // The separator may be several characters long, so it is matched as a string; ",5" is read as
    // ".5".
    if (text.substr(pos).starts_with(settings.DecimalSeparator)) {
        pos += settings.DecimalSeparator.size();
        count = digitsAt(pos);
        mantissaDigits += count;
        plain += '.';
        plain.append(text.substr(pos, count));
        pos += count;
    }
    // Refuses a text without mantissa digits such as "-", "," or "e5".
    if (mantissaDigits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        plain += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            plain += text[pos++];
        count = digitsAt(pos);
        if (count == 0)
            return std::nullopt;
        plain.append(text.substr(pos, count));
        pos += count;
    }
    // Anything left over, digit grouping included, makes the text invalid.
    if (pos != text.size())
        return std::nullopt;
    long double value = 0;
    // An error, such as a value out of long double range, returns nothing.
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

} // namespace orv
