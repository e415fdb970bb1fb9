/*
 * Runs a one-session SMTP server on a free loopback port for tests of mail sending. The
 * constructor binds and listens, then starts Serve on a thread, which waits up to 20 s for one
 * client and answers each command by its four-letter verb. ReadLine splits input at CRLF and keeps
 * leftover bytes in Buffer. Commands and Message are filled by that thread only.
 */
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv::test {

// A mail server of the test's own: one session, plain SMTP without
// extensions, the commands and the message kept. `refuse` answers that
// command with 550.
class TTinySmtpServer {
public:
    explicit TTinySmtpServer(std::string refuse = {}) : Refuse(std::move(refuse)) {
        Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0, so the system picks a free one, which getsockname then reads back into
        // address.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(Listener, 1) != 0 ||
            ::getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen";
        Port = ntohs(address.sin_port);
        // The thread starts last, after Listener and Port are set.
        Thread = std::thread([this] { Serve(); });
    }
    ~TTinySmtpServer() {
        ::shutdown(Listener, SHUT_RDWR);
        Thread.join();
        ::close(Listener);
    }

    // Written by the server thread without a lock, so their contents are settled only after Serve
    // returns.
    int Port = 0;
    std::vector<std::string> Commands;
    std::string Message;

private:
    // The next line, or nothing when the peer is gone or silent for 20 s.
    std::optional<std::string> ReadLine(int fd) {
        for (;;) {
            if (const auto end = Buffer.find("\r\n"); end != std::string::npos) {
                std::string line = Buffer.substr(0, end);
                Buffer.erase(0, end + 2);
                return line;
            }
            pollfd item{fd, POLLIN, 0};
            char chunk[4096];
            if (::poll(&item, 1, 20000) <= 0)
                return std::nullopt;
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count <= 0)
                return std::nullopt;
            Buffer.append(chunk, static_cast<std::size_t>(count));
        }
    }
    static void Say(int fd, std::string_view text) {
        if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            ADD_FAILURE() << "cannot answer";
    }
    void Serve() {
        pollfd item{Listener, POLLIN, 0};
        if (::poll(&item, 1, 20000) <= 0)
            return;
        const int fd = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        Say(fd, "220 tiny ready\r\n");
        while (const auto line = ReadLine(fd)) {
            Commands.push_back(*line);
            // Only the first four characters are compared, so "MAIL FROM:<a>" counts as "MAIL",
            // and Refuse must be such a four-letter verb.
            const std::string verb = line->substr(0, 4);
            if (!Refuse.empty() && verb == Refuse) {
                Say(fd, "550 Refused by the test\r\n");
            } else if (verb == "EHLO" || verb == "HELO") {
                Say(fd, "250 tiny\r\n");
            } else if (verb == "DATA") {
                Say(fd, "354 go on\r\n");
                // Lines up to a lone "." make up the message, each stored with its CRLF; a lost
                // connection also ends it, and it is still answered with 250.
                while (const auto data = ReadLine(fd)) {
                    if (*data == ".")
                        break;
                    Message += *data + "\r\n";
                }
                Say(fd, "250 kept\r\n");
            } else if (verb == "QUIT") {
                Say(fd, "221 bye\r\n");
                break;
            } else {
                // Every other verb, such as MAIL, RCPT or RSET, is accepted.
                Say(fd, "250 OK\r\n");
            }
        }
        ::close(fd);
    }

    std::string Refuse;
    int Listener = -1;
    std::string Buffer;
    std::thread Thread;
};

} // namespace orv::test
