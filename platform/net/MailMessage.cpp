/*
 * Builds one plain-text letter in code page 1251 for SMTP. FormatMailMessage writes the headers
 * through RfcDate, Mailbox and HeaderText; the last two fall back to EncodedWords when a text is
 * not plain ASCII. Each body line then goes through AppendQuotedPrintable. Encoded words and folds
 * are sized so that header lines stay within 76 characters.
 */
#include "platform/net/MailMessage.h"

#include "platform/text/Base64.h"
#include "platform/text/CodePage1251.h"
#include "platform/text/TextTrim.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace orv {

namespace {

constexpr std::string_view kCharset = "Windows-1251";
constexpr std::string_view kLineEnd = "\r\n";
// RFC 2047 keeps a line with encoded words within 76 characters; a word
// takes 19 of them for "=?Windows-1251?B?" and "?=", and base64 makes 4
// characters of 3 bytes.
constexpr std::size_t kHeaderLineLength = 76;
constexpr std::size_t kWordFrame = 19;
// Quoted-printable lines stay within 76 characters, the soft break's "=" included.
constexpr std::size_t kQuotedLineLength = 75;

bool IsPlainHeaderText(std::string_view text) {
    // Printable ASCII only; a tab, or any byte of a non-ASCII UTF-8 character, sends the text to
    // EncodedWords.
    for (const char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E)
            return false;
    // Something that reads like an encoded word must be encoded itself.
    return text.find("=?") == std::string_view::npos;
}

// A header's value as it is written, and how long its last line is.
struct THeaderValue {
    std::string Text;
    std::size_t LastLine = 0;
};

// The text as encoded words after `used` characters of the header's first
// line, folded onto continuation lines that start with a blank.
THeaderValue EncodedWords(std::string_view utf8, std::size_t used) {
    // Code page 1251 has one byte per character, so splitting these bytes never cuts a character
    // in two.
    const std::string bytes = Utf8ToCp1251(utf8);
    THeaderValue value;
    std::size_t pos = 0;
    do {
        if (pos > 0) {
            // Each further word opens a continuation line, whose leading blank takes one column.
            value.Text += "\r\n ";
            used = 1;
        }
        // Whole base64 groups only: after "Subject: " (used 9) the room is (76-9-19)/4*3 = 36
        // bytes, which makes 48 base64 characters and fills the line to exactly 76; on a
        // continuation line (used 1) the room is 42 bytes.
        const std::size_t room = (kHeaderLineLength - used - kWordFrame) / 4 * 3;
        const std::string word = "=?" + std::string(kCharset) + "?B?" +
                                 Base64Encode(std::string_view(bytes).substr(pos, room)) + "?=";
        value.Text += word;
        value.LastLine = used + word.size();
        pos += room;
    } while (pos < bytes.size());
    return value;
}

std::string HeaderText(std::string_view name, std::string_view utf8) {
    return IsPlainHeaderText(utf8) ? std::string(utf8) : EncodedWords(utf8, name.size() + 2).Text;
}

std::string Mailbox(std::string_view header, const TMailAddress& address) {
    if (address.Name.empty())
        return address.Address;
    THeaderValue name;
    if (IsPlainHeaderText(address.Name)) {
        // A plain name is quoted, with a backslash before each quote and backslash, so commas and
        // other specials in it stay part of the name.
        name.Text = '"';
        for (const char ch : address.Name) {
            if (ch == '"' || ch == '\\')
                name.Text += '\\';
            name.Text += ch;
        }
        name.Text += '"';
        name.LastLine = header.size() + 2 + name.Text.size();
    } else {
        name = EncodedWords(address.Name, header.size() + 2);
    }
    const std::string angle = "<" + address.Address + ">";
    // Moves "<address>" to a continuation line when it would push the last line past 76 columns,
    // counting the blank between the name and the address.
    const bool fold = name.LastLine + 1 + angle.size() > kHeaderLineLength;
    return name.Text + (fold ? "\r\n " : " ") + angle;
}

std::string RfcDate(std::chrono::system_clock::time_point date) {
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    // The time is broken down in UTC, so the zone written is always +0000.
    gmtime_r(&seconds, &parts);
    char text[64];
    // Day and month names come from the fixed English tables, not from the locale.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

void AppendQuotedPrintable(std::string& out, std::string_view line) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::size_t width = 0;
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
        const auto byte = static_cast<unsigned char>(line[pos]);
        const bool last = pos + 1 == line.size();
        // Printable ASCII except "=" is literal; a blank or tab is literal except as the line's
        // last byte, so "a " becomes "a=20" and the trailing blank survives transport.
        const bool literal =
            (byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last);
        const std::size_t size = literal ? 1 : 3;
        // A soft break "=" CR LF goes before any character that would pass 75 columns, so an "=XX"
        // triplet is never split.
        if (width + size > kQuotedLineLength) {
            out += "=\r\n";
            width = 0;
        }
        if (literal) {
            out += static_cast<char>(byte);
        } else {
            out += '=';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
        width += size;
    }
    // Every letter line ends in a hard CR LF; soft breaks occur only inside it.
    out += kLineEnd;
}

} // namespace

TMailAddress ParseMailAddress(std::string_view text) {
    text = Trim(text);
    const std::size_t open = text.find('<');
    if (open == std::string_view::npos)
        return {"", std::string(text)};
    std::string_view inside = text.substr(open + 1);
    if (const std::size_t close = inside.find('>'); close != std::string_view::npos)
        inside = inside.substr(0, close);
    return {std::string(Trim(text.substr(0, open))), std::string(Trim(inside))};
}

bool IsValidMailAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    // Exactly one "@", neither first nor last: "a@b" passes, while "@b", "a@" and "a@b@c" fail.
    if (at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos)
        return false;
    for (const char ch : address)
        if (static_cast<unsigned char>(ch) <= 0x20 || static_cast<unsigned char>(ch) > 0x7E ||
            std::string_view("<>()[],;:\"\\").find(ch) != std::string_view::npos)
            return false;
    return true;
}

std::string FormatMailMessage(const TMailLetter& letter,
                              std::chrono::system_clock::time_point date) {
    std::string out;
    const auto header = [&out](std::string_view name, std::string_view value) {
        out += name;
        out += ": ";
        out += value;
        out += kLineEnd;
    };
    header("Date", RfcDate(date));
    header("From", Mailbox("From", letter.From));
    // Reply-To is written only with an address; a name without an address is dropped.
    if (!letter.ReplyTo.Address.empty())
        header("Reply-To", Mailbox("Reply-To", letter.ReplyTo));
    header("To", Mailbox("To", letter.To));
    header("Subject", HeaderText("Subject", letter.Subject));
    if (!letter.Mailer.empty())
        header("X-Mailer", HeaderText("X-Mailer", letter.Mailer));
    header("MIME-Version", "1.0");
    header("Content-Type", std::string("text/plain; charset=\"") + std::string(kCharset) + "\"");
    header("Content-Transfer-Encoding", "quoted-printable");
    out += kLineEnd;
    for (const std::string& line : letter.Lines)
        AppendQuotedPrintable(out, Utf8ToCp1251(line));
    return out;
}

} // namespace orv
