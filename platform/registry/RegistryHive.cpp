/*
 * Reads and writes the text form of a hive and holds its tree of keys in memory. ParseHive checks
 * the header line, creates a key for each bracketed path with TRegKey::Create and appends the
 * lines below it as that key's values. The first damage becomes an EWinError naming the file and
 * line. HiveText writes the tree back depth first, turning each value into a form that ParseData
 * reads back. Names are looked up without case through TextLess maps and SameText scans.
 */
#include "platform/registry/RegistryHive.h"

#include "platform/system/WinError.h"
#include "platform/text/HexDigit.h"
#include "platform/text/LittleEndian.h"

#include <charconv>
#include <cstdio>
#include <set>

namespace orv {

namespace {

// Must be the whole first line; ParseHive strips only a trailing CR before comparing.
constexpr std::string_view kHeader = "ORV REGISTRY 1";

// Carries the file name through one parse so every damage report can name it; AtLine never
// returns, so a failed check needs no else.
class THiveError {
public:
    explicit THiveError(const std::filesystem::path& file) : File(file.string()) {}
    [[noreturn]] void AtLine(std::size_t line, const std::string& problem) const {
        throw EWinError(kErrorBadDatabase, "Файл реестра \"" + File + "\" повреждён, строка " +
                                               std::to_string(line) + ": " + problem + ".");
    }

private:
    std::string File;
};

// Backslash, quote, CR and LF get two-character escapes, other bytes below 0x20 become \x with two
// lowercase hex digits (a tab gives \x09), and bytes from 0x20 up, UTF-8 included, are kept. No
// raw line break is left, so a name or value stays on its line.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char ch : text) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(ch) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned char>(ch));
                out += escape;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

// Reads a quoted text at the start of `text` and moves past it.
std::optional<std::string> Unquote(std::string_view& text) {
    if (text.empty() || text.front() != '"')
        return std::nullopt;
    std::string out;
    std::size_t i = 1;
    // Accepts exactly the escapes Quoted writes, so \t or a single hex digit fails. On failure
    // `text` is not moved; on success it starts after the closing quote, where ParseData and
    // ParseHive read on.
    for (; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
        case '"':
            out += text[i];
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 'x': {
            const auto high = i + 2 < text.size() ? HexDigit(text[i + 1]) : std::nullopt;
            const auto low = high ? HexDigit(text[i + 2]) : std::nullopt;
            if (!low)
                return std::nullopt;
            out += static_cast<char>(*high * 16 + *low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // Running off the end means the closing quote is missing.
    if (i >= text.size())
        return std::nullopt;
    text.remove_prefix(i + 1);
    return out;
}

// Bytes 01 and FF give "01,ff"; no bytes give an empty text.
std::string HexBytes(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        if (i > 0)
            out += ',';
        out += pair;
    }
    return out;
}

// An empty text is zero bytes; a lone digit, a missing comma or a trailing comma fails.
std::optional<std::string> ParseHexBytes(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        if (text.size() < 2)
            return std::nullopt;
        const auto high = HexDigit(text[0]);
        const auto low = HexDigit(text[1]);
        if (!high || !low)
            return std::nullopt;
        out += static_cast<char>(*high * 16 + *low);
        text.remove_prefix(2);
        if (!text.empty()) {
            if (text.front() != ',' || text.size() == 1)
                return std::nullopt;
            text.remove_prefix(1);
        }
    }
    return out;
}

// Tries dword: with exactly eight hex digits ("dword:0000000a" gives 10), then a quoted string
// with an optional expand: prefix and nothing after the quote, then hex(N): with a decimal type.
// expand: before hex( is refused. startsWith strips the prefix from `text` only on a match.
std::optional<TRegValue> ParseData(std::string_view text) {
    const auto startsWith = [&](std::string_view prefix) {
        if (text.substr(0, prefix.size()) != prefix)
            return false;
        text.remove_prefix(prefix.size());
        return true;
    };
    if (startsWith("dword:")) {
        std::uint32_t number = 0;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), number, 16);
        if (error != std::errc() || end != text.data() + text.size() || text.size() != 8)
            return std::nullopt;
        return TRegValue::DWord(number);
    }
    std::uint32_t type = kRegSz;
    if (startsWith("expand:"))
        type = kRegExpandSz;
    if (!text.empty() && text.front() == '"') {
        auto string = Unquote(text);
        if (!string || !text.empty())
            return std::nullopt;
        return TRegValue::String(*string, type);
    }
    if (type != kRegSz || !startsWith("hex("))
        return std::nullopt;
    const std::size_t close = text.find("):");
    if (close == std::string_view::npos)
        return std::nullopt;
    // For hex(3):01,ff the type is 3 and the bytes are 01 and ff.
    const auto [end, error] = std::from_chars(text.data(), text.data() + close, type);
    if (error != std::errc() || end != text.data() + close)
        return std::nullopt;
    auto bytes = ParseHexBytes(text.substr(close + 2));
    // Strings and four-byte DWORDs have forms of their own; a DWORD of
    // another length is kept as its bytes.
    if (!bytes || type == kRegSz || type == kRegExpandSz ||
        (type == kRegDWord && bytes->size() == 4))
        return std::nullopt;
    return TRegValue{type, std::move(*bytes)};
}

// A DWORD type without exactly four bytes fails AsDWord and goes out as hex(4), which ParseData
// keeps as bytes, so each value has one written form.
std::string DataText(const TRegValue& value) {
    if (value.Type == kRegSz)
        return Quoted(value.Data);
    if (value.Type == kRegExpandSz)
        return "expand:" + Quoted(value.Data);
    if (const auto number = value.AsDWord()) {
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", *number);
        return text;
    }
    return "hex(" + std::to_string(value.Type) + "):" + HexBytes(value.Data);
}

void WriteValues(const TRegKey& key, std::string_view path, std::string& out) {
    out += "\n[";
    out += path;
    out += "]\n";
    for (const auto& [name, value] : key.Values)
        out += (name.empty() ? "@" : Quoted(name)) + "=" + DataText(value) + "\n";
}

// Depth first with a stack of its own, the path grown and cut back in place.
void WriteTree(const TRegKey& top, std::string path, std::string& out) {
    using TPosition = std::map<std::string, std::unique_ptr<TRegKey>, TextLess>::const_iterator;
    struct TLevel {
        TPosition Next;
        TPosition End;
        std::size_t PathSize;
    };
    WriteValues(top, path, out);
    // Each level keeps the path length at its depth; a key taken from it cuts the path back to
    // that length before adding its name. With top "Software" and child "ORV" the path becomes
    // Software\ORV, and a sibling of ORV replaces that last name. An empty path gets no leading
    // backslash.
    std::vector<TLevel> levels{{top.Subkeys.begin(), top.Subkeys.end(), path.size()}};
    while (!levels.empty()) {
        TLevel& level = levels.back();
        if (level.Next == level.End) {
            levels.pop_back();
            continue;
        }
        // The level is advanced here, before push_back can reallocate the vector.
        const TRegKey& key = *(level.Next++)->second;
        path.resize(level.PathSize);
        if (!path.empty())
            path += '\\';
        path += key.Name;
        WriteValues(key, path, out);
        levels.push_back({key.Subkeys.begin(), key.Subkeys.end(), path.size()});
    }
}

// Case-insensitive names of the values seen so far in each key of a hive
// being read, so that a repeated one is found without scanning the key.
using TSeenValues = std::map<const TRegKey*, std::set<std::string, TextLess>>;

} // namespace

