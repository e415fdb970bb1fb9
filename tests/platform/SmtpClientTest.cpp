/*
 * Runs SmtpSend against local SMTP listeners that are started once for the suite, then checks what
 * the server recorded. SetUpTestSuite launches the server script in a scratch work directory and
 * reads the name=port pairs from its first line into Ports. Request and Authenticated build
 * requests that reach a listener by name. The server leaves each delivered letter under Work/mail
 * and each login attempt under Work/auth. Received, AuthRecord and ExpectDelivered read these
 * files back, so a test learns what arrived without following the SMTP session. SendFailure turns
 * an expected failure into a returned error.
 */
#include "platform/net/SmtpClient.h"

#include "tests/support/ScratchEnvironment.h"
#include "tests/support/TestChild.h"

#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUser = "mailer";
constexpr std::string_view kPassword = "s3cret word";

// One set of local servers (tests/platform/fixtures/SmtpTestServer.py over
// Debian's aiosmtpd) for the whole suite: starting Python and making the
// certificates takes a while on a loaded machine.
class SmtpClientTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Environment = std::make_unique<test::TScratchEnvironment>();
        Work = Environment->Path() / "smtp";
        fs::create_directories(Work);
        Server = std::make_unique<test::TTestChild>(
            std::vector<std::string>{ORV_SMTP_TEST_SERVER, Work.string()}, -1, -1,
            "/usr/bin/python3");
        // The line must start with the word ports. Otherwise Ports stays empty, and SetUp fails
        // every test with one clear message instead of each test failing on a missing port.
        std::istringstream line(Server->ReadLine(120000));
        std::string word;
        line >> word;
        if (word != "ports")
            return;
        // Words without '=' are skipped. Each name=port pair fills Ports, and std::stoi throws on
        // a port that is not a number.
        while (line >> word)
            if (const auto equals = word.find('='); equals != std::string::npos)
                Ports[word.substr(0, equals)] = std::stoi(word.substr(equals + 1));
    }
    // Drops the server child before the scratch environment that holds its work directory.
    static void TearDownTestSuite() {
        Server.reset();
        Ports.clear();
        Environment.reset();
    }
    void SetUp() override { ASSERT_FALSE(Ports.empty()) << "the local SMTP servers did not start"; }

    // Ports.at throws std::out_of_range for a listener name the server did not announce.
    static TSmtpRequest Request(std::string_view listener) {
        TSmtpRequest request;
        request.Host = "127.0.0.1";
        request.Port = Ports.at(std::string(listener));
        return request;
    }
    // Adds the suite credentials and names ca.pem in the work directory as the trusted certificate
    // file for the TLS listeners.
    static TSmtpRequest Authenticated(std::string_view listener) {
        TSmtpRequest request = Request(listener);
        request.UserName = kUser;
        request.Password = kPassword;
        request.TrustedCertificateFile = (Work / "ca.pem").string();
        return request;
    }
    // The lines cover what SMTP and quoted-printable must carry intact: lines that start with a
    // dot, a lone dot, an empty line, trailing blanks, and a 91-character line of '=' ending in
    // Cyrillic. The last line has characters outside code page 1251, which ExpectDelivered expects
    // as '?'.
    static TMailLetter Letter(std::string recipient) {
        TMailLetter letter;
        letter.From = ParseMailAddress("Иван Петров <ivan@example.test>");
        letter.ReplyTo = letter.From;
        letter.To = {"Заказ обновлений", std::move(recipient)};
        letter.Mailer = "OrvTools";
        letter.Subject = "Заказ обновления программы Растаможка «Авто»";
        letter.Lines = {
            "{**************************************************************}",
            "[RenewOrder]",
            "  OrderType   : RenewOrder",
            "  ProgramName : Растаможка автомобилей, ёлка и Ё",
            ".a line that starts with a dot",
            ".",
            "",
            "blanks at the end   ",
            std::string(90, '=') + "Ж",
            "中 has no place in code page 1251: ☺",
        };
        return letter;
    }

    // The letter as the server decoded it: header values by name, then the
    // body lines; empty when nothing arrived.
    struct TReceived {
        std::map<std::string, std::string> Headers;
        std::vector<std::string> Lines;
    };
    // Header lines are read as name, tab, value up to the first empty line, and lines without a
    // tab are skipped. Body lines keep their order with a trailing CR removed. Returns nullopt
    // when the server wrote no file for this recipient.
    static std::optional<TReceived> Received(std::string_view recipient) {
        std::ifstream in(Work / "mail" / (std::string(recipient) + ".txt"), std::ios::binary);
        if (!in)
            return std::nullopt;
        TReceived received;
        std::string line;
        while (std::getline(in, line) && !line.empty())
            if (const auto tab = line.find('\t'); tab != std::string::npos)
                received.Headers[line.substr(0, tab)] = line.substr(tab + 1);
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            received.Lines.push_back(line);
        }
        return received;
    }
    // Returns the first line of the server's record for this login, for example starttls, tab,
    // right. An empty string means there is no file, so no login reached the server.
    static std::string AuthRecord(std::string_view login) {
        std::ifstream in(Work / "auth" / (std::string(login) + ".txt"), std::ios::binary);
        std::string record;
        std::getline(in, record);
        return record;
    }

    // headers.at throws when the server recorded no such header, which fails the test. Date
    // changes from run to run, so only its presence is checked.
    static void ExpectDelivered(std::string_view recipient, std::string_view listener) {
        const auto received = Received(recipient);
        ASSERT_TRUE(received) << "no letter for " << recipient;
        const auto& headers = received->Headers;
        EXPECT_EQ(headers.at("Listener"), listener);
        EXPECT_EQ(headers.at("MailFrom"), "ivan@example.test");
        EXPECT_EQ(headers.at("RcptTo"), recipient);
        EXPECT_EQ(headers.at("From"), "Иван Петров <ivan@example.test>");
        EXPECT_EQ(headers.at("Reply-To"), "Иван Петров <ivan@example.test>");
        EXPECT_EQ(headers.at("To"), "Заказ обновлений <" + std::string(recipient) + ">");
        EXPECT_EQ(headers.at("Subject"), "Заказ обновления программы Растаможка «Авто»");
        EXPECT_EQ(headers.at("X-Mailer"), "OrvTools");
        EXPECT_EQ(headers.at("MIME-Version"), "1.0");
        EXPECT_EQ(headers.at("ContentType"), "text/plain");
        EXPECT_EQ(headers.at("Charset"), "windows-1251");
        EXPECT_EQ(headers.at("Content-Transfer-Encoding"), "quoted-printable");
        EXPECT_TRUE(headers.contains("Date"));
        std::vector<std::string> expected = Letter(std::string(recipient)).Lines;
        // 中 and ☺ have no place in code page 1251, so each arrives as a single '?'.
        expected.back() = "? has no place in code page 1251: ?";
        EXPECT_EQ(received->Lines, expected);
    }

    static std::unique_ptr<test::TScratchEnvironment> Environment;
    static fs::path Work;
    static std::unique_ptr<test::TTestChild> Server;
    static std::map<std::string, int> Ports;
};

