// The customer-service conversation's reader and send answer: what a reply of any shape reads as, that the
// texts stay bounded and whole characters, what is logged, and the two requests' addresses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <json/reader.h>

#include "engine/base/Log.h"
#include "game/config/GameConfig.h"
#include "game/session/FeedBackReader.h"
#include "game/session/Global.h"
#include "game/session/WebService.h"

namespace {

// The reader's default settings accept a root that is a plain number, text or null, which the
// shape tests need. Text that does not parse fails the test but still returns a value.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
    return v;
}

// Puts the records into one line for comparison: a record without fields reads as "0||;" and an
// empty list as "". Order and number of records are compared along with the texts.
std::string shown(const std::vector<feedback::Record>& records) {
    std::string out;
    for (const feedback::Record& r : records)
        out += std::to_string(r.IsSelf) + "|" + r.Content + "|" + r.FeedTime + ";";
    return out;
}

// IsSelf is taken when it is an integer that fits an int, so -3 passes while "1", true, 1.5 and
// 4294967296 become 0 and are logged. A null field counts as absent and is not logged. Elements
// that are not objects are skipped without losing their neighbours.
TEST(FeedBackReader, ListOfAnyShape) {
    struct Case {
        const char* data;
        const char* records;
        const char* logged;  // "" when nothing is
    } const cases[] = {
        {R"([{"IsSelf":1,"Content":"你好","FeedTime":"2015-03-01 12:00"},{"IsSelf":0,"Content":"收到","FeedTime":"t"}])",
         "1|你好|2015-03-01 12:00;0|收到|t;", ""},
        {"[]", "", ""},
        {R"([{}])", "0||;", ""},
        {R"([{"IsSelf":null,"Content":null,"FeedTime":null}])", "0||;", ""},
        {R"([{"IsSelf":"1","Content":"a","FeedTime":"t"}])", "0|a|t;", "wrong type"},
        {R"([{"IsSelf":true,"Content":"a"}])", "0|a|;", "wrong type"},
        {R"([{"IsSelf":1.5,"Content":"a"}])", "0|a|;", "wrong type"},
        {R"([{"IsSelf":4294967296,"Content":"a"}])", "0|a|;", "wrong type"},
        {R"([{"IsSelf":-3,"Content":"a"}])", "-3|a|;", ""},
        {R"([{"IsSelf":1,"Content":5,"FeedTime":["x"]}])", "1||;", "wrong type"},
        {R"([7,"x",{"IsSelf":1,"Content":"kept"},null])", "1|kept|;", "not an object"},
        {R"({"IsSelf":1,"Content":"a"})", "", "not a list"},
        {"0", "", "not a list"},
        {R"("text")", "", "not a list"},
        {"null", "", "not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        eng::LogCapture log;
        EXPECT_EQ(shown(feedback::readList(parse(c.data))), c.records);
        if (*c.logged) {
            // Several problems in one reply still give one line: the record with a numeric Content
            // and a list as FeedTime has two wrong types, and the mixed list has three elements
            // that are not objects.
            EXPECT_EQ(log.count(c.logged), 1);
            EXPECT_EQ(log.lines().size(), 1u) << "one line for the reply";
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST(FeedBackReader, TextsAreBoundedBetweenCharacters) {
    // Three-byte characters: the bound falls inside one, which is left out whole.
    std::string han;
    while (han.size() < feedback::kMaxContent + 30) han += "汉";
    // Both texts of this one record are too long, so a single reply tests the cut inside a
    // character and the cut between one-byte digits.
    Json::Value data(Json::arrayValue);
    Json::Value element;
    element["Content"] = han;
    element["FeedTime"] = std::string(feedback::kMaxFeedTime + 10, '9');
    data.append(element);
    eng::LogCapture log;
    const std::vector<feedback::Record> records = feedback::readList(data);
    ASSERT_EQ(records.size(), 1u);
    // Integer division rounds down to whole characters: a bound of 100 bytes would keep 100 / 3 *
    // 3 = 99.
    const std::size_t whole = feedback::kMaxContent / 3 * 3;
    EXPECT_EQ(records[0].Content, han.substr(0, whole));
    EXPECT_EQ(records[0].FeedTime, std::string(feedback::kMaxFeedTime, '9'));
    EXPECT_EQ(log.count("cut"), 1);
}

TEST(FeedBackReader, OnlyTheFirstRecordsAreKept) {
    Json::Value data(Json::arrayValue);
    // Each record carries its own index as text, so the checks on the first and last show that the
    // front of the list was kept, in order.
    for (std::size_t i = 0; i < feedback::kMaxRecords + 5; ++i) {
        Json::Value element;
        element["Content"] = std::to_string(i);
        data.append(element);
    }
    eng::LogCapture log;
    const std::vector<feedback::Record> records = feedback::readList(data);
    ASSERT_EQ(records.size(), feedback::kMaxRecords);
    EXPECT_EQ(records.front().Content, "0");
    EXPECT_EQ(records.back().Content, std::to_string(feedback::kMaxRecords - 1));
    // Five records are left out, but the log gets one line for the whole reply.
    EXPECT_EQ(log.count("only the first"), 1);
}

// The text returns to the box when the send was refused and the box is empty. Anything typed in
// the meantime stays, and an accepted send leaves the box as it is.
TEST(FeedBackReader, ARefusedSendGoesBackIntoAnEmptyBox) {
    struct Case {
        int result;
        const char* boxBefore;
        bool accepted;
        const char* boxAfter;
    } const cases[] = {
        {web::kResultSuccess, "", true, ""},
        {web::kResultSuccess, "new", true, "new"},
        {web::kResultFailure, "", false, "sent text"},
        {web::kNoResponse, "", false, "sent text"},
        {web::kResultInvalidTicket, "", false, "sent text"},
        {7, "", false, "sent text"},
        {7, "typed since", false, "typed since"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        eng::LogCapture log;
        // answerSend changes the box through a reference, so each case starts from its own copy.
        std::string box = c.boxBefore;
        EXPECT_EQ(feedback::answerSend(c.result, "sent text", box), c.accepted);
        EXPECT_EQ(box, c.boxAfter);
        EXPECT_EQ(log.lines().size(), c.accepted ? 0u : 1u);
    }
}

TEST(FeedBackReader, AddressesCarryTheTextAndTheUserAsTheServiceAsks) {
    cfg::GameConfig::shared().set("web.service", "http://web.test");
    // These three characters have a meaning in addresses, so the ticket must be escaped as well: a
    // bare + is commonly read as a space in a query.
    Global::instance()->Ticket = "t+/=";
    // An unescaped & would end the content early and a # would end the query. The last character
    // is three bytes in UTF-8 and becomes three escapes, %E6%B1%89.
    EXPECT_EQ(feedback::sendUrl("a&b=c#d 汉"),
              "http://web.test/Other/FeedBack?sign=t%2B%2F%3D&content=a%26b%3Dc%23d%20%E6%B1%89");
    EXPECT_EQ(feedback::listUrl(1001), "http://web.test/Other/GetFeedBackList?userID=1001");
    // Global is shared with other tests, so the ticket is taken out again.
    Global::instance()->Ticket.clear();
}

}  // namespace
