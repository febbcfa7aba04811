#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <deque>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace eng {

// What the game-loop thread and the worker share. Everything below `mutex` is guarded by it.
struct HttpClient::Shared {
    struct Job {
        HttpRequest* request;  // retained by send(), released on delivery or shutdown
        long connectTimeout;
        long readTimeout;
        size_t maxBody;
        // On the engine's clock, so that tests that drive time also drive timeouts.
        int64_t deadlineMicros;
    };

    std::mutex mutex;
    std::deque<Job> incoming;
    // Requests sent and not yet delivered (or dropped at shutdown).
    std::vector<HttpRequest*> pending;
    bool stopping = false;
    CURLM* multi = nullptr;
    // Cleared at shutdown: queued deliveries then only release.
    std::atomic<HttpClient*> client{nullptr};
};

namespace {

HttpClient* sharedClient = nullptr;

struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse* response = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    int64_t deadlineMicros = 0;
    long readTimeout = 0;
    size_t maxBody = 0;
    bool bodyTooLarge = false;
};

// Header lines are kept up to this much in all.
constexpr size_t kMaxHeaderBytes = 256 * 1024;

size_t appendHeader(char* data, size_t size, size_t count, void* out) {
    auto* bytes = static_cast<std::vector<char>*>(out);
    size_t n = size * count;
    if (bytes->size() + n > kMaxHeaderBytes) return 0;
    bytes->insert(bytes->end(), data, data + n);
    return n;
}

// The body as curl hands it over: already decompressed, so the limit counts what is kept.
size_t appendBody(char* data, size_t size, size_t count, void* out) {
    auto* t = static_cast<Transfer*>(out);
    std::vector<char>& bytes = t->response->data();
    size_t n = size * count;
    if (n > t->maxBody - bytes.size()) {
        t->bodyTooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    bytes.insert(bytes.end(), data, data + n);
    return n;
}

Transfer* startTransfer(CURLM* multi, const HttpClient::Shared::Job& job) {
    HttpRequest* request = job.request;
    auto* t = new Transfer();
    t->response = new HttpResponse(request);
    t->deadlineMicros = job.deadlineMicros;
    t->readTimeout = job.readTimeout;
    t->maxBody = job.maxBody;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->getUrl().c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
    curl_easy_setopt(e, CURLOPT_TIMEOUT, job.readTimeout);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t->response->header());
    for (const std::string& line : request->getHeaders()) {
        std::string h = line.find(':') == std::string::npos ? "Content-Type: " + line : line;
        t->headers = curl_slist_append(t->headers, h.c_str());
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request->getRequestType() == HttpRequest::Type::POST) {
        const std::vector<char>& body = request->getRequestData();
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
    }
    curl_multi_add_handle(multi, e);
    return t;
}

void freeTransfer(CURLM* multi, Transfer* t) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    delete t;
}

// One answer on its way to the game-loop thread. It runs there once; if the queue drops it
// unrun (the director was reset), its destructor still hands the request and the response back,
// without a callback. Either way that happens on the game-loop thread, which owns the counts.
class Delivery {
public:
    Delivery(std::shared_ptr<HttpClient::Shared> shared, HttpResponse* response)
        : shared_(std::move(shared)), response_(response) {}
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
    ~Delivery() { finish(false); }

    void run() { finish(true); }

private:
    void finish(bool callBack) {
        HttpResponse* response = response_;
        if (!response) return;
        response_ = nullptr;
        HttpRequest* request = response->getHttpRequest();
        // A request is no longer pending once the client shut down and released it.
        bool wasPending = false;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            auto& p = shared_->pending;
            auto it = std::find(p.begin(), p.end(), request);
            if (it != p.end()) {
                p.erase(it);
                wasPending = true;
            }
        }
        if (wasPending) {
            response->holdRequest();
            HttpClient* client = shared_->client.load();
            if (callBack && client) {
                HttpResponseCallback callback = request->getCallback();
                if (callback) callback(client, response);
            }
            request->clearResponseCallback();
            request->release();
        }
        response->release();
    }

    std::shared_ptr<HttpClient::Shared> shared_;
    HttpResponse* response_;
};

