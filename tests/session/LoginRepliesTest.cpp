// The readers of the login replies, the session's refusal of a record that logs nobody in, and the web
// service's address without a scheme.
#include <gtest/gtest.h>

#include <json/reader.h>

#include "engine/services/UserDefault.h"
#include "game/config/GameConfig.h"
#include "game/platform/MConfig.h"
#include "game/session/Global.h"
#include "game/session/LoginReplies.h"
#include "game/session/UserManage.h"
#include "game/session/WebService.h"
#include "tests/session/SessionTestKit.h"

namespace {

// Accepts any JSON value, including arrays and bare scalars, which the tables below use as wrong
// replies. Bad JSON in a row fails the test and shows the text, so a typing slip is not mistaken
// for a refused reply.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
    return v;
}

TEST(LoginReplies, AccountReplies) {
    // Has no braces, so that a row can append a password field before closing the object.
    const std::string good =
        R"("AccountID":5,"SourceUserID":6,"AccountName":"guest","Sign":"s+/","LoginIP":"1.2.3.4")";
    struct Row {
        std::string data;
        // The first flag asks the reader to require a password, the second is the expected
        // outcome.
        bool password, ok;
    } const rows[] = {
        {"{" + good + "}", false, true},
        {"{" + good + "}", true, false},  // a registration brings its password
        {"{" + good + R"(,"Pwd":"k1q")" + "}", true, true},
        {"{" + good + R"(,"Pwd":"")" + "}", true, false},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":"guest","LoginIP":""})", false, false},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":"guest","Sign":"","LoginIP":""})", false, false},
        {R"({"AccountID":"5","SourceUserID":6,"AccountName":"guest","Sign":"s","LoginIP":""})", false, false},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":7,"Sign":"s","LoginIP":""})", false, false},
        {R"({"AccountID":5.5,"SourceUserID":6,"AccountName":"g","Sign":"s","LoginIP":""})", false, false},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":"g","Sign":"s"})", false, false},
        {"[1,2]", false, false},
        {"0", false, false},
    };
    for (const Row& r : rows) {
        login::AccountReply out;
        // Preset to prove that a refused reply leaves the output as it was, instead of half
        // filled.
        out.AccountName = "untouched";
        EXPECT_EQ(login::readAccountReply(parse(r.data), r.password, out), r.ok) << r.data;
        // Every accepted row is built from the same fields, so one set of expected values serves
        // them all.
        if (r.ok) {
            EXPECT_EQ(out.AccountID, 5);
            EXPECT_EQ(out.SourceUserID, 6);
            EXPECT_EQ(out.AccountName, "guest");
            EXPECT_EQ(out.Sign, "s+/");
            EXPECT_EQ(out.LoginIP, "1.2.3.4");
            if (r.password) {
                EXPECT_EQ(out.Pwd, "k1q");
            }
        } else {
            EXPECT_EQ(out.AccountName, "untouched") << r.data;
        }
    }
}

// Only Sign and UserID are required, and they must be a non-empty string and a non-zero integer.
// Other fields may be missing, but one of the wrong type, such as a number for ChatMobileServer,
// refuses the whole record.
TEST(LoginReplies, UserRecords) {
    struct Row {
        const char* data;
        bool ok;
    } const rows[] = {
        {R"({"Sign":"t","UserID":7})", true},
        {R"({"Sign":"t","UserID":7,"ChatMobileServer":"h:1","GameStatus":"2","NickName":"n"})", true},
        {R"({"UserID":7})", false},
        {R"({"Sign":"","UserID":7})", false},
        {R"({"Sign":"t"})", false},
        {R"({"Sign":"t","UserID":0})", false},
        {R"({"Sign":"t","UserID":"7"})", false},
        {R"({"Sign":3,"UserID":7})", false},
        {R"({"Sign":"t","UserID":7,"ChatMobileServer":9001})", false},
        {R"({"Sign":"t","UserID":7,"Gold":"lots"})", false},
        {R"({"Sign":"t","UserID":7,"ClubID":[3]})", false},
        {R"({"Sign":"t","UserID":7,"NickName":{}})", false},
        {R"("text")", false},
    };
    for (const Row& r : rows) {
        // A fresh reply for each row, so that no value is left from the row before.
        login::UserReply out;
        EXPECT_EQ(login::readUserReply(parse(r.data), out), r.ok) << r.data;
        if (r.ok) {
            EXPECT_EQ(out.UserID, 7);
        }
    }
    login::UserReply out;
    ASSERT_TRUE(login::readUserReply(parse(R"({"Sign":"t","UserID":7,"ChatMobileServer":"h:1"})"), out));
    EXPECT_EQ(out.ChatServer, "h:1");
    EXPECT_EQ(out.Sign, "t");
    // A server that the record does not name reads as an empty string.
    EXPECT_EQ(out.LeagueServer, "");
}

