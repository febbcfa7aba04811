#pragma once
// A tiny HTTP/1.1 server for tests: listens on 127.0.0.1 only, on a port the system picks, serves
// each connection on its own thread and stops (closing every connection) when destroyed.
//
// Routes: "/ok" 200 "hello"; "/missing" 404; "/binary" 200 with every byte value 0..255 repeated
// (65 536 bytes); "/echo" 200 with "<method>\n<header lines>\n\n<body>"; "/slow" never answers until
// the server stops; "/endless" 200 with a body that never ends; "/gzip-bomb" 200, gzip-encoded, a small
// body that expands to kGzipBombBytes. Anything else is 404.

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gftest {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>".
    std::string url(const std::string& path) const;
    // Requests seen so far ("GET /ok").
    std::vector<std::string> requests();
    // Their header lines, one text per request ("Host: ...\r\nAccept: ...").
    std::vector<std::string> requestHeaders();
    // Answers `route` (the path without its query) with `status` and `body` from now on; a set
    // route wins over the built-in ones.
    void setRoute(const std::string& route, int status, const std::string& body);

    // A port on 127.0.0.1 on which nothing listens (bound and closed again).
    static int closedPort();

    static std::string binaryBody();
    static constexpr size_t kGzipBombBytes = 64u << 20;
    static std::string gzipBomb();

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<int> openFds_;
    std::vector<std::string> requests_;
    std::vector<std::string> requestHeaders_;
    struct Answer {
        int status;
        std::string body;
    };
    std::map<std::string, Answer> routes_;
};

}  // namespace gftest
