// One HTTP request of the engine's client: URL, tag, user data and a (target, member) completion.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Callbacks.h"
#include "engine/base/Ref.h"

namespace eng {

class HttpClient;
class HttpResponse;

typedef void (Ref::*SEL_HttpResponse)(HttpClient* client, HttpResponse* response);

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };

    static HttpRequest* create() { return createAutoreleased<HttpRequest>(); }
    HttpRequest() = default;
    ~HttpRequest() override;
    bool init() { return true; }

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestData(const char* data, std::size_t size) { data_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return data_; }
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Not owned: the caller keeps what it points to alive until the completion.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // The target is retained from here until the completion has run (or the request dies), so a
    // screen closed while its request is out still receives the answer safely.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    template <typename T>
    void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of<Ref, T>::value, "completion targets are engine objects");
        setResponseCallback(static_cast<Ref*>(target), static_cast<SEL_HttpResponse>(method));
    }

    // Runs the completion once and lets the target go. Main thread only.
    void complete(HttpClient* client, HttpResponse* response);
    void clearResponseCallback();

private:
    Type type_ = Type::Get;
    std::string url_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    void* userData_ = nullptr;
    Callback<SEL_HttpResponse> callback_;  // its target is retained
};

}  // namespace eng

#define httpresponse_selector(SEL) static_cast<eng::SEL_HttpResponse>(&SEL)
