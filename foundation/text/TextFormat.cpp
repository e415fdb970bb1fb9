/*
 * Expands a printf-like pattern against typed arguments: "%%" gives a percent sign, and each
 * conversion has an optional argument index ending in ':', a '-' flag, a width and a precision
 * (digits or '*'), then d, u, x or s in either case. TFormatter walks the pattern once with a
 * cursor and a running argument index. A bad or unmatched conversion is replaced by a bracketed
 * message and marks the result incomplete instead of stopping the run.
 */
#include "foundation/text/TextFormat.h"

#include "platform/text/Utf8.h"

#include <cstdio>
#include <optional>

namespace orv {

namespace {

// Far beyond any message; keeps a damaged text from asking for gigabytes.
constexpr int kMaxWidth = 1024;

// Windows integers were 32 bits wide: a negative one prints unsigned as its
// 32-bit pattern ("%x" of -1 is "FFFFFFFF").
std::uint64_t AsUnsigned(std::int64_t value) {
    // Only values down to INT32_MIN are reinterpreted; below that the full 64-bit pattern prints.
    if (value < 0 && value >= INT32_MIN)
        return static_cast<std::uint32_t>(value);
    return static_cast<std::uint64_t>(value);
}

std::string Digits(std::uint64_t value, bool hex) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, hex ? "%llX" : "%llu",
                  static_cast<unsigned long long>(value));
    return buffer;
}

// Each instance formats once: Run moves Result out, and FormatArgs builds a fresh one per call.
class TFormatter {
public:
    TFormatter(std::string_view pattern, std::span<const TFormatArg> args)
        : Pattern(pattern), Args(args) {}

    TFormatResult Run() {
        while (Pos < Pattern.size()) {
            const std::size_t percent = Pattern.find('%', Pos);
            // With no '%' left, percent is npos and substr clamps the count, appending the whole
            // rest.
            Result.Text.append(Pattern.substr(Pos, percent - Pos));
            if (percent == std::string_view::npos)
                break;
            Pos = percent + 1;
            if (Pos < Pattern.size() && Pattern[Pos] == '%') {
                Result.Text += '%';
                ++Pos;
                continue;
            }
            Conversion(percent);
        }
        return std::move(Result);
    }

private:
    enum class TFault { None, Invalid, Missing };

    void Conversion(std::size_t start) {
        Fault = TFault::None;
        std::optional<int> number = Number();
        // A number before ':' is an argument index; it moves ArgIndex, so later conversions
        // continue from there, and the number is dropped so a width may follow.
        if (Pos < Pattern.size() && Pattern[Pos] == ':') {
            ++Pos;
            if (number)
                ArgIndex = static_cast<std::size_t>(*number);
            else
                Fail(TFault::Invalid);
            number.reset();
        }
        bool left = false;
        // '-' is looked for only when no width was read yet; in "%-5d" Number first sees '-' and
        // returns nothing.
        if (!number && Pos < Pattern.size() && Pattern[Pos] == '-') {
            left = true;
            ++Pos;
        }
        if (!number)
            number = Number();
        const int width = number.value_or(0);
        std::optional<int> precision;
        if (Pos < Pattern.size() && Pattern[Pos] == '.') {
            ++Pos;
            precision = Number().value_or(0);
        }
        // A pattern ending inside a conversion shows its whole tail as invalid and takes no
        // argument.
        if (Pos >= Pattern.size()) {
            Note(Pattern.substr(start), TFault::Invalid);
            return;
        }
        // OR with 0x20 lowers a letter, so "%D" works like "%d"; hex digits stay upper case either
        // way.
        const char type = static_cast<char>(Pattern[Pos++] | 0x20);
        const std::string_view conversion = Pattern.substr(start, Pos - start);
        if (type != 'd' && type != 'u' && type != 'x' && type != 's')
            Fail(TFault::Invalid);
        if (Fault != TFault::None) {
            // A faulty conversion still takes its argument, so that the ones
            // after it keep theirs.
            if (ArgIndex < Args.size())
                ++ArgIndex;
            Note(conversion, Fault);
            return;
        }
        // ArgIndex is not advanced here, so every later conversion reports a missing argument too.
        if (ArgIndex >= Args.size()) {
            Note(conversion, TFault::Missing);
            return;
        }
        const TFormatArg& arg = Args[ArgIndex++];
        std::string text;
        if (type == 's') {
            // ArgIndex has already moved past an argument of the wrong kind.
            if (arg.Text() == nullptr)
                return Note(conversion, TFault::Invalid);
            // The precision of %s is passed as a count to Utf8FirstChars.
            text = precision ? Utf8FirstChars(*arg.Text(), static_cast<std::size_t>(*precision))
                             : *arg.Text();
        } else {
            if (arg.Integer() == nullptr)
                return Note(conversion, TFault::Invalid);
            // The precision of an integer is its least digit count: "%.4d" of -42 gives -0042, the
            // sign not counted.
            text = Integer(*arg.Integer(), type, precision.value_or(0));
        }
        const auto size = static_cast<std::size_t>(width);
        // '-' picks PadRight, otherwise PadLeft, each given the width.
        Result.Text += left ? PadRight(text, size) : PadLeft(text, size);
    }

