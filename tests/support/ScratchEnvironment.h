#pragma once

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

// A private emulated machine and user session for one test: ORV_ROOT, the XDG
// folders and HOME point into a fresh temporary directory, removed afterwards.
// Child processes inherit it.
class TScratchEnvironment {
public:
    TScratchEnvironment() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        Dir = pattern;
        for (const char* sub : {"root", "runtime", "data", "config", "home"}) {
            std::filesystem::create_directories(Dir / sub);
        }
        std::filesystem::permissions(Dir / "runtime", std::filesystem::perms::owner_all);
        Set("ORV_ROOT", Dir / "root");
        Set("XDG_RUNTIME_DIR", Dir / "runtime");
        Set("XDG_DATA_HOME", Dir / "data");
        Set("XDG_CONFIG_HOME", Dir / "config");
        Set("HOME", Dir / "home");
    }
    ~TScratchEnvironment() {
        for (const auto& [name, value] : Saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    TScratchEnvironment(const TScratchEnvironment&) = delete;
    TScratchEnvironment& operator=(const TScratchEnvironment&) = delete;

    const std::filesystem::path& Path() const { return Dir; }

    // The variables as they were go back afterwards, so that environments nest.
    void Set(const char* name, const std::filesystem::path& value) {
        const char* old = std::getenv(name);
        Saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }

private:
    std::filesystem::path Dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

} // namespace orv::test