void deliver(const std::shared_ptr<HttpClient::Shared>& shared, HttpResponse* response) {
    // Moved all the way into the queue: no copy stays behind on this thread, so the last owner,
    // and with it the destructor, is on the game-loop thread.
    auto delivery = std::make_shared<Delivery>(shared, response);
    Scheduler::getInstance()->performFunctionInMainThread([d = std::move(delivery)] { d->run(); });
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!sharedClient) sharedClient = new HttpClient();
    return sharedClient;
}

void HttpClient::reset() {
    delete sharedClient;
    sharedClient = nullptr;
}

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    shared_->multi = curl_multi_init();
    shared_->client = this;
    worker_ = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    shared_->client = nullptr;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stopping = true;
    }
    curl_multi_wakeup(shared_->multi);
    worker_.join();
    curl_multi_cleanup(shared_->multi);
    shared_->multi = nullptr;
    // Answers still queued for the game loop find their request gone from `pending` and only
    // release the response.
    std::vector<HttpRequest*> dropped;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        dropped.swap(shared_->pending);
        shared_->incoming.clear();
    }
    for (HttpRequest* request : dropped) {
        request->clearResponseCallback();
        request->release();
    }
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    if (request->getUrl().empty()) log("HTTP: request %s has no URL", request->getTag().c_str());
    request->retain();
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->pending.push_back(request);
        int64_t deadline = Clock::get()->nowMicros() + static_cast<int64_t>(readTimeout_) * 1000000;
        size_t maxBody = request->getMaxResponseSize() > 0 ? request->getMaxResponseSize() : maxResponseSize_;
        shared_->incoming.push_back({request, connectTimeout_, readTimeout_, maxBody, deadline});
    }
    curl_multi_wakeup(shared_->multi);
}

size_t HttpClient::getPendingCount() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->pending.size();
}

void HttpClient::workerLoop() {
    CURLM* multi = shared_->multi;
    std::vector<Transfer*> running;
    for (;;) {
        std::deque<Shared::Job> jobs;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            if (shared_->stopping) break;
            jobs.swap(shared_->incoming);
        }
        for (const Shared::Job& job : jobs) running.push_back(startTransfer(multi, job));

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            HttpResponse* response = t->response;
            response->setResponseCode(code);
            if (t->bodyTooLarge) {
                response->data().clear();
                response->data().shrink_to_fit();
                response->setErrorBuffer("answer larger than " + std::to_string(t->maxBody) +
                                         " bytes; transfer stopped");
                log("HTTP: %s: answer larger than %zu bytes; transfer stopped",
                    response->getHttpRequest()->getUrl().c_str(), t->maxBody);
            } else if (msg->data.result != CURLE_OK) {
                response->setErrorBuffer(t->error[0] ? t->error : curl_easy_strerror(msg->data.result));
            } else if (code < 200 || code > 299) {
                response->setErrorBuffer("HTTP " + std::to_string(code));
            } else {
                response->setSucceed(true);
            }
            std::erase(running, t);
            freeTransfer(multi, t);
            deliver(shared_, response);
        }
        // Transfers past their deadline on the engine's clock end as timed out.
        int64_t now = Clock::get()->nowMicros();
        for (size_t i = 0; i < running.size();) {
            Transfer* t = running[i];
            if (now < t->deadlineMicros) {
                ++i;
                continue;
            }
            HttpResponse* response = t->response;
            response->setErrorBuffer("timed out after " + std::to_string(t->readTimeout) + " s");
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            freeTransfer(multi, t);
            deliver(shared_, response);
        }
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    // Shutdown: transfers in flight are dropped unanswered.
    for (Transfer* t : running) {
        t->response->release();
        freeTransfer(multi, t);
    }
}

}  // namespace eng
