/*
 * Runs SendLetterBySmtp against a local test SMTP server and checks the envelope commands, the
 * encoded headers and the body it receives. It also checks that a server failure or a stop request
 * ends in EOrvError with no message delivered. The fixture fills a distribution order and a
 * transport with a 10 s timeout. Each block makes its own server and puts that server's port into
 * the settings.
 */
#include "installer/app/letters/LetterSmtp.h"

#include "foundation/core/Errors.h"
#include "installer/app/letters/OrderLetter.h"
#include "platform/machine/EmulatedRoot.h"
#include "tests/support/TestRoot.h"
#include "tests/support/TinySmtpServer.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

class LetterSmtp : public ::testing::Test {
protected:
    void SetUp() override {
        EmulatedRoot();
        Form.Kind = TOrderKind::Distribution;
        Form.ProgramId = "ORVAUTO";
        Form.ProgramName = "Auto";
        Form.Settings.ToAddress = "me@example.org";
        // The blanks around the address must not keep the letter from reaching the local server.
        Form.Settings.ServerAddr = " 127.0.0.1 ";
        Form.Settings.SenderEMail = "Ivan Petrov <ivan@example.org>";
        Transport.OrderMailbox = "orders@orv.example";
        Transport.Timeout = std::chrono::milliseconds(10000);
    }

    test::TTestRoot Root;
    TLetterForm Form;
    TLetterTransport Transport;
};

TEST_F(LetterSmtp, TheLetterGoesToTheOrderMailboxFromTheSender) {
    {
        test::TTinySmtpServer server;
        Form.Settings.ServerPort = std::to_string(server.Port);
        SendLetterBySmtp(Form, Transport, [] { return false; });
        const auto& c = server.Commands;
        ASSERT_GE(c.size(), 4u);
        // The envelope sender is the address parsed from SenderEMail. The recipient is the
        // transport's order mailbox, not the user's ToAddress.
        EXPECT_EQ(c[1], "MAIL FROM:<ivan@example.org>");
        EXPECT_EQ(c[2], "RCPT TO:<orders@orv.example>");
        const std::string& m = server.Message;
        // The parsed display name is quoted, and the same text is used for Reply-To.
        EXPECT_NE(m.find("From: \"Ivan Petrov\" <ivan@example.org>\r\n"), std::string::npos) << m;
        EXPECT_NE(m.find("Reply-To: \"Ivan Petrov\" <ivan@example.org>\r\n"), std::string::npos)
            << m;
        // "Заказ обновлений" and "Заказ дистрибутива программы Auto" in code page 1251.
        EXPECT_NE(
            m.find("To: =?Windows-1251?B?x+Dq4Ocg7uHt7uLr5e3o6Q==?= <orders@orv.example>\r\n"),
            std::string::npos)
            << m;
        EXPECT_NE(
            m.find("Subject: =?Windows-1251?B?x+Dq4Ocg5Ojx8vDo4fPy6OLgIO/w7uPw4Ozs+yBBdXRv?=\r\n"),
            std::string::npos)
            << m;
        EXPECT_NE(m.find("X-Mailer: OrvTools\r\n"), std::string::npos) << m;
        EXPECT_NE(m.find("charset=\"Windows-1251\""), std::string::npos) << m;
        EXPECT_NE(m.find("\r\n[RenewOrder]\r\n"), std::string::npos) << m;
        EXPECT_NE(m.find("ProgramID   : ORVAUTO"), std::string::npos) << m;
    }
    {
        // Without a sender the address the maker sends to is the sender.
        test::TTinySmtpServer server;
        Form.Settings.ServerPort = std::to_string(server.Port);
        Form.Settings.SenderEMail = "  ";
        SendLetterBySmtp(Form, Transport, [] { return false; });
        ASSERT_GE(server.Commands.size(), 2u);
        // A blank sender falls back to ToAddress, the same rule ParseSender follows.
        EXPECT_EQ(server.Commands[1], "MAIL FROM:<me@example.org>");
    }
}

TEST_F(LetterSmtp, FailuresAndAStopBecomeTheSendingError) {
    {
        // The server made with "RCPT" makes the send fail. The error text must start with the
        // sending-error prefix, which rfind at position 0 checks.
        test::TTinySmtpServer server("RCPT");
        Form.Settings.ServerPort = std::to_string(server.Port);
        try {
            SendLetterBySmtp(Form, Transport, [] { return false; });
            // Reaching this line means the send did not throw, which is itself a failure.
            ADD_FAILURE() << "sent";
        } catch (const EOrvError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Ошибка при отправке письма-заказа: ", 0), 0u)
                << error.what();
        }
        EXPECT_TRUE(server.Message.empty());
    }
    {
        test::TTinySmtpServer server;
        Form.Settings.ServerPort = std::to_string(server.Port);
        // A stop callback that returns true also throws EOrvError, and nothing reaches the server.
        EXPECT_THROW(SendLetterBySmtp(Form, Transport, [] { return true; }), EOrvError);
        EXPECT_TRUE(server.Message.empty());
    }
}

} // namespace
} // namespace orv
