#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

// No display for this test and the programs it starts (DISPLAY and
// WAYLAND_DISPLAY unset), as on a server; the variables come back afterwards.
class TNoDisplay {
public:
    TNoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (const char* value = std::getenv(name)) {
                Saved.emplace_back(name, value);
                ::unsetenv(name);
            }
        }
    }
    ~TNoDisplay() {
        for (const auto& [name, value] : Saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    TNoDisplay(const TNoDisplay&) = delete;
    TNoDisplay& operator=(const TNoDisplay&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> Saved;
};

} // namespace orv::test