TRegValue TRegValue::String(std::string_view text, std::uint32_t type) {
    return {type, std::string(text)};
}

TRegValue TRegValue::DWord(std::uint32_t number) {
    std::string bytes;
    AppendLittleEndian(bytes, number, 4);
    return {kRegDWord, bytes};
}

std::optional<std::uint32_t> TRegValue::AsDWord() const {
    if (Type != kRegDWord || Data.size() != 4)
        return std::nullopt;
    return static_cast<std::uint32_t>(LittleEndianNumber(Data));
}

// Every key popped from `pending` has its subkeys moved out before it is destroyed, so each nested
// destructor finds an empty map and the call stack does not grow with the depth of the tree.
TRegKey::~TRegKey() {
    std::vector<std::unique_ptr<TRegKey>> pending;
    const auto takeSubkeys = [&](TRegKey& key) {
        for (auto& [name, subkey] : key.Subkeys)
            pending.push_back(std::move(subkey));
        key.Subkeys.clear();
    };
    takeSubkeys(*this);
    while (!pending.empty()) {
        std::unique_ptr<TRegKey> key = std::move(pending.back());
        pending.pop_back();
        takeSubkeys(*key);
    }
}

// "\Software\\ORV\" gives Software and ORV; an empty path gives no names, so Find and Create
// return the key itself.
std::vector<std::string_view> RegKeyNames(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t end = path.find('\\');
        const std::string_view name = path.substr(0, end);
        if (!name.empty())
            names.push_back(name);
        if (end == std::string_view::npos)
            break;
        path.remove_prefix(end + 1);
    }
    return names;
}

