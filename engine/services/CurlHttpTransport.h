// The libcurl transport of the HTTP client.
#pragma once

#include <atomic>

#include "engine/services/HttpTransport.h"

namespace eng {

// http and https only, redirects followed (at most 5, never to another scheme), TLS peers
// verified against the system's certificates.
class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;

    HttpExchangeResult perform(const HttpExchangeRequest& request) override;
    void abortAll() override { aborting_ = true; }

private:
    std::atomic<bool> aborting_{false};
};

}  // namespace eng