std::unique_ptr<test::TScratchEnvironment> SmtpClientTest::Environment;
fs::path SmtpClientTest::Work;
std::unique_ptr<test::TTestChild> SmtpClientTest::Server;
std::map<std::string, int> SmtpClientTest::Ports;

// Runs the send and returns its error, failing the test when it succeeds.
ESmtpError SendFailure(const TSmtpRequest& request, const TMailLetter& letter) {
    try {
        SmtpSend(request, letter);
    } catch (const ESmtpStopped&) {
        throw;
    } catch (const ESmtpError& error) {
        return error;
    }
    ADD_FAILURE() << "the letter was sent";
    return ESmtpError(0, "");
}

TEST_F(SmtpClientTest, SendsPlainLetterWithoutCredentials) {
    SmtpSend(Request("plain"), Letter("plain@example.test"));
    ExpectDelivered("plain@example.test", "plain");
}

TEST_F(SmtpClientTest, TurnsToTlsByStartTlsAndAuthenticates) {
    SmtpSend(Authenticated("starttls"), Letter("starttls@example.test"));
    ExpectDelivered("starttls@example.test", "starttls");
    EXPECT_EQ(AuthRecord(kUser), "starttls\tright");
}

TEST_F(SmtpClientTest, UsesStartTlsWithoutCredentialsWheneverOffered) {
    // The server refuses MAIL before STARTTLS, so delivery proves the turn.
    TSmtpRequest request = Request("starttls");
    request.TrustedCertificateFile = (Work / "ca.pem").string();
    SmtpSend(request, Letter("starttls-anonymous@example.test"));
    ExpectDelivered("starttls-anonymous@example.test", "starttls");
}

