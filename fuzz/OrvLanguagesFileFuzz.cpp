#include "foundation/core/Errors.h"
#include "foundation/localisation/OrvLanguagesFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Language files come with every distribution. A damaged one raises the read
// or decompression error and keeps the languages read before the damage; the
// texts of those must be usable.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orv::TOrvLanguagesFile file;
    try {
        file.LoadFromBytes(bytes);
    } catch (const orv::EOrvError&) {
    }
    for (std::size_t i = 0; i < file.Count(); ++i) {
        const orv::TOrvLanguagesFileItem& item = file.Item(i);
        file.Find(item.Id);
        orv::LanguageTextLines(item.TextBlock);
    }
    return 0;
}