    static std::string Integer(std::int64_t value, char type, int precision) {
        const bool negative = type == 'd' && value < 0;
        // 0 minus the unsigned value gives the magnitude even for INT64_MIN, whose negation
        // overflows as a signed number.
        const std::uint64_t magnitude = type != 'd' ? AsUnsigned(value)
                                        : negative  ? 0 - static_cast<std::uint64_t>(value)
                                                    : static_cast<std::uint64_t>(value);
        std::string digits = Digits(magnitude, type == 'x');
        if (digits.size() < static_cast<std::size_t>(precision))
            digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }

    // Digits or "*" (the next argument, which must be an integer); none when
    // neither stands here.
    std::optional<int> Number() {
        // A '*' takes its integer from the next argument, before the one being formatted, so "%*d"
        // uses two; a negative one counts as 0.
        if (Pos < Pattern.size() && Pattern[Pos] == '*') {
            ++Pos;
            if (ArgIndex >= Args.size()) {
                Fail(TFault::Missing);
                return 0;
            }
            const std::int64_t* value = Args[ArgIndex++].Integer();
            if (value == nullptr || *value > kMaxWidth) {
                Fail(TFault::Invalid);
                return 0;
            }
            return *value < 0 ? 0 : static_cast<int>(*value);
        }
        if (Pos >= Pattern.size() || Pattern[Pos] < '0' || Pattern[Pos] > '9')
            return std::nullopt;
        int value = 0;
        for (; Pos < Pattern.size() && Pattern[Pos] >= '0' && Pattern[Pos] <= '9'; ++Pos) {
            // Accumulation stops past kMaxWidth, so a long digit run cannot overflow int while its
            // digits are still consumed.
            if (value <= kMaxWidth)
                value = value * 10 + (Pattern[Pos] - '0');
        }
        if (value > kMaxWidth)
            Fail(TFault::Invalid);
        return value;
    }

    // The first fault of a conversion wins; Conversion resets it to None at each start.
    void Fail(TFault fault) {
        if (Fault == TFault::None)
            Fault = fault;
    }

    void Note(std::string_view conversion, TFault fault) {
        // The message takes the conversion's place in the text, and the run goes on.
        Result.Complete = false;
        if (fault == TFault::Missing)
            Result.Text.append("[No argument for format '").append(conversion).append("']");
        else
            Result.Text.append("[Format '")
                .append(conversion)
                .append("' invalid or incompatible with argument]");
    }

    std::string_view Pattern;
    std::span<const TFormatArg> Args;
    // Index into Pattern of the next character to read.
    std::size_t Pos = 0;
    // Next argument to use; advanced by each conversion and '*', and set directly by an index
    // before ':'.
    std::size_t ArgIndex = 0;
    TFault Fault = TFault::None;
    TFormatResult Result;
};

} // namespace

TFormatResult FormatArgs(std::string_view pattern, std::span<const TFormatArg> args) {
    return TFormatter(pattern, args).Run();
}

} // namespace orv
