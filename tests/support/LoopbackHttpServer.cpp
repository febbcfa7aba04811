/*
 * Answers HTTP requests from tests over real sockets. The constructor binds and listens, then one
 * thread accepts connections and starts a thread for each, which reads a single request, records
 * it, picks an answer and closes the socket. Tests read the records and set routes from their own
 * threads, so one mutex guards the records, the routes, the open descriptors and the connection
 * threads. An atomic stop flag, checked in the waiting loops, lets the destructor end and join the
 * threads.
 */
#include "support/LoopbackHttpServer.h"

#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace gftest {

namespace {

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
// caller owns the returned descriptor, which does not listen yet.
int bindLoopback(int* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // Without MSG_NOSIGNAL, a client that has gone would raise SIGPIPE and end the whole test
        // process; with it, send fails and false is returned.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string response(int code, const char* reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

std::string LoopbackHttpServer::gzipBomb() {
    // Built on the first call and kept. The same 1 MiB of zeros is fed 64 times (64 << 20 >> 20),
    // so the expanded text is never held in memory whole.
    static const std::string bomb = [] {
        z_stream z{};
        // Window bits 15 give a 32 KiB window; adding 16 makes zlib write a gzip wrapper instead
        // of a zlib one.
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        std::string zeros(1 << 20, '\0'), out;
        char buf[1 << 16];
        for (size_t mb = 0; mb < kGzipBombBytes >> 20; ++mb) {
            z.next_in = reinterpret_cast<Bytef*>(zeros.data());
            z.avail_in = static_cast<uInt>(zeros.size());
            const bool last = mb + 1 == kGzipBombBytes >> 20;
            // A full output buffer may mean that more is pending, so deflate runs again until it
            // leaves room. Z_FINISH goes with the last block only, as it ends the stream.
            do {
                z.next_out = reinterpret_cast<Bytef*>(buf);
                z.avail_out = sizeof buf;
                deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                out.append(buf, sizeof buf - z.avail_out);
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        return out;
    }();
    return bomb;
}

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = bindLoopback(&port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen failed");
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    // Joined first, so that no connection can be added once the lists below are walked.
    acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Wakes threads blocked in send, as "/endless" is when its client stops reading. The
        // threads are then joined without the mutex, because serve() takes it to finish.
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
        threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int LoopbackHttpServer::closedPort() {
    int port = 0;
    int fd = bindLoopback(&port);
    ::close(fd);
    return port;
}

std::string LoopbackHttpServer::binaryBody() {
    std::string body(65536, '\0');
    // The values 0 to 255 repeat 256 times in the 65536 bytes.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i & 0xFF);
    return body;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The wait is cut into 50 ms steps so that the stop flag is seen soon even when no client
        // comes.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Listed before its thread starts, so serve() finds the descriptor there to remove.
        // Finished threads stay in connections_ until the destructor joins them.
        openFds_.push_back(fd);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string in;
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    char buffer[8192];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Read the head, then the body that Content-Length announces.
    while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
        // The 4 is the blank line's "\r\n\r\n". With headerEnd 25 and a Content-Length of 5, the
        // request is complete at 34 bytes.
        if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + contentLength) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        in.append(buffer, static_cast<size_t>(n));
        // Searches all the text so far, so an end of head split over two reads is still found.
        if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
            std::string head = in.substr(0, headerEnd);
            std::string lower = head;
            // Header names are case-insensitive. Lowering keeps the length, so the position found
            // also fits the original head; 15 is the length of "content-length:".
            std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
            size_t at = lower.find("content-length:");
            if (at != std::string::npos) contentLength = std::stoul(head.substr(at + 15));
        }
    }
    if (headerEnd != std::string::npos) {
        std::string head = in.substr(0, headerEnd);
        std::string requestLine = head.substr(0, head.find("\r\n"));
        std::string method = requestLine.substr(0, requestLine.find(' '));
        std::string path = requestLine.substr(method.size() + 1);
        path = path.substr(0, path.find(' '));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the answer is sent, so a test that has its answer finds the request
            // here. The query is kept: "/ok?x=1" is recorded as such but routed as "/ok".
            requests_.push_back(method + " " + path);
            requestHeaders_.push_back(head.substr(std::min(head.size(), head.find("\r\n") + 2)));
        }
        std::string route = path.substr(0, path.find('?'));
        std::string out;
        std::optional<Answer> set;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = routes_.find(route);
            // Copied, so the answer can be sent without holding the mutex.
            if (it != routes_.end()) set = it->second;
        }
        if (set) {
            out = response(set->status, set->status < 400 ? "OK" : "Error", set->body);
        } else if (route == "/ok") {
            out = response(200, "OK", "hello");
        } else if (route == "/binary") {
            out = response(200, "OK", binaryBody());
        } else if (route == "/echo") {
            std::string headers = head.substr(head.find("\r\n") + 2);
            out = response(200, "OK",
                           method + "\n" + headers + "\n\n" + in.substr(headerEnd + 4, contentLength));
        } else if (route == "/endless") {
            // A body without an end: zeros until the client goes or the server stops.
            std::string chunk(64 * 1024, '\0');
            if (sendAll(
                    fd,
                    "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n"))
                while (!stopping_ && sendAll(fd, chunk)) {
                }
        } else if (route == "/gzip-bomb") {
            const std::string body = gzipBomb();
            out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nContent-Encoding: gzip\r\nConnection: close\r\n\r\n" + body;
        } else if (route == "/slow") {
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            out = response(404, "Not Found", "no such page");
        }
        if (!out.empty()) sendAll(fd, out);
    }
    // Closing and delisting under one lock keeps the destructor from shutting down a descriptor
    // number that has already been closed and perhaps reused.
    std::lock_guard<std::mutex> lock(mutex_);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
}

std::vector<std::string> LoopbackHttpServer::requestHeaders() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requestHeaders_;
}

void LoopbackHttpServer::setRoute(const std::string& route, int status, const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[route] = Answer{status, body};
}

}  // namespace gftest
