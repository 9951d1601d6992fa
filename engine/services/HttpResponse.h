// The answer to one HTTP request as the completion sees it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/HttpRequest.h"

namespace eng {

// isSucceed() is true only when the transfer ran to its end AND the status is 200; any other
// status (a 404, a 500, a redirect left unfollowed) is a failure that still carries its code and
// body. When the transfer itself failed (refused, timed out, too large) the code is 0 unless a
// status line had arrived, the body is empty and getErrorBuffer() says why.
class HttpResponse : public Ref {
public:
    // Retains the request for the response's lifetime.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeeded_; }
    long getResponseCode() const { return code_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool value) { succeeded_ = value; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    HttpRequest* request_;
    bool succeeded_ = false;
    long code_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace eng
