/*
 * Turns a message box request into terminal text and a typed answer. Heading and Plain strip
 * Windows line breaks and access-key ampersands. Match maps a typed line onto a button id.
 * AskOnTerminal writes the numbered buttons once and then reads a limited number of lines until
 * one matches.
 */
#include "foundation/processes/TermApi.h"

#include "foundation/processes/WinTools.h"
#include "platform/processes/Sessions.h"
#include "platform/text/TextCase.h"
#include "platform/text/TextTrim.h"
#include "platform/text/Utf8.h"

#include <string>

namespace orv {

namespace {

constexpr int kMaxTries = 5;
constexpr std::size_t kLongestAnswer = 1024;

// Windows line breaks and the "&" of access keys mean nothing on a terminal.
std::string Plain(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "&Yes" gives "Yes", while "Save && Exit" gives "Save & Exit": a doubled "&" is skipped
        // once and its second character kept.
        if (text[i] == '\r' || (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&')) {
            continue;
        }
        if (text[i] == '&') {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

std::string AccessKey(std::string_view text) {
    const auto amp = text.find('&');
    if (amp == std::string_view::npos || amp + 1 >= text.size()) {
        return {};
    }
    std::size_t pos = amp + 1;
    const std::size_t start = pos;
    // Takes the whole UTF-8 character after the first "&", e.g. "Д" for "&Да".
    Utf8Next(text, pos);
    return std::string(text.substr(start, pos - start));
}

std::optional<int> Match(std::string_view answer, const TMessageBoxRequest& request) {
    if (answer.empty()) {
        // An empty line takes the default id, whether or not it belongs to a button.
        return request.DefaultId;
    }
    for (std::size_t i = 0; i < request.Buttons.size(); ++i) {
        const auto& button = request.Buttons[i];
        const std::string key = AccessKey(button.Text);
        // Buttons are numbered from 1; the first button matching by number, plain text or access
        // key wins.
        if (answer == std::to_string(i + 1) || SameText(answer, Plain(button.Text)) ||
            (!key.empty() && SameText(answer, key))) {
            return button.Id;
        }
    }
    return std::nullopt;
}

std::string Heading(const TMessageBoxRequest& request) {
    std::string heading = "\n";
    heading += Plain(request.Caption);
    heading += '\n';
    heading += Plain(request.Text);
    heading += '\n';
    return heading;
}

} // namespace

int CurrentSessionId() {
    return static_cast<int>(LoginSessionId());
}

int ConsoleSessionId() {
    // An override of 0 is a valid session and is returned as well.
    if (ProcessFlags().SessionOverride >= 0) {
        return ProcessFlags().SessionOverride;
    }
    return DisplayAvailable() ? CurrentSessionId() : -1;
}

std::optional<int> AskOnTerminal(const TTerminal& terminal, const TMessageBoxRequest& request) {
    std::string prompt = Heading(request);
    for (std::size_t i = 0; i < request.Buttons.size(); ++i) {
        prompt +=
            (i > 0 ? "  " : "") + std::to_string(i + 1) + " - " + Plain(request.Buttons[i].Text);
    }
    // E.g. two buttons give "1 - Yes  2 - No" followed by a new line and "> ".
    prompt += "\n> ";
    WriteToTerminal(terminal, prompt);
    for (int attempt = 0; attempt < kMaxTries; ++attempt) {
        // An answer is at most 1024 bytes; no line means the terminal closed.
        const auto line = ReadTerminalLine(terminal, kLongestAnswer);
        if (!line) {
            return std::nullopt;
        }
        // Trimmed first, so a line of blanks counts as empty and takes the default.
        if (const auto answer = Match(Trim(*line), request)) {
            return answer;
        }
        WriteToTerminal(terminal, "> ");
    }
    return std::nullopt;
}

void ShowOnTerminal(const TTerminal& terminal, const TMessageBoxRequest& request) {
    WriteToTerminal(terminal, Heading(request));
}

} // namespace orv
