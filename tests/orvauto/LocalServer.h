#pragma once

#include <arpa/inet.h>
#include <functional>
#include <httplib.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace orv::test {

// An HTTP server on 127.0.0.1 for one test, on a port of its own; the routes
// are set up before it starts.
class TLocalServer {
public:
    explicit TLocalServer(const std::function<void(httplib::Server&)>& routes) {
        routes(Server);
        Port = Server.bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Server.listen_after_bind(); });
    }
    ~TLocalServer() {
        Server.stop();
        Thread.join();
    }
    TLocalServer(const TLocalServer&) = delete;
    TLocalServer& operator=(const TLocalServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port); }
    int Port = 0;

private:
    httplib::Server Server;
    std::thread Thread;
};

// A socket listening on 127.0.0.1 that the test serves by hand: it accepts
// nothing by itself, so a client that connects waits for an answer.
class TLocalListener {
public:
    TLocalListener() {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(Fd, 4);
        socklen_t size = sizeof address;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&address), &size);
        Port = ntohs(address.sin_port);
    }
    ~TLocalListener() {
        if (Answering.joinable())
            Answering.join();
        ::close(Fd);
    }
    TLocalListener(const TLocalListener&) = delete;
    TLocalListener& operator=(const TLocalListener&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(Port); }

    // Answers the next request with these bytes and closes the connection.
    void AnswerOnce(std::string bytes) {
        Answering = std::thread([this, bytes] {
            const int connection = ::accept(Fd, nullptr, nullptr);
            if (connection < 0)
                return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            ::close(connection);
        });
    }

    int Port = 0;

private:
    int Fd = -1;
    std::thread Answering;
};

} // namespace orv::test
