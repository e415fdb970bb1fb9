#pragma once

#include <optional>
#include <string>
#include <string_view>

// The name of an update file tells which installation it updates: two
// characters of the product's template, then three of the version it brings
// the installation from ("598" for 5.98, "a01" for 10.01), then the rest.
namespace orv {

// "598" gives "5.98"; a leading letter a..z stands for 10..35 ("a01" gives
// "10.01"); the code is taken in lower case; anything else stays as it is.
std::string DecodeUpdateVersion(std::string_view code);
// The reverse: "10.01" gives "a01", "5.98" gives "598".
std::string EncodeUpdateVersion(std::string_view version);

struct TUpdateFileName {
    std::string Template;
    std::string Version;
};
// From the file name without its directory; nothing unless it is exactly 12
// characters long (in the code page of the names, one byte each).
std::optional<TUpdateFileName> ParseUpdateFileName(std::string_view fileName);

} // namespace orv
