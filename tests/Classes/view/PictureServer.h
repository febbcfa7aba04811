/*
 * Runs a small HTTP server on its own thread, from construction to destruction. The test thread
 * registers answers, holds or releases the server and reads the request list, while the server
 * thread accepts one connection, answers it and closes it before taking the next. A mutex guards
 * the answers and the request list, and the two flags are atomic. Waits on sockets are short
 * polls, so the server thread notices a stop even when a client stays silent.
 */
#pragma once
// A one-connection-at-a-time HTTP server on 127.0.0.1 for the advert tests: each path answers with
// the status and body it was given (anything else is 404), and every request line is kept.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace viewtest {

class PictureServer {
public:
    struct Answer {
        int status;
        std::string body;
    };

    PictureServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        // The zeroed address leaves the port at 0, so the system picks a free one; getsockname()
        // below reads back which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("bind failed");
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, once the socket is listening and the port is known. Clients may connect as
        // soon as the constructor returns.
        thread_ = std::thread([this] { loop(); });
    }
    // Joins before closing the listening socket, so the loop never polls a descriptor that is
    // already closed.
    ~PictureServer() {
        stopping_ = true;
        thread_.join();
        ::close(fd_);
    }
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    // Replaces an earlier answer for the same path. The path must match the requested one exactly,
    // including any query.
    void serve(const std::string& path, int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = {status, body};
    }
    // While held, connections wait unanswered: a frame can be drawn before the answer however fast
    // or slow the machine is.
    void hold(bool held) { held_ = held; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Request lines so far ("GET /a.png").
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void loop() {
        while (!stopping_) {
            // Checked only between connections: one already accepted is still answered, and later
            // ones wait in the listen queue.
            if (held_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }
    void answer(int client) {
        std::string in;
        char buffer[4096];
        // A header may come in several pieces, so reading goes on until the blank line. Until then
        // a slow client keeps the others waiting.
        while (!stopping_ && in.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            in.append(buffer, static_cast<size_t>(n));
        }
        // Stopped before a whole header came, or no "METHOD PATH ..." line: nothing to answer.
        if (in.find("\r\n\r\n") == std::string::npos) return;
        const std::string line = in.substr(0, in.find("\r\n"));
        const size_t space = line.find(' ');
        // No space means no path, and a space at the start means an empty method.
        if (space == std::string::npos || space == 0) return;
        const std::string method = line.substr(0, space);
        std::string path = line.substr(space + 1);
        // Cuts off the version: "GET /a.png HTTP/1.1" gives "/a.png". Without a second space the
        // rest of the line is kept whole.
        path = path.substr(0, path.find(' '));
        Answer a{404, "no such page"};
        {
            // The answer is copied under the lock and sent after its release, so a slow client
            // cannot block serve() or requests().
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(method + " " + path);
            auto it = answers_.find(path);
            if (it != answers_.end()) a = it->second;
        }
        std::string out = "HTTP/1.1 " + std::to_string(a.status) +
                          " X\r\nContent-Length: " + std::to_string(a.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + a.body;
        size_t sent = 0;
        // send() may take only part of the data, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL turns a client that has left into an error return instead of a signal that
        // would end the process.
        while (sent < out.size()) {
            ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> held_{false};
    // Assigned in the constructor body, when the members declared below it already exist for
    // loop() to use.
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
};

}  // namespace viewtest
