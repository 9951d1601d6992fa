// The data-service pattern of the lobby services.
#include "game/session/WebService.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Value.h"
#include "engine/services/HttpClient.h"
#include "engine/services/HttpResponse.h"
#include "engine/services/NotificationCenter.h"
#include "game/config/GameConfig.h"
#include "game/platform/Charset.h"
#include "game/platform/JsonHelp.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/JsonRead.h"

namespace web {

std::string address() {
    std::string value = cfg::GameConfig::shared().get("web.service", "http://127.0.0.1:1505");
    while (!value.empty() && value.back() == '/') value.pop_back();
    // Passwords and signs travel in the queries: an address without a scheme is reached encrypted.
    if (!value.empty() && value.find("://") == std::string::npos) value = "https://" + value;
    return value;
}

namespace {

std::string addressSetting(const char* key, const char* fallback) {
    std::string value = cfg::GameConfig::shared().get(key, fallback);
    if (value.empty()) value = fallback;
    if (value.front() == '/') return address() + value;
    if (value.find("://") == std::string::npos) value = "https://" + value;
    return value;
}

}  // namespace

std::string paymentAddress() {
    std::string value = addressSetting("pay.service", "/cz/");
    if (value.back() != '/') value.push_back('/');
    return value;
}

std::string smsReportAddress() {
    return addressSetting("pay.sms.callback", "/callback/wapsshellsms.aspx");
}

std::string urlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    // The byte is unsigned so that the shift yields a table index from 0 to 15: 0xC4 gives 12 and
    // 4, hence "%C4". A signed char could go negative.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string logReportAddress(const std::string& text) {
    // Conversion comes before encoding, because the percent codes must describe the GBK bytes.
    const std::string gbk = Charset::convertText(2, text.c_str(), static_cast<long>(text.size()));
    return format("%s/Other/WriteLog?msg=%s", address().c_str(), urlEncode(gbk).c_str());
}

std::string sign() {
    return urlEncode(Global::instance()->Ticket);
}

// Measures first, then writes: the first vsnprintf only returns the length. It uses up the list it
// reads, so it gets a copy and args stays fresh for the second pass. An empty result or a
// formatting error gives an empty string.
std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        out.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}

void get(const std::string& url, eng::Ref* target, eng::SEL_HttpResponse selector, intptr_t userData,
         const std::string& tag) {
    eng::HttpRequest* request = eng::HttpRequest::create();
    request->setRequestType(eng::HttpRequest::Type::Get);
    request->setUrl(url);
    request->setTag(tag);
    // The number is stored in the pointer itself; userDataOf casts it back, and nobody may
    // dereference or free it.
    request->setUserData(reinterpret_cast<void*>(userData));
    // Without both target and selector the request goes out with no completion, which is how
    // getAndForget works.
    if (target && selector) request->setResponseCallback(target, selector);
    eng::HttpClient::getInstance()->send(request);
}

void getAndForget(const std::string& url) {
    get(url, nullptr, nullptr);
}

intptr_t userDataOf(const eng::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) return 0;
    return reinterpret_cast<intptr_t>(response->getHttpRequest()->getUserData());
}

std::string tagText(int type, int value) {
    return format("%d:%d", type, value);
}

void tagOf(const eng::HttpResponse* response, int& type, int& value) {
    // Zeroed first because sscanf leaves a number it cannot parse untouched: an empty tag gives 0
    // and 0, "3:" gives 3 and 0.
    type = 0;
    value = 0;
    if (response && response->getHttpRequest())
        std::sscanf(response->getHttpRequest()->getTag().c_str(), "%d:%d", &type, &value);
}

int readReply(eng::HttpResponse* response, Json::Value& data, std::string& message, int* extra) {
    message.clear();
    if (!response) {
        postNetworkFailure();
        return kNoResponse;
    }
    // No return here: the server may have sent an envelope with the failed status, so the caller
    // can get a result besides the network failure post.
    if (!response->isSucceed()) postNetworkFailure();
    const std::string body = response->getResponseDataString();
    if (extra) return JsonHelp::instance()->GetData(body, data, message, *extra);
    return JsonHelp::instance()->GetData(body, data, message);
}