TEST_F(SmtpClientTest, SpeaksTlsFromTheFirstByteWithTrustedCertificate) {
    // A wrong login on the implicit-TLS listener must come back as CURLE_LOGIN_DENIED and be
    // recorded as wrong. The same request with the right user then delivers.
    TSmtpRequest request = Authenticated("tls");
    request.ImplicitTls = true;
    request.UserName = "tls-user";
    const ESmtpError refused = SendFailure(request, Letter("tls-refused@example.test"));
    EXPECT_EQ(refused.Code, CURLE_LOGIN_DENIED) << refused.what();
    EXPECT_EQ(AuthRecord("tls-user"), "tls\twrong");

    request.UserName = kUser;
    SmtpSend(request, Letter("tls@example.test"));
    ExpectDelivered("tls@example.test", "tls");
}

TEST_F(SmtpClientTest, EndsTlsWithCloseNotification) {
    TSmtpRequest request = Request("closenotify");
    request.ImplicitTls = true;
    request.TrustedCertificateFile = (Work / "ca.pem").string();
    SmtpSend(request, Letter("closenotify@example.test"));
    // The server writes its finding once the connection has ended.
    const fs::path finding = Work / "closenotify" / "closenotify@example.test.txt";
    // Polls every 20 ms for up to 60 s. If the file never appears, the read yields an empty string
    // and the check fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(finding) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(finding);
    std::string outcome;
    std::getline(in, outcome);
    EXPECT_EQ(outcome, "received");
}

TEST_F(SmtpClientTest, RefusesCertificatesThatDoNotVerify) {
    struct TCase {
        std::string_view Listener;
        bool ImplicitTls;
        bool Trusted;
        std::string_view Recipient;
    };
    // Two listeners fail verification even with ca.pem trusted. Two others, which deliver in other
    // tests with ca.pem, must fail without it. Each error must start with SecureChannel: and no
    // letter may arrive.
    for (const TCase& item : {
             TCase{"otherhost", true, true, "otherhost@example.test"},
             TCase{"untrusted", true, true, "untrusted@example.test"},
             TCase{"tls", true, false, "tls-untrusted@example.test"},
             TCase{"starttls", false, false, "starttls-untrusted@example.test"},
         }) {
        TSmtpRequest request = Request(item.Listener);
        request.ImplicitTls = item.ImplicitTls;
        if (item.Trusted)
            request.TrustedCertificateFile = (Work / "ca.pem").string();
        const ESmtpError error = SendFailure(request, Letter(std::string(item.Recipient)));
        EXPECT_TRUE(std::string_view(error.what()).starts_with("SecureChannel: "))
            << item.Listener << ": " << error.what();
        EXPECT_FALSE(Received(item.Recipient)) << item.Listener;
    }
}

TEST_F(SmtpClientTest, NamesUnreadableTrustedCertificateFile) {
    TSmtpRequest request = Request("tls");
    request.ImplicitTls = true;
    // This file does not exist, and the error must carry its name as well as the SecureChannel
    // prefix.
    request.TrustedCertificateFile = (Work / "missing.pem").string();
    const ESmtpError error = SendFailure(request, Letter("tls-missing@example.test"));
    EXPECT_TRUE(std::string_view(error.what()).starts_with("SecureChannel: ")) << error.what();
    EXPECT_NE(std::string_view(error.what()).find("missing.pem"), std::string_view::npos)
        << error.what();
}

TEST_F(SmtpClientTest, NeverSendsCredentialsInTheClear) {
    // Credentials on a listener without TLS must stop the send with CURLE_USE_SSL_FAILED. The
    // empty AuthRecord shows that the server saw no login at all.
    TSmtpRequest request = Authenticated("plain");
    request.UserName = "cleartext-user";
    const ESmtpError error = SendFailure(request, Letter("cleartext@example.test"));
    EXPECT_EQ(error.Code, CURLE_USE_SSL_FAILED);
    EXPECT_NE(std::string_view(error.what()).find("включите безопасное соединение"),
              std::string_view::npos)
        << error.what();
    EXPECT_EQ(AuthRecord("cleartext-user"), "");
    EXPECT_FALSE(Received("cleartext@example.test"));
}

