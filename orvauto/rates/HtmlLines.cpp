/*
 * Turns an HTML page into its visible text, split into lines. HtmlToLines first takes the
 * character set from the first META tag whose content names one, and otherwise uses Windows-1251.
 * It then walks the page piece by piece and drops every tag, but the tags in kLineTags close the
 * current line. Each text run is converted to UTF-8, has its entities decoded and its blanks
 * shrunk, and is added to the current line with one blank between runs. Both passes cut the page
 * with NextPiece, so comments and tags without ">" are treated alike.
 */
#include "orvauto/rates/HtmlLines.h"

#include "platform/text/CodePage1251.h"
#include "platform/text/CyrillicCodePages.h"
#include "platform/text/HexDigit.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace orv {

namespace {

enum class TCharset { Cp1251, Koi8r, Cp866, Utf8 };

constexpr std::array<std::string_view, 14> kLineTags = {"BODY",  "BR",  "CAPTION", "HEAD",  "HR",
                                                        "P",     "PRE", "TABLE",   "TBODY", "TFOOT",
                                                        "THEAD", "TR",  "TITLE",   "DIV"};

// Names are compared case-sensitively, so "&AMP;" matches nothing and its '&' stays as text.
constexpr std::array<std::pair<std::string_view, char32_t>, 24> kNamedEntities = {{
    {"amp", U'&'},       {"lt", U'<'},     {"gt", U'>'},     {"quot", U'"'},   {"apos", U'\''},
    {"nbsp", U'\u00A0'}, {"copy", U'©'},   {"reg", U'®'},    {"laquo", U'«'},  {"raquo", U'»'},
    {"mdash", U'—'},     {"ndash", U'–'},  {"hellip", U'…'}, {"trade", U'™'},  {"euro", U'€'},
    {"deg", U'°'},       {"plusmn", U'±'}, {"sect", U'§'},   {"middot", U'·'}, {"bull", U'•'},
    {"times", U'×'},     {"ldquo", U'“'},  {"rdquo", U'”'},  {"bdquo", U'„'},
}};

// One tag or text run of the page.
struct TPiece {
    std::string_view Text;
    bool IsTag = false;
};

// Cuts the next piece off `page`. A comment is one tag whatever it holds; a
// tag without its ">" runs to the end of the page.
TPiece NextPiece(std::string_view& page) {
    std::size_t end;
    bool tag = page.front() == '<';
    if (!tag) {
        end = page.find('<');
    } else if (page.starts_with("<!--")) {
        // The search for "-->" starts after "<!--", so "<!-->" does not end itself.
        end = page.find("-->", 4);
        end = end == std::string_view::npos ? end : end + 3;
    } else {
        end = page.find('>');
        end = end == std::string_view::npos ? end : end + 1;
    }
    if (end == std::string_view::npos)
        end = page.size();
    const TPiece piece{page.substr(0, end), tag};
    page.remove_prefix(end);
    return piece;
}

// The upper-cased name of a tag ("<tr class=x>", "</TR>" give "TR").
std::string TagName(std::string_view tag) {
    // Reads letters and digits after "<" or "</". "<!DOCTYPE" and "<!--" give an empty name, which
    // matches no line tag and no META, and so closing forms of line tags end lines too.
    std::size_t pos = 1;
    if (pos < tag.size() && tag[pos] == '/')
        ++pos;
    const std::size_t start = pos;
    while (pos < tag.size() &&
           ((tag[pos] >= 'a' && tag[pos] <= 'z') || (tag[pos] >= 'A' && tag[pos] <= 'Z') ||
            (tag[pos] >= '0' && tag[pos] <= '9')))
        ++pos;
    return UpperCase(tag.substr(start, pos - start));
}

// The character set a META tag's "content" attribute names after "CHARSET=".
std::optional<TCharset> MetaCharset(std::string_view tag) {
    if (TagName(tag) != "META")
        return std::nullopt;
    const std::string upper = UpperCase(tag);
    // The attribute "content" (not the "Content-Type" of http-equiv): a name
    // after a blank, then "=".
    std::size_t pos = 0;
    while (true) {
        pos = upper.find("CONTENT", pos);
        if (pos == std::string::npos)
            return std::nullopt;
        // Requiring a blank before CONTENT and "=" after it skips http-equiv="Content-Type". There
        // the word follows a quote and is followed by "-".
        const bool named = upper[pos - 1] == ' ' || upper[pos - 1] == '\t' ||
                           upper[pos - 1] == '\r' || upper[pos - 1] == '\n';
        pos += 7;
        while (pos < upper.size() && upper[pos] == ' ')
            ++pos;
        if (named && pos < upper.size() && upper[pos] == '=')
            break;
    }
    ++pos;
    while (pos < upper.size() && upper[pos] == ' ')
        ++pos;
    std::size_t end;
    // A quoted value runs to its matching quote, and an unquoted one to the next space or ">".
    // When no end is found, the value runs to the end of the tag.
    if (pos < upper.size() && (upper[pos] == '"' || upper[pos] == '\'')) {
        end = upper.find(upper[pos], pos + 1);
        ++pos;
    } else {
        end = upper.find_first_of(" >", pos);
    }
    const std::string_view content =
        std::string_view(upper).substr(pos, end == std::string::npos ? end : end - pos);
    const std::size_t charset = content.find("CHARSET=");
    if (charset == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = content.substr(charset + 8);
    // Names are tested by substring in this order. Any other name, known or not, is read as
    // Windows-1251, so "iso-8859-5" gives Cp1251.
    if (name.find("KOI") != std::string_view::npos)
        return TCharset::Koi8r;
    if (name.find("866") != std::string_view::npos)
        return TCharset::Cp866;
    if (name.find("UTF-8") != std::string_view::npos)
        return TCharset::Utf8;
    return TCharset::Cp1251;
}

// Only tags are inspected. Text that happens to look like a META tag inside a comment is one
// comment piece, so it is not read.
TCharset PageCharset(std::string_view page) {
    while (!page.empty()) {
        const TPiece piece = NextPiece(page);
        if (piece.IsTag)
            if (const auto charset = MetaCharset(piece.Text))
                return *charset;
    }
    return TCharset::Cp1251;
}

std::string ToUtf8(std::string_view text, TCharset charset) {
    switch (charset) {
    case TCharset::Koi8r:
        return Koi8rToUtf8(text);
    case TCharset::Cp866:
        return Cp866ToUtf8(text);
    case TCharset::Utf8:
        return std::string(text);
    case TCharset::Cp1251:
        break;
    }
    return Cp1251ToUtf8(text);
}

// The character of the entity at the start of `text` ("&amp;", "&#1055;",
// "&#x41F;"; the ";" may be missing) and its length; nothing when it is none.
std::optional<std::pair<char32_t, std::size_t>> Entity(std::string_view text) {
    // `text` starts at the '&' and pos counts from there, so the length includes the '&' and the
    // optional ';'. "&#1055;" gives U+041F with length 7.
    std::size_t pos = 1;
    char32_t ch = 0;
    if (pos < text.size() && text[pos] == '#') {
        ++pos;
        const bool hex = pos < text.size() && (text[pos] == 'x' || text[pos] == 'X');
        if (hex)
            ++pos;
        const std::size_t digits = pos;
        // At most eight digits are read, so ch cannot overflow: eight hex digits reach at most
        // 0xFFFFFFFF, which is then rejected as past 0x10FFFF.
        while (pos < text.size() && pos - digits < 8) {
            const auto digit = hex ? HexDigit(text[pos])
                                   : (text[pos] >= '0' && text[pos] <= '9'
                                          ? std::optional<unsigned>(text[pos] - '0')
                                          : std::nullopt);
            if (!digit)
                break;
            ch = ch * (hex ? 16 : 10) + *digit;
            ++pos;
        }
        // No digits, zero, values past the Unicode range and surrogate values make no entity, so
        // the '&' is kept as a plain byte.
        if (pos == digits || ch == 0 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            return std::nullopt;
    } else {
        const std::size_t start = pos;
        while (pos < text.size() && pos - start < 8 &&
               ((text[pos] >= 'a' && text[pos] <= 'z') || (text[pos] >= 'A' && text[pos] <= 'Z')))
            ++pos;
        const std::string_view name = text.substr(start, pos - start);
        const auto* found = std::find_if(kNamedEntities.begin(), kNamedEntities.end(),
                                         [&](const auto& entity) { return entity.first == name; });
        if (found == kNamedEntities.end())
            return std::nullopt;
        ch = found->second;
    }
    if (pos < text.size() && text[pos] == ';')
        ++pos;
    return std::pair{ch, pos};
}

// A text run: line breaks as blanks, blanks shrunk, entities decoded, no
// blank at either end. A blank or line break written as an entity is one like
// any other; a no-break space stays what the page wrote.
std::string RunText(std::string_view run) {
    std::string text;
    for (std::size_t pos = 0; pos < run.size();) {
        const char byte = run[pos];
        const auto entity = byte == '&' ? Entity(run.substr(pos)) : std::nullopt;
        const char32_t ch = entity ? entity->first : static_cast<unsigned char>(byte);
        pos += entity ? entity->second : 1;
        if (ch == U' ' || ch == U'\r' || ch == U'\n') {
            // A blank is skipped at the start and after another blank, and one left at the end is
            // removed below. " a \r\n b " gives "a b".
            if (!text.empty() && text.back() != ' ')
                text += ' ';
        } else if (entity) {
            Utf8Append(text, ch);
        } else {
            text += byte;
        }
    }
    if (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

bool EndsLine(std::string_view tag) {
    const std::string name = TagName(tag);
    return std::find(kLineTags.begin(), kLineTags.end(), name) != kLineTags.end();
}

} // namespace

std::vector<std::string> HtmlToLines(std::string_view page) {
    const TCharset charset = PageCharset(page);
    std::vector<std::string> lines;
    std::string line;
    // The line is cleared after the move because a moved-from string has no set value. An empty
    // line is never pushed, so consecutive line tags give no empty lines.
    const auto endLine = [&] {
        if (!line.empty())
            lines.push_back(std::move(line));
        line.clear();
    };
    while (!page.empty()) {
        const TPiece piece = NextPiece(page);
        if (piece.IsTag) {
            if (EndsLine(piece.Text))
                endLine();
            continue;
        }
        // Conversion comes before entity decoding. Entities are appended as UTF-8 and would be
        // garbled if the run were converted from the page's charset afterwards.
        const std::string text = RunText(ToUtf8(piece.Text, charset));
        if (text.empty())
            continue;
        // Runs split only by tags that do not end a line, such as the cells of one table row, are
        // joined with one blank.
        if (!line.empty())
            line += ' ';
        line += text;
    }
    endLine();
    return lines;
}

} // namespace orv