// This reader has no way to report failure: whatever is not a usable count becomes 0. That covers
// -1, the string "3", 2.5, true, and 1e12, which does not fit an int.
TEST(LoginReplies, StartMatchCount) {
    struct Row {
        const char* data;
        int count;
    } const rows[] = {
        {R"({"Count":3})", 3},   {R"({"Count":0})", 0}, {R"({"Count":-1})", 0},   {R"({"Count":"3"})", 0},
        {R"({"Count":2.5})", 0}, {R"({})", 0},          {R"({"Count":true})", 0}, {"null", 0},
        {R"({"Count":1e12})", 0}};
    for (const Row& r : rows) EXPECT_EQ(login::readStartMatchCount(parse(r.data)), r.count) << r.data;
}

// A record that would log nobody in changes neither the session nor the server addresses.
TEST(LoginReplies, RefusedRecordsChangeNothing) {
    sessiontest::FakeWeb web;  // a logged-in session with ticket "tk"
    Global* g = Global::instance();
    // The first record names a new chat server but lacks a Sign, so this value would be lost if
    // addresses were stored before the record is checked.
    MConfig::instance()->ChatHost = "keep";
    for (const char* data : {R"({"UserID":9,"ChatMobileServer":"new:1"})", R"({"Sign":"s9","UserID":0})",
                             R"({"Sign":"s9","UserID":9,"Gold":[]})"}) {
        // Both entry points are tried with each record, since either one can log a user in.
        EXPECT_FALSE(UserManage::instance()->getAllInfoByValue(parse(data))) << data;
        EXPECT_FALSE(g->LogIn(parse(data))) << data;
        EXPECT_EQ(g->Ticket, "tk");
        EXPECT_EQ(g->UserInfo->UserID, 1001);
        EXPECT_EQ(MConfig::instance()->ChatHost, "keep");
        // The ticket saved on the device has to survive too, not only the one in memory.
        EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket"), "tk");
    }
    // Logged out first, so that a refused record wrongly accepted would show in Logined.
    g->LogOut();
    EXPECT_FALSE(g->LogIn(parse(R"({"Sign":"s9"})")));
    EXPECT_FALSE(g->Logined);
    // The smallest record that is accepted, which shows that the refusals above come from the
    // records and not from the session's state.
    EXPECT_TRUE(UserManage::instance()->getAllInfoByValue(parse(R"({"Sign":"s9","UserID":9})")));
    EXPECT_TRUE(g->IsLogin());
}

TEST(WebAddress, WithoutASchemeTheServiceIsReachedEncrypted) {
    cfg::GameConfig& config = cfg::GameConfig::shared();
    // The configuration is shared by the whole process, so the value is put back at the end. The
    // checks in between use EXPECT, which lets the test run on to that line after a failure.
    const std::string saved = config.get("web.service");
    struct Row {
        const char* value;
        const char* address;
    } const rows[] = {{"http://127.0.0.1:1505", "http://127.0.0.1:1505"},
                      {"api.example.com/", "https://api.example.com"},
                      {"web.example:8080", "https://web.example:8080"},
                      {"https://secure.example//", "https://secure.example"},
                      {"", ""}};
    for (const Row& r : rows) {
        config.set("web.service", r.value);
        EXPECT_EQ(web::address(), r.address) << r.value;
    }
    config.set("web.service", saved);
}

TEST(WebAddress, TheShippedDesktopValueIsTheLocalTestService) {
    // A separate object, so loading the shipped file does not touch the shared configuration.
    cfg::GameConfig shipped;
    ASSERT_TRUE(shipped.loadFile(sessiontest::sourceDir() + "/assets/game.conf"));
    EXPECT_EQ(shipped.get("web.service"), "http://127.0.0.1:1505");
}

}  // namespace
