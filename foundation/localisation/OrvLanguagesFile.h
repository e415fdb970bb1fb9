#pragma once

#include "foundation/localisation/WideIniFiles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Language files (".lng"): several languages, each a compressed UTF-16LE ini
// text with a name and an identifier such as "$00000419".
namespace orv {

// What the decompressed texts of one file may take together: far beyond any
// real language file, it keeps a damaged or hostile file, whose few kilobytes
// can inflate to gigabytes, from taking the memory.
constexpr std::size_t kMaxLanguageTextSize = 16u << 20;

struct TOrvLanguagesFileItem {
    std::string Name; // as stored; the language list shows the system's names instead
    TWideMemIniFile Texts;
    std::string Id;
    std::int64_t Position = 0; // where the text block begins in the file
    std::string TextBlock;     // the decompressed UTF-16LE text
};

class TOrvLanguagesFile {
public:
    TOrvLanguagesFile() = default;
    explicit TOrvLanguagesFile(std::string_view fileName);

    // Appends the languages of the file (a Windows path) after those already
    // held; others may read the file meanwhile, not write it. A file that
    // cannot be opened raises EOrvError "Cannot open file ...". A file without
    // the "ORVL" magic adds nothing and is no error. A file that ends early
    // raises EReadError, a damaged text block or texts beyond
    // kMaxLanguageTextSize EDecompressionError; the languages read before the
    // fault stay.
    void LoadFromFile(std::string_view fileName);
    void LoadFromBytes(std::string_view bytes);

    std::size_t Count() const { return Items.size(); }
    const TOrvLanguagesFileItem& Item(std::size_t index) const { return *Items.at(index); }
    // The first language with exactly this identifier, or none.
    const TOrvLanguagesFileItem* Find(std::string_view id) const;
    void Clear() { Items.clear(); }

private:
    std::vector<std::unique_ptr<TOrvLanguagesFileItem>> Items;
};

// The text lines of a decompressed block: split at CR, LF or CR LF, with the
// first character of the first line dropped (it is the byte-order mark).
std::vector<std::string> LanguageTextLines(std::string_view textBlock);

} // namespace orv
