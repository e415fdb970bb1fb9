/*
 * Renders a list file's items as text and writes them out. Text builds the boxed header, then one
 * line per item that passes the filter, in the order of Items, showing only the given keys. Save
 * converts that text from UTF-8 to code page 1251 and hands it to WriteFileAtomically.
 */
#include "installer/engine/lists/ProgramLstFile.h"
#include "platform/files/FileOperations.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextCase.h"
#include "platform/text/Utf8.h"

#include <array>
#include <cstdlib>

// The written form of a list: a boxed header of ";" comment lines, an empty
// line, then one line per item with its values in columns.
namespace orv {

namespace {

// The box lines are built from ";*", 78 centred columns and "*", which gives 81 characters. This
// matches the rule line of ";" plus 80 stars.
constexpr std::size_t kBoxWidth = 78;
constexpr std::string_view kLineEnd = "\r\n";

std::string BoxLine(std::string_view text) {
    return ";*" + Centre(text, kBoxWidth) + "*";
}

std::string QuotedWhenBlank(std::string_view text) {
    return text.find(' ') != std::string_view::npos ? "\"" + std::string(text) + "\""
                                                    : std::string(text);
}

bool AlwaysQuoted(std::string_view key) {
    static constexpr std::array<std::string_view, 3> kTextKeys = {"Descr", "Caption", "Params"};
    for (const std::string_view text : kTextKeys)
        if (SameText(key, text))
            return true;
    return false;
}

std::string ValueText(std::string_view key, const std::string& value, int width) {
    std::string text = value;
    // value must not be empty, and ItemLine skips empty values before calling this. A value that
    // already starts with a quote is left as it is, so it is never quoted twice.
    if (value.front() != '"' && (value.find(' ') != std::string::npos || AlwaysQuoted(key)))
        text = "\"" + value + "\"";
    // A negative width pads on the left, which right-aligns the value. For example, width -6 turns
    // "12" into four blanks and then "12". A positive width pads on the right.
    const auto columns = static_cast<std::size_t>(std::abs(width));
    return width < 0 ? PadLeft(text, columns) : PadRight(text, columns);
}

std::string ItemLine(const TProgramLstFileItem& item, const std::vector<std::string>& keys,
                     const std::vector<int>& widths) {
    // The file name always takes at least 12 columns, and it is quoted when it holds a blank.
    std::string line = PadRight(QuotedWhenBlank(item.FileName()), 12);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string value = item.Value(keys[i]);
        if (value.empty())
            continue;
        line += ' ' + keys[i] + '=';
        // A key without a width of its own gets width 0.
        line += ValueText(keys[i], value, i < widths.size() ? widths[i] : 0);
    }
    return line;
}

} // namespace

std::string TProgramLstFile::Text(const std::vector<std::string>& keys, const TFilter& filter,
                                  std::string_view version, std::string_view programName,
                                  const std::vector<int>& widths) const {
    const std::string rule = ";" + std::string(80, '*');
    std::string text = rule;
    text += kLineEnd;
    text += BoxLine("ОРВ-Дистрибьютор");
    text += kLineEnd;
    // The program line appears only when a name is given. A version without a name is not written.
    if (!programName.empty()) {
        std::string title = "Список файлов программы \"" + std::string(programName) + "\"";
        if (!version.empty())
            title += ", версия " + std::string(version);
        text += BoxLine(title);
        text += kLineEnd;
    }
    text += BoxLine("Файл сформирован автоматически, не изменяйте его вручную");
    text += kLineEnd;
    text += rule;
    text += kLineEnd;
    text += kLineEnd;
    for (const auto& item : Items) {
        // An empty filter lets every item through.
        if (filter && !filter(*item))
            continue;
        text += ItemLine(*item, keys, widths);
        text += kLineEnd;
    }
    return text;
}

void TProgramLstFile::Save(const std::string& fileName, const std::vector<std::string>& keys,
                           const TFilter& filter, std::string_view version,
                           std::string_view programName, const std::vector<int>& widths) const {
    WriteFileAtomically(fileName, Utf8ToCp1251(Text(keys, filter, version, programName, widths)));
}

} // namespace orv
