#pragma once

#include <optional>
#include <string>
#include <string_view>

// The request for a missing distribution file: the prompt naming the disk
// and the file, the folder the dialog starts in, and the refusal of a folder
// that does not hold the file.
namespace orv {

inline constexpr const char* kRequestFileSection = "TRequestFileDialog";

// The folder accepted last; the program keeps one for its whole run, so the
// next request starts where the user found the previous file.
struct TRequestFileMemory {
    std::string Directory;
};

class TRequestFile {
public:
    // `path` is where the engine expected the file; `diskLabel` the number of
    // the disk holding it (empty or "0": none).
    TRequestFile(std::string path, std::string diskLabel, TRequestFileMemory& memory);

    // Key 1 with the disk number and the file name, or key 2 with the name.
    std::string Prompt() const;
    // The remembered folder, or else the folder of the expected path.
    std::string InitialDirectory() const;
    const std::string& FileName() const { return Name; }

    // The file's path in `dir`, and `dir` remembered; nothing when the file
    // is not there, with the error text to show in `refusal`.
    std::optional<std::string> Accept(std::string_view dir, std::string& refusal) const;

private:
    std::string Path;
    std::string Name;
    std::string DiskLabel;
    TRequestFileMemory& Memory;
};

} // namespace orv
