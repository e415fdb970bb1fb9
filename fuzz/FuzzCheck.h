#pragma once

#include <cstdio>
#include <cstdlib>

// A property a target checks beyond "no crash": when it fails, libFuzzer
// keeps the input that broke it, like any other crash.
namespace orv::fuzz {

inline void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "Property broken: %s\n", what);
        std::abort();
    }
}

} // namespace orv::fuzz
