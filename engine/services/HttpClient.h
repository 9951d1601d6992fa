// Asynchronous HTTP client: exchanges on one worker thread, completions on the main thread.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/HttpTransport.h"

namespace eng {

class MainThreadQueue;

// send() retains the request and returns at once. The exchange runs on the client's single
// worker thread (libcurl by default), in sending order; its completion is posted to the
// MainThreadQueue and so runs inside a later Director step, never inside send(). The completion
// gets a response (see HttpResponse for what "succeeded" means) and may get null, which callers
// must accept. After the completion the request lets its target go and the client releases it.
//
// A transport that does not run on a worker (the fake of the tests) performs the exchange inside
// send(); its completion still waits for the queue.
//
// Destroying the client aborts the running exchange and drops queued ones and undelivered
// completions without calling them (their requests are released).
class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    // Without a transport, libcurl is used. The queue must outlive the client.
    explicit HttpClient(std::shared_ptr<HttpTransport> transport = nullptr);
    HttpClient(std::shared_ptr<HttpTransport> transport, MainThreadQueue& queue);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void send(HttpRequest* request);

    // Applies to exchanges started after the call.
    void setTransport(std::shared_ptr<HttpTransport> transport);

    // Connect time-out for every request (the game sets 15 s); default 30 s.
    void setTimeoutForConnect(int seconds) { connectTimeoutMs_ = seconds * 1000L; }
    // Time-out of the whole exchange; default 60 s.
    void setTimeoutForRead(int seconds) { timeoutMs_ = seconds * 1000L; }
    void setTimeoutMs(long ms) { timeoutMs_ = ms; }
    // Bodies longer than this fail instead of filling memory; default 64 MiB, 0 = no limit.
    void setMaxResponseBytes(std::size_t bytes) { maxResponseBytes_ = bytes; }

    // Requests sent and not yet completed.
    std::size_t pendingCount() const { return pending_; }

private:
    struct Worker;
    struct Life {
        HttpClient* client;
    };

    static void postDelivery(MainThreadQueue& queue, std::weak_ptr<Life> owner, HttpRequest* request,
                             HttpExchangeResult result);
    void deliver(HttpRequest* request, const HttpExchangeResult& result);
    HttpExchangeRequest exchangeFor(const HttpRequest* request) const;

    MainThreadQueue& queue_;
    std::shared_ptr<Life> life_;
    std::unique_ptr<Worker> worker_;
    long connectTimeoutMs_ = 30000;
    long timeoutMs_ = 60000;
    std::size_t maxResponseBytes_ = 64u << 20;
    std::size_t pending_ = 0;
};

}  // namespace eng
