// The exchange behind the HTTP client: plain data in and out, so it can run off the main thread.
#pragma once

#include <string>
#include <vector>

namespace eng {

// What the client hands to a transport: a copy of the request, never the engine object, because
// reference counts are not thread-safe.
struct HttpExchangeRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::vector<char> body;  // POST only
    std::vector<std::string> headers;
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    std::size_t maxResponseBytes = 0;  // 0 = no limit
};

struct HttpExchangeResult {
    bool completed = false;  // the transfer ran to its end (any status)
    long statusCode = 0;     // 0 when no status line arrived
    std::vector<char> body;
    std::string error;        // why the transfer did not complete; empty when it did
    bool noResponse = false;  // deliver a null response (fakes only)
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // Performs one exchange. With runsOnWorker() it is called on the client's worker thread,
    // one exchange at a time; otherwise on the main thread inside HttpClient::send.
    virtual HttpExchangeResult perform(const HttpExchangeRequest& request) = 0;
    virtual bool runsOnWorker() const { return true; }
    // Called from the main thread while perform() may be running: make a running exchange
    // end soon (the client is shutting down).
    virtual void abortAll() {}
};

}  // namespace eng
