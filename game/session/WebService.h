// The data-service pattern every lobby service follows: URL building, GET, and reading the reply.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include <json/value.h>

#include "engine/services/HttpRequest.h"
#include "game/platform/JsonHelp.h"

namespace eng {
class HttpResponse;
}
class HttpCallBackInfo;

namespace web {

// readReply's answers: the reply envelope's results, and kNoResponse.
// Success: the data is filled.
constexpr int kResultSuccess = JsonHelp::kSuccess;
// An empty or unreadable reply (also a failure reply numbered -1).
constexpr int kResultFailure = JsonHelp::kUnreadable;
// The session ticket is no longer valid: the ticket failure, which some requests must not post.
constexpr int kResultInvalidTicket = 1;
// A login needs a verification code.
constexpr int kResultCodeNeeded = 2;
// No response object arrived (the network failure is already posted).
constexpr int kNoResponse = -1000;

// The web service's address from the setting "web.service", without a trailing slash; a value without a
// scheme is taken as https.
std::string address();
// The payment web service's base address, the setting "pay.service", ending in "/" (the trade page is
// appended to it); the SMS payment gateway's report page, the setting "pay.sms.callback". A value that starts
// with "/" is a path on the web service's address (so both follow "web.service"); a value without a scheme is
// taken as https.
std::string paymentAddress();
std::string smsReportAddress();
// Every byte outside the unreserved characters (A-Z a-z 0-9 - . _ ~) as %XX, upper-case hex.
std::string urlEncode(const std::string& text);
// The address of the web service's log report of a text: the text in GBK, as the game's own texts travel,
// and percent-encoded, after "<address>/Other/WriteLog?msg=".
std::string logReportAddress(const std::string& text);
// The session sign as it goes into a query (percent-encoded: it comes from outside).
std::string sign();
// printf-style URL without a length bound (a session sign alone may be 255 bytes).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// GET through the engine's shared client; the target is retained until its completion ran.
// The user data is a plain value carried with the request, never an owned pointer.
void get(const std::string& url, eng::Ref* target, eng::SEL_HttpResponse selector, intptr_t userData = 0,
         const std::string& tag = "");
// GET without a completion (the answer is ignored).
void getAndForget(const std::string& url);
template <typename T>
void get(const std::string& url, T* target, void (T::*method)(eng::HttpClient*, eng::HttpResponse*),
         intptr_t userData = 0, const std::string& tag = "") {
    get(url, static_cast<eng::Ref*>(target), static_cast<eng::SEL_HttpResponse>(method), userData, tag);
}
intptr_t userDataOf(const eng::HttpResponse* response);
// A sender's request tag rides in the request's tag text, so nothing needs freeing when no
// response comes back.
std::string tagText(int type, int value);
// The tag of a response's request ({0, 0} when there is none).
void tagOf(const eng::HttpResponse* response, int& type, int& value);

// Steps 3 and 4 of the pattern: a missing response posts the network failure and answers
// kNoResponse; a response that did not succeed posts it too and its body is read on (an empty
// body reads kResultFailure). Then the envelope: kResultSuccess, kResultFailure,
// kResultInvalidTicket, kResultCodeNeeded or another failure number.
// The ticket failure is not posted here: some requests must not post it.
int readReply(eng::HttpResponse* response, Json::Value& data, std::string& message, int* extra = nullptr);

// A tagged request's reply: true with the data and the request's tag on success; an invalid
// ticket posts the ticket failure, and every other failure is dropped silently.
bool readTaggedReply(eng::HttpResponse* response, Json::Value& data, int& type, int& value);

void post(const char* name, eng::Ref* payload = nullptr);
// A list request's whole answer: a ticket failure is posted, any failure posts `name` failed,
// and a success posts one row per array element with the request's user data as the number.
void postList(eng::HttpResponse* response, const char* name,
              const std::function<eng::Ref*(const Json::Value&)>& readRow);
void postNetworkFailure();
void postTicketFailure();

// The text of a text-table key, or that text followed directly by the server's message.
std::string text(const char* key);
std::string textWith(const char* key, const std::string& message);

// How one reply ends for the screen that asked.
enum class Outcome {
    kNoReply,  // no response came: its network failure is posted already, nothing more is answered
    kSuccess,  // kResultSuccess with a record the reader took
    kFailed,   // kResultFailure, or a success whose record the reader refused
    kRefused,  // any other number: the server refused, its message says why
};

// What a refusal's text is made of.
enum class Refusal {
    kKeyAndMessage,  // the failure key's text directly followed by the server's message
    kMessage,        // the server's message alone
    kKey,            // the failure key's text alone
};

struct Answer {
    Outcome outcome = Outcome::kNoReply;
    std::string text;  // a failure's text; empty otherwise
    bool succeeded() const { return outcome == Outcome::kSuccess; }
};

// The branch every reply is answered by. take runs for a success only and says whether the record
// is good (none: every record is). A failure's text is the failure key's text (a null key is an
// empty text); a refusal's is made as `refusal` says.
Answer answerOf(int result, const std::string& message, const char* failureKey,
                const std::function<bool()>& take = nullptr, Refusal refusal = Refusal::kKeyAndMessage);

// Builds a service's answer for a success; null refuses the record.
using RecordReader = std::function<HttpCallBackInfo*()>;

// A service's answer: the reader's record (none: success without data), or success false with the
// failure's text, posted to every name in order (one record for all); nothing without a reply.
// Answers the outcome and, when asked, the record posted.
Outcome answer(std::initializer_list<const char*> names, int result, const std::string& message,
               const char* failureKey, const RecordReader& read = nullptr,
               Refusal refusal = Refusal::kKeyAndMessage, HttpCallBackInfo** posted = nullptr);

}  // namespace web
