#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLines.h"
#include "platform/registry/IniText.h"
#include "platform/system/WinError.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A name that SetValue keeps as it is: no blanks at its ends, no control characters.
bool PlainName(std::string_view name) {
    return !name.empty() && name.front() != ' ' && name.back() != ' ' &&
           std::none_of(name.begin(), name.end(),
                        [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
}

} // namespace

// Ini files are edited by hand and come with distributions. The input is a
// section line, a key line and the file's text: both ways of reading a value
// must agree on the names the text holds, and a value set under the given
// names must read back from the written text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(orv::fuzz::TakeLine(input));
    const std::string key(orv::fuzz::TakeLine(input));
    const std::string_view text = input;

    orv::TIniText ini(text);
    const std::vector<std::string> sections = ini.SectionNames();
    for (std::size_t s = 0; s < std::min<std::size_t>(sections.size(), 8); ++s) {
        const std::vector<std::string> keys = ini.KeyNames(sections[s]);
        for (std::size_t k = 0; k < std::min<std::size_t>(keys.size(), 8); ++k) {
            const auto value = ini.Value(sections[s], keys[k]);
            orv::fuzz::Require(value.has_value(), "a listed key has a value");
            orv::fuzz::Require(value == orv::FindIniValue(text, sections[s], keys[k]),
                               "FindIniValue reads what TIniText reads");
        }
    }

    try {
        ini.SetValue(section, key, "v1");
    } catch (const orv::EWinError&) {
        return 0;
    }
    if (PlainName(section) && PlainName(key)) {
        const orv::TIniText written(ini.Text());
        orv::fuzz::Require(written.Value(section, key) == "v1", "a value set reads back");
        orv::fuzz::Require(orv::FindIniValue(ini.Text(), section, key) == "v1",
                           "a value set reads back without a document");
    }
    ini.DeleteKey(section, key);
    ini.EraseSection(section);
    return 0;
}
