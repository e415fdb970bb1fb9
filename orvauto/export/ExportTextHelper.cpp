#include "orvauto/export/ExportTextHelper.h"

#include "foundation/files/ShTools.h"
#include "foundation/files/SysFolders.h"
#include "platform/files/Files.h"
#include "platform/shell/ShellOpen.h"
#include "platform/text/CodePage1251.h"

#include <algorithm>

namespace orv {

namespace {

// The width of each of the three value columns of a payment row.
constexpr std::size_t kValueWidth = 20;

std::string PadRightBytes(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string PadLeftBytes(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

} // namespace

void TExportTextHelper::Start() {
    Lines.clear();
}

void TExportTextHelper::Close() {
    Lines = {};
}

void TExportTextHelper::Append(std::string line) {
    Lines.push_back(std::move(line));
}

void TExportTextHelper::AddLine(std::string_view text) {
    Append(Utf8ToCp1251(text));
}

void TExportTextHelper::AddTitle(std::string_view title) {
    AddLine("");
    AddLine(" " + std::string(title));
    AddLine(std::string(kExportRuleWidth, '_'));
}

void TExportTextHelper::AddPair(std::string_view label, std::string_view value, int width) {
    Append("  " + PadRightBytes(Utf8ToCp1251(label), static_cast<std::size_t>(std::max(width, 0))) +
           Utf8ToCp1251(value));
}

void TExportTextHelper::AddPaymentRow(std::string_view label, std::optional<std::string_view> rate,
                                      std::string_view val, std::string_view rub) {
    // A row without a rate cell has nothing there, not a blank column.
    Append(Utf8ToCp1251(label) +
           (rate ? PadLeftBytes(Utf8ToCp1251(*rate), kValueWidth) : std::string()) + " " +
           PadLeftBytes(Utf8ToCp1251(rub), kValueWidth) + " " +
           PadLeftBytes(Utf8ToCp1251(val), kValueWidth));
}

std::string TExportTextHelper::TakeDocument() {
    std::string document;
    for (const std::string& line : Lines) {
        document += line;
        document += "\r\n";
    }
    Lines = {};
    return document;
}

bool TExportTextHelper::Open() {
    // Notepad is looked for where Windows keeps it, never in the current
    // folder or the program's, where a file of that name could be planted. It
    // is a program of this host, so it gets the host's name of the file.
    for (const std::string& dir : {GetSystemDir(), GetWindowsDir()}) {
        const std::string notepad = dir + "\\notepad.exe";
        if (FileExists(notepad) && StartProgramWithDocument(notepad, FileName()))
            return true;
    }
    return TExportHelper::Open();
}

} // namespace orv
