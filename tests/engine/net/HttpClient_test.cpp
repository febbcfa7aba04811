/*
 * Runs HttpClient against a server on the loopback interface and checks what a receiver is told,
 * on which thread, and who still holds it afterwards. send() ties a fresh Receiver to a request,
 * and the answer waits in a queue until Director::mainLoop() delivers it. A test therefore runs
 * frames, mostly through runFramesUntilDelivered(), before it looks at the result. Client,
 * director and engine clock are shared by the whole process. Tests that compare reference counts
 * drain the autorelease pool first, so that its temporary holds do not blur the numbers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/base.h"
#include "engine/core/core.h"
#include "engine/director/director.h"
#include "engine/net/http_client.h"
#include "support/LoopbackHttpServer.h"

using eng::HttpClient;
using eng::HttpRequest;
using eng::HttpResponse;

namespace {

// A receiver that notes what it heard and on which thread.
class Receiver : public eng::Ref {
public:
    static Receiver* create() {
        auto* r = new Receiver();
        r->autorelease();
        return r;
    }
    // Everything is copied into the receiver, since the tests look at it after the frame that
    // delivered the response has ended.
    void onHttpRequestCompleted(HttpClient* client, HttpResponse* response) {
        ++calls;
        thread = std::this_thread::get_id();
        heardClient = client;
        succeed = response->isSucceed();
        code = response->getResponseCode();
        body = response->getResponseDataString();
        tag = response->getHttpRequest()->getTag();
        error = response->getErrorBuffer();
    }
    int calls = 0;
    std::thread::id thread;
    HttpClient* heardClient = nullptr;
    bool succeed = false;
    // Stays -1 until an answer arrives, which keeps "not called" apart from the 0 reported when
    // there was no HTTP status.
    long code = -1;
    std::string body, tag, error;
};

class HttpClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Requests a test left in flight go with the client. The drain then lets go of the objects
        // that the create() calls gave to the pool, so the next test starts without either.
        HttpClient::reset();
        eng::AutoreleasePool::getInstance()->drain();
    }

    // Sends a request whose answer goes to a fresh receiver; returns the receiver (retained here).
    eng::RefPtr<Receiver> send(const std::string& url, const std::string& tag,
                               HttpRequest::Type type = HttpRequest::Type::GET, const std::string& body = "",
                               std::vector<std::string> headers = {}) {
        eng::RefPtr<Receiver> receiver = Receiver::create();
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setRequestType(type);
        request->setHeaders(headers);
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        // The callback captures a plain pointer. A RefPtr in the lambda would be one more hold on
        // the receiver and would upset the reference counts checked below; the request retains its
        // target itself.
        Receiver* r = receiver.get();
        request->setResponseCallback(
            r, [r](HttpClient* c, HttpResponse* resp) { r->onHttpRequestCompleted(c, resp); });
        HttpClient::getInstance()->send(request);
        return receiver;
    }

    // Runs frames until nothing is pending, at most two minutes (an emulated build is slow).
    void runFramesUntilDelivered() {
        // Measured on the real clock, not on eng::Clock, which one test replaces with a manual
        // clock that stands still between advances.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (HttpClient::getInstance()->getPendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            eng::Director::getInstance()->mainLoop();
            // Leaves the transfer time to progress between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // After a timeout this reports the failure but returns only to the test, which goes on to
        // its own checks.
        ASSERT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    }

    // Destroyed after TearDown() has reset the client, so the server outlasts the requests made to
    // it.
    gftest::LoopbackHttpServer server;
};

TEST_F(HttpClientTest, GetDeliversTheAnswerOnTheGameLoopThreadDuringAFrame) {
    auto receiver = send(server.url("/ok"), "getGameConfigVersion", HttpRequest::Type::GET, "",
                         {"application/json; charset=utf-8"});
    // Nothing is delivered outside a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(receiver->calls, 0);
    runFramesUntilDelivered();

    EXPECT_EQ(receiver->calls, 1);
    // The transfer may run elsewhere, but the callback has to come on the thread that calls
    // mainLoop(), here the test's own.
    EXPECT_EQ(receiver->thread, std::this_thread::get_id());
    EXPECT_EQ(receiver->heardClient, HttpClient::getInstance());
    EXPECT_TRUE(receiver->succeed);
    EXPECT_EQ(receiver->code, 200);
    EXPECT_EQ(receiver->body, "hello");
    EXPECT_EQ(receiver->tag, "getGameConfigVersion");
    EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /ok"});
}

TEST_F(HttpClientTest, NotFoundAndRefusedConnectionAreFailures) {
    auto missing = send(server.url("/missing"), "missing");
    // Nothing listens on this port, so the request fails before any HTTP exchange.
    auto refused = send(
        "http://127.0.0.1:" + std::to_string(gftest::LoopbackHttpServer::closedPort()) + "/ok", "refused");
    runFramesUntilDelivered();

    EXPECT_FALSE(missing->succeed);
    // An error status counts as a failure, yet its code and page still reach the receiver.
    EXPECT_EQ(missing->code, 404);
    EXPECT_EQ(missing->body, "no such page");
    EXPECT_EQ(missing->error, "HTTP 404");

    EXPECT_EQ(refused->calls, 1);
    EXPECT_FALSE(refused->succeed);
    // No status was received, hence 0. The receiver is still called exactly once; the wording of
    // the error is left open and just has to be there.
    EXPECT_EQ(refused->code, 0);
    EXPECT_FALSE(refused->error.empty());
}

TEST_F(HttpClientTest, BinaryBodyArrivesByteForByte) {
    auto receiver = send(server.url("/binary"), "getAdImage");
    runFramesUntilDelivered();
    ASSERT_TRUE(receiver->succeed);
    EXPECT_EQ(receiver->body, gftest::LoopbackHttpServer::binaryBody());
}

TEST_F(HttpClientTest, PostSendsBodyAndHeaderLines) {
    // The length is given because the text holds a zero byte: six characters, the zero and "two"
    // make 10. Without it the string would end at "b=".
    std::string body("a=1&b=\0two", 10);
    auto receiver = send(server.url("/echo"), "post", HttpRequest::Type::POST, body,
                         {"X-Glyphfall: yes", "application/json; charset=utf-8"});
    runFramesUntilDelivered();
    ASSERT_TRUE(receiver->succeed);
    EXPECT_EQ(receiver->body.substr(0, 5), "POST\n");
    EXPECT_NE(receiver->body.find("X-Glyphfall: yes\r\n"), std::string::npos);
    // A header line without a name is sent as the Content-Type, while a "Name: value" line goes
    // out as given.
    EXPECT_NE(receiver->body.find("Content-Type: application/json; charset=utf-8\r\n"), std::string::npos);
    // Compared from the end, because the echo puts the method and headers, whose length varies,
    // ahead of the body.
    EXPECT_EQ(receiver->body.substr(receiver->body.size() - body.size()), body);
}

TEST_F(HttpClientTest, TargetIsRetainedUntilItsAnswerArrives) {
    auto receiver = send(server.url("/ok"), "kept");
    // Removes the hold left by Receiver::create(), which would otherwise make the count 3.
    eng::AutoreleasePool::getInstance()->drain();
    // Ours and the request's.
    unsigned whileWaiting = receiver->getReferenceCount();
    EXPECT_EQ(whileWaiting, 2u);
    runFramesUntilDelivered();
    EXPECT_EQ(receiver->calls, 1);
    // The client's hold is gone once the answer is delivered.
    EXPECT_EQ(receiver->getReferenceCount(), whileWaiting - 1);
}

TEST_F(HttpClientTest, ReadTimeoutOnTheEngineClockEndsAStalledRequest) {
    eng::ManualClock clock(1'000'000'000);
    // Installed before the request is sent, so that its waiting time is measured on this clock
    // from the start.
    eng::Clock::set(&clock);
    HttpClient::getInstance()->setTimeoutForRead(30);
    auto receiver = send(server.url("/slow"), "slow");
    // About 100 ms of real time pass here while the engine clock stands still, so the limit of 30
    // must not strike.
    for (int i = 0; i < 20; ++i) {
        eng::Director::getInstance()->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(receiver->calls, 0);
    // One second past the limit; the next frames find the request overdue.
    clock.advance(31);
    runFramesUntilDelivered();
    // The manual clock is a local object, so the engine has to let go of it before the test
    // returns.
    eng::Clock::set(nullptr);
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_FALSE(receiver->succeed);
    EXPECT_EQ(receiver->code, 0);
    EXPECT_EQ(receiver->error, "timed out after 30 s");
}

TEST_F(HttpClientTest, ShutdownWithRequestsInFlightReleasesThemUnanswered) {
    auto slow = send(server.url("/slow"), "slow");
    auto ok = send(server.url("/ok"), "ok");
    eng::AutoreleasePool::getInstance()->drain();
    // Two holds after the drain: the local pointer and the request's.
    unsigned held = slow->getReferenceCount();
    // Let the quick answer reach the main-thread queue without running a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The slow request has no answer yet, and still its hold on the receiver must be gone as soon
    // as this returns.
    HttpClient::reset();
    EXPECT_EQ(slow->getReferenceCount(), held - 1);
    // The queued answer of the quick request is dropped, not delivered to a client that is gone.
    eng::Director::getInstance()->mainLoop();
    EXPECT_EQ(slow->calls, 0);
    EXPECT_EQ(ok->calls, 0);
}

TEST_F(HttpClientTest, AnswerDroppedByADirectorResetStillReleasesItsTarget) {
    auto receiver = send(server.url("/ok"), "dropped");
    eng::AutoreleasePool::getInstance()->drain();
    unsigned held = receiver->getReferenceCount();
    // Wait until the answer sits in the main-thread queue, then drop the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Here the client lives on and the queue goes. The dropped answer must still count as finished
    // and release its target, or the client would wait for it forever.
    eng::Director::reset();
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    EXPECT_EQ(receiver->getReferenceCount(), held - 1);
    EXPECT_EQ(receiver->calls, 0);
}

}  // namespace

TEST_F(HttpClientTest, AnAnswerPastTheBodyLimitStopsAndFailsSayingWhy) {
    // Default limit: an endless body, and a small gzip body that expands far past it.
    auto endless = send(server.url("/endless"), "endless");
    auto bomb = send(server.url("/gzip-bomb"), "bomb");
    runFramesUntilDelivered();
    for (Receiver* r : {endless.get(), bomb.get()}) {
        SCOPED_TRACE(r->tag);
        EXPECT_EQ(r->calls, 1);
        EXPECT_FALSE(r->succeed);
        EXPECT_EQ(r->error, "answer larger than " + std::to_string(HttpClient::kDefaultMaxResponseSize) +
                                " bytes; transfer stopped");
        // What had arrived before the stop is not handed over.
        EXPECT_TRUE(r->body.empty());
    }
    // The compressed body is itself below the limit, so the failure shows that the limit counts
    // bytes after unpacking.
    EXPECT_LT(gftest::LoopbackHttpServer::gzipBomb().size(), HttpClient::kDefaultMaxResponseSize);

    // A limit per request, and one for the client; exactly the limit still arrives.
    const size_t size = gftest::LoopbackHttpServer::binaryBody().size();
    // A limit of 0 means unset. With {size, 1} the request's own limit wins over the client's
    // single byte; with {0, size - 1} the client's applies and is one byte short.
    struct Case {
        size_t requestLimit, clientLimit;
        bool succeed;
    } cases[] = {{size, 1, true}, {size - 1, 0, false}, {0, size, true}, {0, size - 1, false}};
    for (const Case& c : cases) {
        // Set anew in each round, so the limit of the case before does not carry over.
        HttpClient::getInstance()->setMaxResponseSize(c.clientLimit ? c.clientLimit
                                                                    : HttpClient::kDefaultMaxResponseSize);
        // Built by hand because send() has no parameter for a size limit.
        eng::RefPtr<Receiver> r = Receiver::create();
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server.url("/binary"));
        request->setMaxResponseSize(c.requestLimit);
        Receiver* raw = r.get();
        request->setResponseCallback(
            raw, [raw](HttpClient* cl, HttpResponse* resp) { raw->onHttpRequestCompleted(cl, resp); });
        HttpClient::getInstance()->send(request);
        runFramesUntilDelivered();
        EXPECT_EQ(r->succeed, c.succeed) << c.requestLimit << " " << c.clientLimit;
        EXPECT_EQ(r->body.size(), c.succeed ? size : 0u);
    }
}
