#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLines.h"
#include "platform/net/MailMessage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        return static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7F;
    });
}

} // namespace

// The sender and the recipient are typed by the user, the subject and the
// body come from the dialogs' fields. The input is a sender line, a
// recipient's display name, a subject and the body lines: whatever they hold,
// the message has exactly the headers it writes, each on lines of printable
// ASCII, and a quoted-printable body of short printable lines (tabs allowed).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    orv::TMailLetter letter;
    letter.From = orv::ParseMailAddress(orv::fuzz::TakeLine(input));
    letter.ReplyTo = letter.From;
    letter.To = {std::string(orv::fuzz::TakeLine(input)), "orders@example.test"};
    letter.Mailer = "OrvTools";
    letter.Subject = orv::fuzz::TakeLine(input);
    while (!input.empty())
        letter.Lines.emplace_back(orv::fuzz::TakeLine(input));

    const std::string_view address = letter.From.Address;
    // Bytes compare unsigned: the first of a Cyrillic letter is no blank.
    orv::fuzz::Require(address.empty() || (static_cast<unsigned char>(address.front()) > ' ' &&
                                           static_cast<unsigned char>(address.back()) > ' '),
                       "the address is trimmed");
    if (!orv::IsValidMailAddress(address))
        return 0;
    orv::fuzz::Require(IsPrintableAscii(address) && address.find('<') == std::string_view::npos &&
                           address.find('>') == std::string_view::npos,
                       "a valid address cannot leave its brackets");

    const std::string message =
        orv::FormatMailMessage(letter, std::chrono::system_clock::from_time_t(0));
    constexpr std::array<std::string_view, 10> kHeaders = {"Date: ",
                                                           "From: ",
                                                           "Reply-To: ",
                                                           "To: ",
                                                           "Subject: ",
                                                           "X-Mailer: ",
                                                           "MIME-Version: ",
                                                           "Content-Type: ",
                                                           "Content-Transfer-Encoding: ",
                                                           ""};
    std::size_t header = 0;
    bool body = false;
    std::size_t start = 0;
    for (std::size_t end; (end = message.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        const std::string_view line(message.data() + start, end - start);
        if (body) {
            // Quoted-printable keeps a tab as it is, except at the end of a line.
            std::string withoutTabs(line);
            std::replace(withoutTabs.begin(), withoutTabs.end(), '\t', ' ');
            orv::fuzz::Require(
                IsPrintableAscii(withoutTabs) &&
                    (line.empty() || (line.back() != ' ' && line.back() != '\t')),
                "body lines are printable ASCII and tabs, without a blank at the end");
            orv::fuzz::Require(line.size() <= 76, "body lines stay within 76 characters");
            continue;
        }
        orv::fuzz::Require(IsPrintableAscii(line), "header lines are printable ASCII");
        if (!line.empty() && line.front() == ' ')
            continue; // a folded header goes on
        orv::fuzz::Require(header < kHeaders.size() && line.starts_with(kHeaders[header]),
                           "the headers are the ones written, in order");
        body = line.empty();
        ++header;
    }
    orv::fuzz::Require(body && start == message.size(), "the message ends with its last line");
    return 0;
}
