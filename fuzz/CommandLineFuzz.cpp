#include "fuzz/FuzzCheck.h"
#include "platform/processes/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A command line comes from whoever starts the program. Beyond splitting it,
// every argument it gives must come back unchanged through QuoteArgument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = orv::SplitCommandLine(line);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::vector<std::string> back =
            orv::SplitCommandLine("p " + orv::QuoteArgument(arguments[i]));
        orv::fuzz::Require(back.size() == 2 && back[1] == arguments[i],
                           "a quoted argument splits back unchanged");
    }
    return 0;
}
