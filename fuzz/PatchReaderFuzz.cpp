#include "foundation/core/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "installer/engine/patch/PatchMaker.h"
#include "installer/engine/patch/diPatchProgram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Patches come inside update files from outside. The input is a 16-bit length,
// the old file of that length, then the patch. Applying either fails with a
// message or gives the new file; no length or position in the patch may take
// it beyond its buffers. The two halves also go through the maker: what it
// makes must give the new file back.
namespace {

constexpr std::size_t kLimit = 16u << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 2)
        return 0;
    const std::size_t oldSize =
        std::min<std::size_t>(bytes.size() - 2, static_cast<std::uint8_t>(bytes[0]) |
                                                    static_cast<std::uint8_t>(bytes[1]) << 8);
    const std::string_view oldFile = bytes.substr(2, oldSize);
    const std::string_view patch = bytes.substr(2 + oldSize);
    try {
        orv::PatchFileData(oldFile, patch, "old", "new", kLimit);
    } catch (const orv::EOrvError&) {
    }

    orv::TPatchOptions options;
    options.Compress = (bytes[0] & 1) != 0;
    options.Swap = static_cast<std::uint8_t>(bytes[1]);
    const std::string made = orv::MakePatch(oldFile, patch, options);
    const orv::TPatchedFile result = orv::PatchFileData(oldFile, made, "old", "new", kLimit);
    orv::fuzz::Require(!result.UpToDate && result.Data == patch,
                       "a made patch gives the new file back");
    return 0;
}