bool readTaggedReply(eng::HttpResponse* response, Json::Value& data, int& type, int& value) {
    std::string message;
    int result = readReply(response, data, message);
    if (result == kResultInvalidTicket) postTicketFailure();
    if (result != kResultSuccess) return false;
    // type and value are written only on this path; after a false they hold whatever the caller
    // put in.
    tagOf(response, type, value);
    return true;
}

void post(const char* name, eng::Ref* payload) {
    eng::NotificationCenter::getInstance().postNotification(name, payload);
}

void postList(eng::HttpResponse* response, const char* name,
              const std::function<eng::Ref*(const Json::Value&)>& readRow) {
    Json::Value data;
    std::string message;
    int result = readReply(response, data, message);
    if (result == kResultInvalidTicket) postTicketFailure();
    // No failure key and Refusal::kKey together mean a failed list carries an empty text, and the
    // server's message is dropped. The row builder runs only on success, so a failed reply never
    // reaches readRow.
    answer(
        {name}, result, message, nullptr,
        [&] {
            eng::Array* rows = eng::Array::create();
            for (Json::ArrayIndex i = 0; i < jsr::arraySize(data); ++i) rows->addObject(readRow(data[i]));
            return HttpCallBackInfo::create(true, "", rows, static_cast<int>(userDataOf(response)));
        },
        Refusal::kKey);
}

void postNetworkFailure() {
    post("BaseScene::checkNetworkFailureCallback");
}

void postTicketFailure() {
    post("BaseScene::checkTicketFailureCallback");
}

std::string text(const char* key) {
    return StringUtils::getStringByKey(key);
}

std::string textWith(const char* key, const std::string& message) {
    return text(key) + message;
}

Answer answerOf(int result, const std::string& message, const char* failureKey,
                const std::function<bool()>& take, Refusal refusal) {
    Answer answer;
    if (result == kNoResponse) return answer;
    // take is asked only after the success test. When it refuses, control falls through to the
    // kFailed branch below, so a bad record reads like an unreadable reply.
    if (result == kResultSuccess && (!take || take())) {
        answer.outcome = Outcome::kSuccess;
        return answer;
    }
    const std::string failed = failureKey ? text(failureKey) : std::string();
    if (result == kResultSuccess || result == kResultFailure) {
        answer.outcome = Outcome::kFailed;
        answer.text = failed;
        return answer;
    }
    answer.outcome = Outcome::kRefused;
    switch (refusal) {
        case Refusal::kKeyAndMessage:
            answer.text = failed + message;
            break;
        case Refusal::kMessage:
            answer.text = message;
            break;
        case Refusal::kKey:
            answer.text = failed;
            break;
    }
    return answer;
}

Outcome answer(std::initializer_list<const char*> names, int result, const std::string& message,
               const char* failureKey, const RecordReader& read, Refusal refusal, HttpCallBackInfo** posted) {
    HttpCallBackInfo* info = nullptr;
    const Answer reply = answerOf(
        result, message, failureKey,
        [&] {
            // The record is built while answerOf decides, and kept through the captured info. A
            // null from read makes take false, so the branch below puts a failure record in its
            // place.
            info = read ? read() : HttpCallBackInfo::create(true, "");
            return info != nullptr;
        },
        refusal);
    if (reply.outcome == Outcome::kNoReply) {
        info = nullptr;
    } else if (!reply.succeeded()) {
        info = HttpCallBackInfo::create(false, reply.text);
    }
    if (info)
        for (const char* name : names) post(name, info);
    // Written even when nothing was posted, so the caller sees null then. No retain is made here
    // for the caller.
    if (posted) *posted = info;
    return reply.outcome;
}

}  // namespace web
