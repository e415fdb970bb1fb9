#pragma once

#include "platform/text/TextCase.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One registry hive held as a text file in the root of the emulated machine:
//
//   ORV REGISTRY 1
//   [Software\Microsoft\Windows\CurrentVersion]
//   "ProgramFilesDir"="C:\\Program Files"
//   @="the default value"
//   "Count"=dword:0000000a
//   "Path"=expand:"%SystemRoot%"
//   "Blob"=hex(3):01,ff
//
// Key and value names compare without case and keep the case they were
// created with; values keep the order they were created in.
namespace orv {

enum TRegType : std::uint32_t {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDWord = 4,
    kRegMultiSz = 7,
};

// Strings are held as UTF-8 text; a DWORD as its four little-endian bytes;
// anything else as the bytes Windows stored.
struct TRegValue {
    std::uint32_t Type = kRegSz;
    std::string Data;

    static TRegValue String(std::string_view text, std::uint32_t type = kRegSz);
    static TRegValue DWord(std::uint32_t number);
    bool IsString() const { return Type == kRegSz || Type == kRegExpandSz; }
    // The number of a DWORD value; nothing for other types.
    std::optional<std::uint32_t> AsDWord() const;
    bool operator==(const TRegValue&) const = default;
};

// Windows stops at this many levels of keys below a hive's root.
inline constexpr std::size_t kMaxRegKeyDepth = 512;

struct TRegKey {
    TRegKey() = default;
    TRegKey(TRegKey&&) = default;
    TRegKey& operator=(TRegKey&&) = default;
    // Takes the keys below apart one at a time, however deep they go.
    ~TRegKey();

    std::string Name;
    std::map<std::string, std::unique_ptr<TRegKey>, TextLess> Subkeys;
    std::vector<std::pair<std::string, TRegValue>> Values;

    TRegKey* Find(std::string_view path);
    const TRegKey* Find(std::string_view path) const;
    // Creates the missing keys of the path; returns the last. Raises EWinError
    // (invalid parameter) for a path deeper than kMaxRegKeyDepth.
    TRegKey& Create(std::string_view path);
    // Removes a key with everything below it; false when it does not exist.
    bool Remove(std::string_view path);
    const TRegValue* Value(std::string_view name) const;
    void SetValue(std::string_view name, const TRegValue& value);
    bool RemoveValue(std::string_view name);
};

// The names of a key path ("Software\ORV"); empty names are skipped.
std::vector<std::string_view> RegKeyNames(std::string_view path);

// Reads the text of a hive. Raises EWinError (bad database) naming the file
// and line of the first damage.
TRegKey ParseHive(std::string_view text, const std::filesystem::path& file);
std::string HiveText(const TRegKey& root);

} // namespace orv
