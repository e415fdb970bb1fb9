#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Formatting of message texts with "%s", "%d", "%u" and "%x" by the rules the
// messages were written for: "%" [index ":"] ["-"] [width] ["." precision]
// type, "*" taking a number from the arguments, "%%" for a percent sign.
namespace orv {

// One argument: an integer or a text.
class TFormatArg {
public:
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TFormatArg(T value)
        : Value(static_cast<std::int64_t>(value)) {}
    TFormatArg(std::string_view text) : Value(std::string(text)) {}
    TFormatArg(const char* text) : Value(std::string(text)) {}
    TFormatArg(std::string text) : Value(std::move(text)) {}

    const std::int64_t* Integer() const { return std::get_if<std::int64_t>(&Value); }
    const std::string* Text() const { return std::get_if<std::string>(&Value); }

private:
    std::variant<std::int64_t, std::string> Value;
};

struct TFormatResult {
    std::string Text;
    // False when a conversion had no argument or one of the wrong kind, or the
    // pattern was malformed; such a conversion stands in the text as a note
    // naming it, and the rest is formatted as usual.
    bool Complete = true;
};

// Never reads past `args`. Widths and precisions count characters.
TFormatResult FormatArgs(std::string_view pattern, std::span<const TFormatArg> args);

} // namespace orv
