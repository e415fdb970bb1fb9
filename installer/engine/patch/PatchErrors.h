#pragma once

#include "foundation/core/Errors.h"

#include <string_view>

// The failures of applying a patch that have no message of their own among
// the patch's checks.
namespace orv {

// The patch's body contradicts itself: a count, length or position beyond
// its data, or a body that does not inflate.
class EPatchDamaged : public EOrvError {
public:
    EPatchDamaged();
};

// A file holding compressed streams (modes 1 and 2) whose streams cannot be
// expanded.
class EPackedFileDamaged : public EOrvError {
public:
    explicit EPackedFileDamaged(std::string_view path);
};

} // namespace orv
