#pragma once
// The answer to an HttpRequest: status, body bytes, header lines, and an error text when the
// transfer failed. Read it on the game-loop thread, inside the response callback or after.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"

namespace eng {

class HttpResponse : public Ref {
public:
    // The worker builds a response without touching the request's count (counts are not
    // thread-safe); holdRequest() retains it once the answer is on the game-loop thread.
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    HttpRequest* getHttpRequest() const { return request_; }
    // True when the transfer completed and the status is 2xx.
    bool isSucceed() const { return succeed_; }
    // The HTTP status, or 0 when no answer came (refused connection, timeout, bad URL).
    long getResponseCode() const { return responseCode_; }
    // The body, byte for byte.
    std::vector<char>* getResponseData() { return &data_; }
    const std::vector<char>& getResponseDataRef() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // The header lines of the answer as received.
    const std::vector<char>& getResponseHeader() const { return header_; }
    // Why the transfer failed ("" on success; "HTTP 404" for a status outside 2xx).
    const std::string& getErrorBuffer() const { return error_; }

    // ---- Filled by the client's worker before delivery.
    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setErrorBuffer(const std::string& error) { error_ = error; }
    std::vector<char>& data() { return data_; }
    std::vector<char>& header() { return header_; }
    void holdRequest() { held_ = request_; }

private:
    HttpRequest* request_;
    RefPtr<HttpRequest> held_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::vector<char> header_;
    std::string error_;
};

}  // namespace eng