TEST_F(SmtpClientTest, TimesOutOnSilentServer) {
    TSmtpRequest request = Request("silent");
    // A 1.5 s time-out against a listener that never answers must end as CURLE_OPERATION_TIMEDOUT,
    // with its fixed message.
    request.Timeout = std::chrono::milliseconds(1500);
    const ESmtpError error = SendFailure(request, Letter("silent@example.test"));
    EXPECT_EQ(error.Code, CURLE_OPERATION_TIMEDOUT);
    EXPECT_STREQ(error.what(), "Превышено время ожидания ответа сервера");
}

TEST_F(SmtpClientTest, StopEndsTransferAtOnce) {
    // The full time-out stays: a stop that did not end the transfer would
    // end in a time-out error instead.
    TSmtpRequest request = Request("stall");
    // Stop turns true once a file named stalled exists in the work directory. The send must end
    // with ESmtpStopped and deliver nothing.
    request.Stop = [] { return fs::exists(Work / "stalled"); };
    EXPECT_THROW(SmtpSend(request, Letter("stall@example.test")), ESmtpStopped);
    EXPECT_FALSE(Received("stall@example.test"));

    // A stop asked before the start sends nothing, however fast the server.
    request = Request("plain");
    request.Stop = [] { return true; };
    // Any other exception from SmtpSend leaves this block and fails the test.
    try {
        SmtpSend(request, Letter("stopped@example.test"));
        ADD_FAILURE() << "the letter was sent";
    } catch (const ESmtpStopped& error) {
        EXPECT_STREQ(error.what(), "Отправка прервана");
    }
    EXPECT_FALSE(Received("stopped@example.test"));
}

TEST_F(SmtpClientTest, RefusesBadAddressesBeforeConnecting) {
    // The CR LF and angle brackets would add a second RCPT TO line if they were passed through.
    // The address must be refused with code 0, and the injected recipient must receive nothing.
    TMailLetter letter = Letter("x@example.test>\r\nRCPT TO:<injected@example.test");
    const ESmtpError recipient = SendFailure(Request("plain"), letter);
    EXPECT_EQ(recipient.Code, 0);
    EXPECT_NE(std::string_view(recipient.what()).find("Неверный адрес электронной почты"),
              std::string_view::npos);

    letter = Letter("bad-sender@example.test");
    // An empty address in angle brackets makes the sender invalid.
    letter.From = ParseMailAddress("Иван <>");
    EXPECT_EQ(SendFailure(Request("plain"), letter).Code, 0);

    TSmtpRequest request = Request("plain");
    // A host with a space and a slash is refused, with the text quoted in the message.
    request.Host = "bad host/path";
    const ESmtpError host = SendFailure(request, Letter("bad-host@example.test"));
    EXPECT_STREQ(host.what(), "Неверный адрес почтового сервера: \"bad host/path\"");
    EXPECT_FALSE(Received("injected@example.test"));
    EXPECT_FALSE(Received("bad-sender@example.test"));
    EXPECT_FALSE(Received("bad-host@example.test"));
}

TEST(SmtpPortTest, ReadsDecimalPortElse25) {
    // Only a decimal number from 1 to 65535 is taken, and surrounding blanks are allowed. Empty
    // text, signs, hex, inner blanks, 0 and 65536 all fall back to 25.
    for (const auto& [text, port] : std::vector<std::pair<std::string_view, int>>{{"465", 465},
                                                                                  {" 587 ", 587},
                                                                                  {"25", 25},
                                                                                  {"abc", 25},
                                                                                  {"", 25},
                                                                                  {"0", 25},
                                                                                  {"-5", 25},
                                                                                  {"65536", 25},
                                                                                  {"65535", 65535},
                                                                                  {"46 5", 25},
                                                                                  {"0x1D", 25}})
        EXPECT_EQ(SmtpPort(text), port) << text;
}

} // namespace
} // namespace orv
