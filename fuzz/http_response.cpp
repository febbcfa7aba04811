// Answers from the network are outside input: a server on the loopback answers each request with
// the fuzzer's bytes, as they are, and the client delivers a well-formed response on the game-loop
// thread, once (a body within the limit, a success only for a 2xx status), that the game's readers of
// downloads (the advert picture, the configuration) then take or refuse.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "engine/net/http_client.h"
#include "engine/render/Image.h"
#include "game/GameConfig.h"

namespace {

constexpr size_t kMaxBody = 64 * 1024;

std::mutex answerMutex;
std::string answer;

// Reads the request up to its blank line, then sends the answer and closes.
void serve(int listener) {
    for (;;) {
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0) continue;
        timeval wait{1, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string request;
        char buf[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(answerMutex);
            reply = answer;
        }
        size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t n = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        shutdown(c, SHUT_WR);
        close(c);
    }
}

int startServer() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) std::abort();
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(s, 16) != 0) std::abort();
    socklen_t length = sizeof at;
    getsockname(s, reinterpret_cast<sockaddr*>(&at), &length);
    std::thread(serve, s).detach();
    return ntohs(at.sin_port);
}

class Target : public eng::Ref {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int port = [] {
        eng::HttpClient::getInstance()->setTimeoutForConnect(1);
        eng::HttpClient::getInstance()->setTimeoutForRead(3);
        return startServer();
    }();
    {
        std::lock_guard<std::mutex> lock(answerMutex);
        answer.assign(reinterpret_cast<const char*>(data), size);
    }
    eng::HttpClient* client = eng::HttpClient::getInstance();
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setUrl("http://127.0.0.1:" + std::to_string(port) + "/picture.jpg");
    request->setMaxResponseSize(kMaxBody);
    bool delivered = false;
    Target* target = new Target();
    request->setResponseCallback(target, [&delivered](eng::HttpClient*, eng::HttpResponse* response) {
        if (delivered) std::abort();
        delivered = true;
        const long code = response->getResponseCode();
        if (response->isSucceed() && (code < 200 || code > 299)) std::abort();
        const std::vector<char>& body = response->getResponseDataRef();
        if (body.size() > kMaxBody) std::abort();
        if (!response->isSucceed() && response->getErrorBuffer().empty()) std::abort();
        if (!response->isSucceed() || body.empty()) return;
        // What the advert and the configuration download do with a body.
        eng::Image::setLimits({256, 256 * 256});
        eng::RefPtr<eng::Image> image(eng::Image::create());
        image->initWithImageData(reinterpret_cast<const unsigned char*>(body.data()), body.size());
        GameConfig::getInstance()->loadFromText(std::string(body.begin(), body.end()), "download");
    });
    target->release();
    client->send(request);
    eng::Scheduler* scheduler = eng::Scheduler::getInstance();
    while (client->getPendingCount() > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        scheduler->runFunctionsFromMainThread();
    }
    if (!delivered) std::abort();
    eng::AutoreleasePool::getInstance()->drain();
    return 0;
}
