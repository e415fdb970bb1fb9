/*
 * Tests the mail helpers. ParseMailAddress splits a sender text into a name and an address, and
 * IsValidMailAddress decides which addresses may go into the mail commands. FormatMailMessage
 * writes a whole letter in Windows-1251: non-ASCII header texts become base64 encoded words and
 * the body becomes quoted-printable. Every line ends in CRLF and stays within 76 characters. An
 * unset Reply-To or X-Mailer is left out, and a fixed time makes the Date header stable.
 */
#include "platform/net/MailMessage.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// 13 December 2026, 19:53:43 UTC, a Sunday.
const auto kDate = std::chrono::system_clock::from_time_t(1797191623);

TEST(MailMessageTest, ParsesSenderTexts) {
    struct TCase {
        std::string_view Text;
        std::string_view Name;
        std::string_view Address;
    };
    // Spaces around each part are trimmed, a missing closing bracket still yields the address,
    // text after the bracket is dropped, and only the first bracketed address counts.
    for (const TCase& item : {
             TCase{"ivan@example.test", "", "ivan@example.test"},
             TCase{"  ivan@example.test ", "", "ivan@example.test"},
             TCase{"Иван Петров <ivan@example.test>", "Иван Петров", "ivan@example.test"},
             TCase{" Иван  < ivan@example.test > tail", "Иван", "ivan@example.test"},
             TCase{"Иван <ivan@example.test", "Иван", "ivan@example.test"},
             TCase{"<ivan@example.test>", "", "ivan@example.test"},
             TCase{"a <b@c> <d@e>", "a", "b@c"},
             TCase{"", "", ""},
         }) {
        const TMailAddress parsed = ParseMailAddress(item.Text);
        EXPECT_EQ(parsed.Name, item.Name) << item.Text;
        EXPECT_EQ(parsed.Address, item.Address) << item.Text;
    }
}

TEST(MailMessageTest, AcceptsOnlyAddressesTheCommandsCanCarry) {
    for (const std::string_view good : {"ivan@example.test", "a.b+c@d-e.f", "x@y"})
        EXPECT_TRUE(IsValidMailAddress(good)) << good;
    // An address with a line break would end the command line that carries it and begin another
    // command, so the CRLF case must be refused.
    for (const std::string_view bad :
         {"", "ivan", "@example.test", "ivan@", "a@b@c", "iv an@example.test",
          "ivan@example.test>\r\nRCPT TO:<x@y.test", "ivan@example.test\n", "<ivan@example.test>",
          "иван@example.test", "a,b@c", "a@b;c", "\"a\"@b"})
        EXPECT_FALSE(IsValidMailAddress(bad)) << bad;
}

TEST(MailMessageTest, WritesWholeLetterInWindows1251) {
    TMailLetter letter;
    letter.From = {"Иван", "ivan@example.test"};
    letter.ReplyTo = letter.From;
    letter.To = {"Заказ обновлений", "orders@example.test"};
    letter.Mailer = "OrvTools";
    letter.Subject = "Заказ";
    // The lines exercise the body encoding: a trailing space or tab is encoded, a tab inside the
    // line is kept, and = itself becomes =3D.
    letter.Lines = {"[RenewOrder]", "  OrderType   : Тест", "trailing ", "", "a=b\tc\t"};
    // The headers come in a fixed order, then the MIME headers and a blank line before the body.
    EXPECT_EQ(FormatMailMessage(letter, kDate),
              "Date: Sun, 13 Dec 2026 19:53:43 +0000\r\n"
              "From: =?Windows-1251?B?yOLg7Q==?= <ivan@example.test>\r\n"
              "Reply-To: =?Windows-1251?B?yOLg7Q==?= <ivan@example.test>\r\n"
              "To: =?Windows-1251?B?x+Dq4Ocg7uHt7uLr5e3o6Q==?= <orders@example.test>\r\n"
              "Subject: =?Windows-1251?B?x+Dq4Oc=?=\r\n"
              "X-Mailer: OrvTools\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=\"Windows-1251\"\r\n"
              "Content-Transfer-Encoding: quoted-printable\r\n"
              "\r\n"
              "[RenewOrder]\r\n"
              "  OrderType   : =D2=E5=F1=F2\r\n"
              "trailing=20\r\n"
              "\r\n"
              "a=3Db\tc=09\r\n");
}

TEST(MailMessageTest, PlainHeadersStayReadableAndSafe) {
    TMailLetter letter;
    // An ASCII name is sent as a quoted string, with its quotes and backslashes escaped by a
    // backslash.
    letter.From = {"Ivan \"the\" Dev\\", "ivan@example.test"};
    letter.To = {"", "orders@example.test"};
    letter.Subject = "Line\r\nBcc: x@y";
    const std::string message = FormatMailMessage(letter, kDate);
    EXPECT_NE(message.find("\r\nFrom: \"Ivan \\\"the\\\" Dev\\\\\" <ivan@example.test>\r\n"),
              std::string::npos);
    // An empty name leaves the bare address with no brackets.
    EXPECT_NE(message.find("\r\nTo: orders@example.test\r\n"), std::string::npos);
    // A line break in a text never starts a header of its own.
    EXPECT_NE(message.find("\r\nSubject: =?Windows-1251?B?TGluZQ0KQmNjOiB4QHk=?=\r\n"),
              std::string::npos);
    EXPECT_EQ(message.find("Reply-To"), std::string::npos);
    EXPECT_EQ(message.find("X-Mailer"), std::string::npos);
}

TEST(MailMessageTest, FoldsLongTextsWithinLineLimits) {
    TMailLetter letter;
    letter.From = {"", "ivan@example.test"};
    letter.To = {"", "orders.of.updates.for.every.program@example.test"};
    // Fifty Cyrillic letters make a subject too long for one encoded word, so it is folded into
    // two, the second on a line starting with a space.
    for (int i = 0; i < 50; ++i)
        letter.Subject += "Ж";
    letter.To.Name = letter.Subject;
    letter.Lines = {std::string(100, 'a')};
    letter.Lines.emplace_back();
    for (int i = 0; i < 30; ++i)
        letter.Lines.back() += "Я";
    const std::string message = FormatMailMessage(letter, kDate);
    EXPECT_NE(message.find("\r\nSubject: =?Windows-1251?B?"
                           "xsbGxsbGxsbGxsbGxsbGxsbGxsbGxsbGxsbGxsbGxsbGxsbG?=\r\n"
                           " =?Windows-1251?B?xsbGxsbGxsbGxsbGxsY=?=\r\n"),
              std::string::npos);
    std::string ya;
    for (int i = 0; i < 25; ++i)
        ya += "=DF";
    // Body lines are cut at 75 characters plus a soft-break =: 100 a's become 75 and 25, and 30
    // letters of three encoded characters each become 25 (75 characters) and 5.
    EXPECT_NE(message.find("\r\n\r\n" + std::string(75, 'a') + "=\r\n" + std::string(25, 'a') +
                           "\r\n" + ya + "=\r\n=DF=DF=DF=DF=DF\r\n"),
              std::string::npos);
    std::size_t start = 0;
    // Walks every CRLF-ended line, headers included, and checks that none is longer than 76
    // characters.
    for (std::size_t end; (end = message.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 76u) << message.substr(start, end - start);
}

} // namespace
} // namespace orv
