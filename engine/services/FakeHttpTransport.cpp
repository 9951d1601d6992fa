// Scripted answers for tests of code that talks HTTP.
#include "engine/services/FakeHttpTransport.h"

namespace eng {

// Answers requests from a list of prepared outcomes instead of a network. Each queue call appends
// a result with a URL fragment; perform records the request, then removes and returns the first
// result that fits, so one entry serves one request. Answers must be queued before the request is
// made, because a request that finds none fails at once.
void FakeHttpTransport::queueAnswer(long statusCode, const std::string& body,
                                    const std::string& urlContains) {
    HttpExchangeResult result;
    result.completed = true;
    result.statusCode = statusCode;
    result.body.assign(body.begin(), body.end());
    answers_.push_back(Answer{urlContains, result});
}

void FakeHttpTransport::queueFailure(const std::string& error, const std::string& urlContains) {
    HttpExchangeResult result;
    result.error = error;
    answers_.push_back(Answer{urlContains, result});
}

void FakeHttpTransport::queueNullResponse(const std::string& urlContains) {
    HttpExchangeResult result;
    result.noResponse = true;
    answers_.push_back(Answer{urlContains, result});
}

HttpExchangeResult FakeHttpTransport::perform(const HttpExchangeRequest& request) {
    requests_.push_back(request);
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
        // Order matters: an entry with an empty fragment takes the request ahead of a more
        // specific one queued behind it.
        if (it->urlContains.empty() || request.url.find(it->urlContains) != std::string::npos) {
            // Copied first, because erase destroys the entry and invalidates the iterator.
            HttpExchangeResult result = it->result;
            answers_.erase(it);
            return result;
        }
    }
    HttpExchangeResult none;
    none.error = "no queued answer";
    return none;
}

}  // namespace eng