TRegKey* TRegKey::Find(std::string_view path) {
    TRegKey* key = this;
    for (const std::string_view name : RegKeyNames(path)) {
        const auto it = key->Subkeys.find(name);
        if (it == key->Subkeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

const TRegKey* TRegKey::Find(std::string_view path) const {
    return const_cast<TRegKey*>(this)->Find(path);
}

TRegKey& TRegKey::Create(std::string_view path) {
    const std::vector<std::string_view> names = RegKeyNames(path);
    // Checked before anything is added, so a path that is too deep leaves the tree unchanged.
    if (names.size() > kMaxRegKeyDepth)
        throw EWinError(kErrorInvalidParameter);
    TRegKey* key = this;
    for (const std::string_view name : names) {
        auto it = key->Subkeys.find(name);
        if (it == key->Subkeys.end()) {
            auto created = std::make_unique<TRegKey>();
            // Both the map key and Name keep the case given at creation; a later path in another
            // case finds this key without renaming it.
            created->Name = std::string(name);
            it = key->Subkeys.emplace(std::string(name), std::move(created)).first;
        }
        key = it->second.get();
    }
    return *key;
}

bool TRegKey::Remove(std::string_view path) {
    std::vector<std::string_view> names = RegKeyNames(path);
    // An empty path would name this key itself, which it cannot remove.
    if (names.empty())
        return false;
    const std::string_view last = names.back();
    names.pop_back();
    TRegKey* parent = this;
    for (const std::string_view name : names) {
        const auto it = parent->Subkeys.find(name);
        if (it == parent->Subkeys.end())
            return false;
        parent = it->second.get();
    }
    const auto it = parent->Subkeys.find(last);
    if (it == parent->Subkeys.end())
        return false;
    parent->Subkeys.erase(it);
    return true;
}

const TRegValue* TRegKey::Value(std::string_view name) const {
    for (const auto& [existing, value] : Values)
        if (SameText(existing, name))
            return &value;
    return nullptr;
}

// A name matching in any case overwrites that value in place, keeping its spelling and position; a
// new name is appended, keeping creation order.
void TRegKey::SetValue(std::string_view name, const TRegValue& value) {
    for (auto& [existing, old] : Values) {
        if (SameText(existing, name)) {
            old = value;
            return;
        }
    }
    Values.emplace_back(std::string(name), value);
}

bool TRegKey::RemoveValue(std::string_view name) {
    for (auto it = Values.begin(); it != Values.end(); ++it) {
        if (SameText(it->first, name)) {
            Values.erase(it);
            return true;
        }
    }
    return false;
}

TRegKey ParseHive(std::string_view text, const std::filesystem::path& file) {
    const THiveError error(file);
    TRegKey root;
    TRegKey* current = nullptr;
    TSeenValues seen;
    std::size_t number = 0;
    bool headerSeen = false;
    while (!text.empty() || number == 0) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!headerSeen) {
            if (line != kHeader)
                error.AtLine(number, "нет заголовка \"" + std::string(kHeader) + "\"");
            headerSeen = true;
            continue;
        }
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                error.AtLine(number, "раздел не закрыт");
            const std::string_view path = line.substr(1, line.size() - 2);
            // Checked here so a path that is too deep becomes a bad-database report with its line
            // instead of Create's invalid-parameter error.
            if (RegKeyNames(path).size() > kMaxRegKeyDepth)
                error.AtLine(number,
                             "ключ вложен глубже " + std::to_string(kMaxRegKeyDepth) + " уровней");
            // A section repeated later reopens the same key; its values join the earlier ones and
            // are still checked against them, since `seen` is keyed by the key's address.
            current = &root.Create(path);
            continue;
        }
        if (!current)
            error.AtLine(number, "значение вне раздела");
        std::string name;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else {
            auto quoted = Unquote(line);
            // An empty quoted name is refused because the default value is written only as @.
            if (!quoted || quoted->empty())
                error.AtLine(number, "непонятное имя значения");
            name = std::move(*quoted);
        }
        if (line.empty() || line.front() != '=')
            error.AtLine(number, "нет знака \"=\"");
        const auto value = ParseData(line.substr(1));
        if (!value)
            error.AtLine(number, "непонятное значение");
        // A repeated name in any case is damage, not an overwrite as in SetValue; values are
        // appended directly because `seen` already rules out duplicates.
        if (!seen[current].insert(name).second)
            error.AtLine(number, "значение повторяется");
        current->Values.emplace_back(std::move(name), *value);
    }
    return root;
}

// A root without values gets no section of its own, and each top-level key starts its tree with
// its own name; otherwise the root is written first as [], which ParseHive reads back as the root.
std::string HiveText(const TRegKey& root) {
    std::string out(kHeader);
    out += "\n";
    if (!root.Values.empty()) {
        WriteTree(root, "", out);
    } else {
        for (const auto& [name, subkey] : root.Subkeys)
            WriteTree(*subkey, subkey->Name, out);
    }
    return out;
}

} // namespace orv
