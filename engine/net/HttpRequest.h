#pragma once
// One HTTP request: method, URL, header lines, body, a tag, and who hears the answer.
// Built and sent on the game-loop thread; the client holds it until the answer is delivered.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class HttpClient;
class HttpResponse;

// Called on the game-loop thread with the answer; `response` is never null.
using HttpResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    static HttpRequest* create();
    HttpRequest() = default;
    ~HttpRequest() override;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    // The body of a POST.
    void setRequestData(const char* data, size_t size) { data_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return data_; }
    // Whole header lines ("Content-Type: application/json"). A line without a colon is sent as
    // a Content-Type value, the way callers that give only "application/json" mean it.
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // The largest answer body (after decompression) this request accepts; past it the transfer
    // stops and the answer is a failure that says so. 0 (the default) takes the client's limit.
    void setMaxResponseSize(size_t bytes) { maxResponseSize_ = bytes; }
    size_t getMaxResponseSize() const { return maxResponseSize_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // The target is retained from here until the answer has been delivered (or the client shut
    // down), so a screen that closes meanwhile still hears its answer. Either may be null.
    void setResponseCallback(Ref* target, HttpResponseCallback callback);
    Ref* getTarget() const { return target_; }
    const HttpResponseCallback& getCallback() const { return callback_; }
    // Drops the callback and releases the target.
    void clearResponseCallback();

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    size_t maxResponseSize_ = 0;
    Ref* target_ = nullptr;
    HttpResponseCallback callback_;
};

}  // namespace eng
