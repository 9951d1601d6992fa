// The customer-service conversation's two requests and the readers of their replies, apart from the page
// that shows them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <json/value.h>

namespace feedback {

// One message's text is kept up to this many bytes (cut between characters): a bubble wraps at a fixed
// width, so a longer text would only make a taller picture than any texture holds.
constexpr std::size_t kMaxContent = 1024;
constexpr std::size_t kMaxFeedTime = 64;
// The conversation keeps the first messages of a longer reply (the page stacks them in reply order).
constexpr std::size_t kMaxRecords = 200;

struct Record {
    int IsSelf = 0;  // 0: the service's; any other number: the user's own
    std::string Content;
    std::string FeedTime;  // shown as it comes
};

// "/Other/FeedBack" with the session sign and the text, both percent-encoded.
std::string sendUrl(const std::string& text);
// "/Other/GetFeedBackList" with the user id in decimal.
std::string listUrl(int userId);

// The list reply's data (what the envelope answered with success): one record per object element, in
// order. A missing or mistyped field reads as its default (IsSelf an integer within int, the texts
// texts); a text too long is cut between characters; an element that is no object is skipped. Data that
// is not an array reads as no records. Each kind of damage is logged once per reply.
std::vector<Record> readList(const Json::Value& data);

// The send's reply (web::readReply's result): true when the service took the message. Otherwise the
// message goes back into the box (the send emptied it) unless something new was typed there since, and
// one line is logged.
bool answerSend(int result, const std::string& sent, std::string& box);

}  // namespace feedback
