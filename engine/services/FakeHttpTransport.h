// A scripted HTTP transport for tests: queued answers, recorded requests, no network.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/services/HttpTransport.h"

namespace eng {

// Answers in queue order, taking the first queued answer whose URL fragment occurs in the
// request's URL (an empty fragment matches any URL). With nothing matching it answers a failed
// transfer ("no queued answer"). Runs inside HttpClient::send, so tests need no threads and no
// waits: the completion arrives at the next MainThreadQueue::runPending().
//
// Install it with HttpClient::getInstance()->setTransport(fake) (or give it to a client).
class FakeHttpTransport : public HttpTransport {
public:
    void queueAnswer(long statusCode, const std::string& body, const std::string& urlContains = "");
    void queueFailure(const std::string& error, const std::string& urlContains = "");
    void queueNullResponse(const std::string& urlContains = "");

    const std::vector<HttpExchangeRequest>& requests() const { return requests_; }

    HttpExchangeResult perform(const HttpExchangeRequest& request) override;
    bool runsOnWorker() const override { return false; }

private:
    struct Answer {
        std::string urlContains;
        HttpExchangeResult result;
    };
    std::deque<Answer> answers_;
    std::vector<HttpExchangeRequest> requests_;
};

}  // namespace eng
