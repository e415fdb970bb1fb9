#include "fuzz/FuzzCheck.h"
#include "installer/app/start/StartArguments.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The command line of orvsetup comes from whoever starts it; the arguments
// are the input's lines. Unescaping never makes a value longer, and a value
// the program wrote (backslashes doubled, in quotes) reads back as it was.
// Values that may be host paths (any "/") are left out: they would be mapped through the
// emulated machine, which a fuzzer must not create in the user's home.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> arguments;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view argument = text.substr(start, end - start);
        const std::size_t equal = argument.find('=');
        if (equal == std::string_view::npos ||
            argument.substr(equal + 1).find('/') == std::string_view::npos)
            arguments.emplace_back(argument);
        start = end + 1;
    }
    orv::TStartupState state;
    orv::ReadStartArguments(arguments, state);
    for (const std::string& argument : arguments) {
        orv::fuzz::Require(orv::UnescapeArgumentValue(argument).size() <= argument.size(),
                           "unescaping never lengthens a value");
        if (argument.find('"') == std::string::npos && argument.find('\\') != std::string::npos) {
            std::string written = "\"";
            for (const char ch : argument)
                written += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
            orv::fuzz::Require(orv::UnescapeArgumentValue(written + "\"") == argument,
                               "a path the program wrote reads back");
        }
    }
    return 0;
}
