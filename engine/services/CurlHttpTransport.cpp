// One blocking libcurl exchange per call, bounded by the request's time-outs and size limit.
#include "engine/services/CurlHttpTransport.h"

#include <curl/curl.h>

#include <mutex>

namespace eng {

namespace {

// Carries out an HTTP request on the calling thread and returns its outcome as a value. Each
// perform call makes its own curl handle, sets two callbacks on it and frees the handle and header
// list before returning. writeBody gathers the body through a Sink, which remembers when the size
// limit was the reason to stop, and progress watches the abort flag. That flag is shared by all
// calls on the transport and is not cleared again, so calls after abortAll fail at once.
struct Sink {
    std::vector<char>* body;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    Sink* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    // A limit of 0 means none. A body may reach the limit exactly: with a limit of 100 and 90
    // bytes held, 10 more are taken and 11 are refused.
    if (sink->limit != 0 && sink->body->size() + bytes > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body->insert(sink->body->end(), data, data + bytes);
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero answer makes curl end the transfer, which is how abortAll reaches an exchange
    // already running.
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

CurlHttpTransport::CurlHttpTransport() {
    // curl_global_init is not thread-safe on older libcurl; do it once before any worker starts.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpTransport::~CurlHttpTransport() = default;

HttpExchangeResult CurlHttpTransport::perform(const HttpExchangeRequest& request) {
    HttpExchangeResult result;
    if (aborting_) {
        result.error = "aborted";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    // Curl writes here until the handle is cleaned up, so the buffer must outlive it. It starts
    // zeroed so that an empty text can be told from a message.
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&result.body, request.maxResponseBytes};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Curl calls the progress callback only when this is switched off; without it a running
    // transfer would not notice an abort.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &aborting_);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == HttpExchangeRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The size is given explicitly so that a body with zero bytes in it is sent whole. Curl
        // does not copy the data, so request.body must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.statusCode);
    if (code == CURLE_OK) {
        // Completed means the exchange ran to its end, not that the server agreed: a 404 also
        // arrives here, with its body.
        result.completed = true;
    } else if (sink.tooLarge) {
        result.error = "response larger than the limit";
    } else {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    // A failed transfer may have delivered part of the body; it is dropped so that no caller takes
    // it for the whole.
    if (!result.completed) result.body.clear();
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

}  // namespace eng
