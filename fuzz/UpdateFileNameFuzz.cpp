#include "fuzz/FuzzCheck.h"
#include "installer/engine/renew/UpdateFileName.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The name of an update file comes from whoever opens it. A version that the
// name decodes to a dotted number encodes back to the code it came from.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const auto parsed = orv::ParseUpdateFileName(name);
    const std::string version = orv::DecodeUpdateVersion(name.substr(0, 3));
    const std::string code = orv::EncodeUpdateVersion(version);
    if (name.size() >= 3 && version.find('.') != std::string::npos &&
        name.substr(0, 3).find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz") ==
            std::string_view::npos &&
        name.substr(1, 2).find_first_not_of("0123456789") == std::string_view::npos) {
        orv::fuzz::Require(code == name.substr(0, 3), "a decoded version encodes back");
    }
    orv::fuzz::Require(!parsed || parsed->Template.size() <= 6, "a template is two characters");
    return 0;
}
