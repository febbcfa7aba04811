// The advert tests' picture server must survive any client, including one that is still connected
// and silent when the server stops.
#include "tests/Classes/view/PictureServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Talks to the picture server over plain sockets, so that it can send what a proper HTTP client
// would not: nothing, half a header or a malformed line. One test leaves such a client connected
// while the server is destroyed; the other checks that bad lines get no reply and good ones are
// still served.
int connectTo(const viewtest::PictureServer& server) {
    const std::string url = server.url("");
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

// Reads until the server closes the connection, so an empty result means that it closed without
// answering.
std::string exchange(const viewtest::PictureServer& server, const std::string& request) {
    const int fd = connectTo(server);
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[1024];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return reply;
}

}  // namespace

TEST(PictureServer, StopsWhileAClientIsConnectedAndSilent) {
    // None of these contains the blank line that ends a header, so the server is still reading
    // when it is stopped.
    for (const char* sent : {"", "GE", "GET /a.png"}) {
        // Declared outside the inner block, so the client is still connected while the server's
        // destructor runs there.
        int fd = -1;
        {
            viewtest::PictureServer server;
            fd = connectTo(server);
            if (*sent) ::send(fd, sent, std::strlen(sent), MSG_NOSIGNAL);
            // Long enough for the server to take the connection and wait for the rest of the header.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::close(fd);
    }
}

TEST(PictureServer, ClosesOnAMalformedRequestLineAndKeepsServing) {
    viewtest::PictureServer server;
    server.serve("/a.png", 200, "PNG");
    EXPECT_EQ(exchange(server, "NONSENSE\r\n\r\n"), "");
    EXPECT_EQ(exchange(server, " /a.png HTTP/1.1\r\n\r\n"), "");
    const std::string reply = exchange(server, "GET /a.png HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 200") << reply;
    EXPECT_EQ(reply.substr(reply.size() - 3), "PNG");
    // Malformed lines are dropped before they are recorded, so only the proper request is listed.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /a.png"});
}
