// The one answer every reply gets: success with the reader's record, the envelope's failure with the
// failure key's text, a refusal with the text its kind asks for, and what reaches the listeners.
#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "game/session/WebService.h"
#include "tests/session/SessionTestKit.h"

using sessiontest::Recorder;

namespace {

const char* const kFirst = "ReplyAnswerTest::first";
const char* const kSecond = "ReplyAnswerTest::second";

// Runs every row through both entry points, answerOf for a screen and answer for a service, so the
// two cannot drift apart in outcome, text or use of the reader.
TEST(ReplyAnswer, OneTableOfResultsMessagesAndKeys) {
    sessiontest::startSession("http://web.test");
    using web::Outcome;
    using web::Refusal;
    const struct {
        int result;
        const char* message;
        const char* key;
        // For result 7 with "busy", kKeyAndMessage joins the key's text and the message without a
        // separator, kMessage gives "busy" alone and kKey gives the key's text alone. It has no
        // effect on kFailed rows, which use the key's text.
        Refusal refusal;
        bool takes;  // whether the reader takes the record
        Outcome outcome;
        // Null also marks the kNoReply row, where nothing is posted and answerOf is expected to
        // leave its text empty.
        const char* text;  // the failure's text; null: the reader's record is posted
    } rows[] = {
        {web::kResultSuccess, "ok", "Login_Failure", Refusal::kKeyAndMessage, true, Outcome::kSuccess,
         nullptr},
        {web::kResultSuccess, "ok", "Login_Failure", Refusal::kKeyAndMessage, false, Outcome::kFailed,
         "登录失败"},
        {web::kResultFailure, "", "Login_Failure", Refusal::kKeyAndMessage, true, Outcome::kFailed,
         "登录失败"},
        // An unreadable reply may still carry a message; the player is not shown it.
        {web::kResultFailure, "damaged", "Login_Failure", Refusal::kMessage, true, Outcome::kFailed,
         "登录失败"},
        {7, "服务器忙", "Login_Failure", Refusal::kKeyAndMessage, true, Outcome::kRefused,
         "登录失败服务器忙"},
        {web::kResultInvalidTicket, "x", "Login_Failure", Refusal::kKeyAndMessage, true, Outcome::kRefused,
         "登录失败x"},
        {web::kResultCodeNeeded, "code", "Shop_Buy_Failure", Refusal::kKeyAndMessage, true, Outcome::kRefused,
         "购买失败code"},
        {7, "busy", "Login_Failure", Refusal::kMessage, true, Outcome::kRefused, "busy"},
        {7, "busy", "Login_Failure", Refusal::kKey, true, Outcome::kRefused, "登录失败"},
        {7, "busy", nullptr, Refusal::kKeyAndMessage, true, Outcome::kRefused, "busy"},
        {7, "busy", nullptr, Refusal::kKey, true, Outcome::kRefused, ""},
        {web::kResultFailure, "", nullptr, Refusal::kKeyAndMessage, true, Outcome::kFailed, ""},
        {web::kNoResponse, "", "Login_Failure", Refusal::kKeyAndMessage, true, Outcome::kNoReply, nullptr},
    };
    for (const auto& r : rows) {
        // The key may be null in a row, so it is replaced before being added to the trace string.
        SCOPED_TRACE(std::to_string(r.result) + " " + r.message + " " + (r.key ? r.key : "no key"));
        // What a screen is told.
        int taken = 0;
        const web::Answer told = web::answerOf(
            r.result, r.message, r.key,
            [&] {
                ++taken;
                return r.takes;
            },
            r.refusal);
        EXPECT_EQ(told.outcome, r.outcome);
        EXPECT_EQ(told.succeeded(), r.outcome == Outcome::kSuccess);
        EXPECT_EQ(told.text, r.text ? r.text : "");
        // The count is 1 even in the row where the reader refuses the record: it runs, returns
        // false, and the success turns into kFailed with the key's text instead of "ok".
        EXPECT_EQ(taken, r.result == web::kResultSuccess ? 1 : 0) << "the reader runs for a success only";

        // What a service posts: one record to every listener named, in order.
        Recorder rec({kFirst, kSecond});
        eng::Integer* record = eng::Integer::create(5);
        HttpCallBackInfo* posted = nullptr;
        // Reset because the second reader adds to the same counter.
        taken = 0;
        const Outcome outcome = web::answer(
            {kFirst, kSecond}, r.result, r.message, r.key,
            [&]() -> HttpCallBackInfo* {
                ++taken;
                // A null record is how this reader refuses, matching the false returned to
                // answerOf above.
                return r.takes ? HttpCallBackInfo::create(true, "read", record, 9) : nullptr;
            },
            r.refusal, &posted);
        EXPECT_EQ(outcome, r.outcome);
        EXPECT_EQ(taken, r.result == web::kResultSuccess ? 1 : 0);
        // No reply means silence at this level: no listener hears anything and posted stays null.
        // The early continue skips the drain at the end of the loop, so the pool is drained here
        // as well.
        if (r.outcome == Outcome::kNoReply) {
            EXPECT_TRUE(rec.events.empty());
            EXPECT_EQ(posted, nullptr);
            eng::AutoreleasePool::current().drain();
            continue;
        }
        ASSERT_EQ(rec.order(), (std::vector<std::string>{kFirst, kSecond}));
        // Both listeners get the same object, not copies, so a change made by the first would be
        // visible to the second.
        EXPECT_EQ(rec.events[0].payload, rec.events[1].payload);
        EXPECT_EQ(rec.events[0].payload, posted);
        HttpCallBackInfo* info = rec.info(kFirst);
        ASSERT_NE(info, nullptr);
        if (r.text) {
            EXPECT_FALSE(info->success);
            EXPECT_STREQ(info->message, r.text);
            // A failure carries no data, even in the row where the envelope reported success but
            // the reader refused.
            EXPECT_EQ(info->getData(), nullptr);
        } else {
            EXPECT_TRUE(info->success);
            // On success the message comes from the reader's record, "read", and not from the
            // envelope's "ok".
            EXPECT_STREQ(info->message, "read");
            EXPECT_EQ(info->getData(), record);
            EXPECT_EQ(info->extra, 9);
        }
        // Drained only after the pointer comparisons, since the record and its payload come from
        // create calls and may be freed here.
        eng::AutoreleasePool::current().drain();
    }
}

TEST(ReplyAnswer, WithoutAReaderASuccessCarriesNoData) {
    sessiontest::startSession("http://web.test");
    Recorder rec({kFirst});
    EXPECT_EQ(web::answer({kFirst}, web::kResultSuccess, "m", "Login_Failure"), web::Outcome::kSuccess);
    ASSERT_NE(rec.info(kFirst), nullptr);
    EXPECT_TRUE(rec.info(kFirst)->success);
    // The envelope's "m" is dropped: without a reader, a success is expected to have an empty
    // message as well as no data.
    EXPECT_STREQ(rec.info(kFirst)->message, "");
    EXPECT_EQ(rec.info(kFirst)->getData(), nullptr);
    EXPECT_TRUE(web::answerOf(web::kResultSuccess, "m", "Login_Failure").succeeded());
    eng::AutoreleasePool::current().drain();
}

}  // namespace
