#include "platform/resources/RawResources.h"

#include "platform/text/TextCase.h"

// The section holds one pointer per resource (pointers, because the compiler
// may pad larger objects to an alignment of its choosing). The linker provides
// its bounds when an executable embeds resources; weak, so that a program
// without any sees an empty list.
extern "C" {
extern const orv::TRawResourceEntry* const __start_orv_raw_resources[] __attribute__((weak));
extern const orv::TRawResourceEntry* const __stop_orv_raw_resources[] __attribute__((weak));
}

namespace orv {

std::optional<std::string_view> FindRawResource(std::string_view name) {
    for (const TRawResourceEntry* const* entry = __start_orv_raw_resources;
         entry && entry < __stop_orv_raw_resources; ++entry)
        if (SameText((*entry)->Name, name))
            return std::string_view(reinterpret_cast<const char*>((*entry)->Data), (*entry)->Size);
    return std::nullopt;
}

} // namespace orv
