/*
 * Opens or creates a named mapping through TSharedMemory and wraps it in a TSharedMem. A failure
 * becomes an ESystemError that names the mapping and gives the system error code. SharedMemExists
 * only probes and keeps nothing.
 */
#include "installer/app/channel/SharedMem.h"

#include "foundation/core/Errors.h"

#include <string>

namespace orv {
namespace {

constexpr std::string_view kGlobalPrefix = "Global\\";

// The prefix is removed only for the message. "Global\OrvRenewCommandBuffer" with code 5 reads
// "Error creating shared memory OrvRenewCommandBuffer (5)". Open reports its failures with this
// same text.
[[noreturn]] void RaiseCreateError(std::string_view name, int error) {
    if (name.starts_with(kGlobalPrefix))
        name.remove_prefix(kGlobalPrefix.size());
    throw ESystemError(error, "Error creating shared memory " + std::string(name) + " (" +
                                  std::to_string(error) + ")");
}

} // namespace

TSharedMem TSharedMem::Open(std::string_view name) {
    int error = 0;
    auto memory = TSharedMemory::Open(name, true, error);
    if (!memory)
        RaiseCreateError(name, error);
    return TSharedMem(std::move(*memory));
}

TSharedMem TSharedMem::Create(std::string_view name, std::size_t size) {
    int error = 0;
    bool existed = false;
    auto memory = TSharedMemory::Create(name, size, EObjectAccess::AllLocalUsers, error, existed);
    if (!memory)
        RaiseCreateError(name, error);
    return TSharedMem(std::move(*memory));
}

bool SharedMemExists(std::string_view name) {
    int error = 0;
    // The optional is a temporary, so a mapping that did open is closed again when the statement
    // ends.
    return TSharedMemory::Open(name, false, error).has_value();
}

} // namespace orv
