#pragma once
// The HTTP client over libcurl. Requests run on one worker thread (many at once); each answer is
// handed to the scheduler's main-thread queue and its callback runs on the game-loop thread during
// the next frame. The client holds each request (and so its callback's target) until then.
//
// Shutting down (reset) aborts the transfers in flight, waits for the worker, and
// releases every request whose answer was not yet delivered, without calling its callback.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace eng {

class HttpClient {
public:
    static HttpClient* getInstance();
    // Shuts the client down and destroys it (see above); the next getInstance() makes a new one.
    // Game-loop thread. Safe to call when no client exists.
    static void reset();

    // Queues the request (retained until delivered). Game-loop thread.
    void send(HttpRequest* request);

    // Seconds; apply to requests sent afterwards. Defaults: 30 to connect, 60 for the whole transfer.
    // The whole-transfer timeout runs on the engine's clock (eng::Clock) as well as the wall clock,
    // whichever ends first.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }

    // The body limit of requests that set none (HttpRequest::setMaxResponseSize), in bytes after
    // decompression; applies to requests sent afterwards. Default 4 MiB.
    static constexpr size_t kDefaultMaxResponseSize = 4u << 20;
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }

    // Requests sent and not yet delivered.
    size_t getPendingCount() const;

    struct Shared;

private:
    HttpClient();
    ~HttpClient();
    void workerLoop();

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    size_t maxResponseSize_ = kDefaultMaxResponseSize;
};

}  // namespace eng
