/*
 * Checks how the settings' sender text becomes an address, a display name and a reply-to text, and
 * how mailto links escape their parts. Each sender case runs through ParseSender, all three fields
 * are compared, and the sender text is printed when one fails.
 */
#include "installer/app/letters/LetterSender.h"

#include "installer/app/letters/MailtoLink.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// One case: the sender text from the settings, the address used when that text is blank, and the
// expected result.
struct TSenderCase {
    std::string SenderEMail;
    std::string ToAddress;
    TLetterSender Expected;
};

TEST(LetterSender, ParsesTheSenderText) {
    // Angle brackets give the address with its blanks trimmed and the text before them as the
    // name. An unclosed bracket still takes the rest of the text. With two bracketed parts the
    // first wins, while the reply-to keeps the whole trimmed text.
    const TSenderCase cases[] = {
        {"me@example.org", "", {"me@example.org", "", "me@example.org"}},
        {"  me@example.org  ", "", {"me@example.org", "", "me@example.org"}},
        {"Иван Петров <ivan@example.org>",
         "",
         {"ivan@example.org", "Иван Петров", "Иван Петров <ivan@example.org>"}},
        {" Ivan < ivan@example.org > tail",
         "",
         {"ivan@example.org", "Ivan", "Ivan < ivan@example.org > tail"}},
        {"Ivan <ivan@example.org", "", {"ivan@example.org", "Ivan", "Ivan <ivan@example.org"}},
        {"<a@b> <c@d>", "", {"a@b", "", "<a@b> <c@d>"}},
        // An empty sender takes the address the maker sends to.
        {"   ", "Box <box@example.org>", {"box@example.org", "Box", "Box <box@example.org>"}},
        {"", "", {"", "", ""}},
    };
    for (const auto& c : cases) {
        const TLetterSender sender = ParseSender(c.SenderEMail, c.ToAddress);
        EXPECT_EQ(sender.Address, c.Expected.Address) << c.SenderEMail;
        EXPECT_EQ(sender.Name, c.Expected.Name) << c.SenderEMail;
        EXPECT_EQ(sender.ReplyTo, c.Expected.ReplyTo) << c.SenderEMail;
    }
}

TEST(MailtoLink, EscapesControlsBlanksAndTheLinkCharactersOnly) {
    // Only blanks, control characters, the quote, percent, ampersand, equals and question mark
    // become percent escapes. Angle brackets, at, hash, plus, slash and non-ASCII letters pass
    // through unchanged.
    EXPECT_EQ(MailtoEscape("a b\r\n\t\"%&=?<>@#+/Я"), "a%20b%0D%0A%09%22%25%26%3D%3F<>@#+/Я");
    EXPECT_EQ(MailtoEscape(std::string("\x01\x1F ", 3)), "%01%1F%20");
    EXPECT_EQ(MailtoLink("Заказ обновлений <o@x.example>", "Тема 1", "a=b\r\nc&d"),
              "mailto:Заказ%20обновлений%20<o@x.example>?subject=Тема%201&body=a%3Db%0D%0Ac%26d");
}

} // namespace
} // namespace orv
