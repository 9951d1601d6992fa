// The readers of the login and hall replies: what each takes, what it refuses, that a refusal changes
// nothing and says why without the secret; the session's refusal of a record that logs nobody in; and the
// web service's address the account requests go to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <json/reader.h>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "game/config/GameConfig.h"
#include "game/platform/MConfig.h"
#include "game/session/AccountService.h"
#include "game/session/Global.h"
#include "game/session/UserManage.h"
#include "game/session/WebService.h"
#include "tests/session/SessionTestKit.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; on
// bad JSON the test fails but carries on. The parser lets through a bare "0" and text bytes that
// are not valid UTF-8, so refusing those is left to the account readers under test.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << text;
    return v;
}

// Builds the expected record in one expression so that it can stand inside a table row. The sign
// is a std::string because one row passes a generated text of the greatest permitted length.
account::AccountReply accountOf(int id, int source, const char* name, const std::string& sign, const char* ip,
                                const char* pwd) {
    account::AccountReply r;
    r.AccountID = id;
    r.SourceUserID = source;
    r.AccountName = name;
    r.Sign = sign;
    r.LoginIP = ip;
    r.Pwd = pwd;
    return r;
}

// Compares field by field, so a failure shows which field differs. A field added to AccountReply
// has to be added here too, or these tests will not notice a wrong value in it.
void expectSame(const account::AccountReply& got, const account::AccountReply& want) {
    EXPECT_EQ(got.AccountID, want.AccountID);
    EXPECT_EQ(got.SourceUserID, want.SourceUserID);
    EXPECT_EQ(got.AccountName, want.AccountName);
    EXPECT_EQ(got.Sign, want.Sign);
    EXPECT_EQ(got.LoginIP, want.LoginIP);
    EXPECT_EQ(got.Pwd, want.Pwd);
}

// Each row goes through both readers. They share their demands on the ids, name, sign and address;
// a registration additionally needs a non-empty "Pwd", so several rows pass as a login and fail as
// a registration, while no row does the reverse.
TEST(AccountReplies, LoginAndRegistrationReplies) {
    const std::string good =
        R"("AccountID":5,"SourceUserID":6,"AccountName":"guest","Sign":"s+/=","LoginIP":"1.2.3.4")";
    // One byte over the limit, to be refused, with its counterpart below exactly at the limit, to
    // be taken. The expected log texts spell the limit out as 255, so they have to follow if
    // kMaxReplyText changes.
    const std::string longText(account::kMaxReplyText + 1, 'x');
    const std::string longest(account::kMaxReplyText, 'y');
    const account::AccountReply guest = accountOf(5, 6, "guest", "s+/=", "1.2.3.4", "");
    const account::AccountReply guestPwd = accountOf(5, 6, "guest", "s+/=", "1.2.3.4", "k1q");
    // Fills the expected record of rows that both readers refuse; it is never compared, since only
    // accepted rows look at theirs.
    const account::AccountReply none;
    // The two flags say which reader takes the reply. Where only the login does, the logged text
    // is the registration's reason: the first row is a good login whose refusal as a registration
    // reads no "Pwd". Null stands in the one row that both take.
    const struct {
        std::string data;
        bool login, registration;
        account::AccountReply read;  // what a reader that takes the reply gives
        const char* logged;          // a part of the refusal's log line
    } cases[] = {
        {"{" + good + "}", true, false, guest, "no \"Pwd\""},  // a registration brings its password
        {"{" + good + R"(,"Pwd":"k1q")" + "}", true, true, guestPwd, nullptr},
        {"{" + good + R"(,"Pwd":"")" + "}", true, false, guest, "\"Pwd\" is empty"},
        {R"({"AccountID": 8001, "SourceUserID": 8002, "AccountName": "张三", "Sign": "s+/=",
             "LoginIP": "10.0.0.1"})",
         true, false, accountOf(8001, 8002, "张三", "s+/=", "10.0.0.1", ""), "no \"Pwd\""},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":"guest","LoginIP":""})", false, false, none,
         "no \"Sign\""},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "LoginIP": ""})", false, false, none,
         "no \"Sign\""},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":"guest","Sign":"","LoginIP":""})", false, false,
         none, "\"Sign\" is empty"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": "", "LoginIP": ""})", false,
         false, none, "\"Sign\" is empty"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": null, "LoginIP": ""})", false,
         false, none, "no \"Sign\""},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": ")" + longText +
             R"(", "LoginIP": ""})",
         false, false, none, "longer than 255 bytes"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": ")" + longest +
             R"(", "LoginIP": ""})",
         true, false, accountOf(1, 2, "a", longest, "", ""), "no \"Pwd\""},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":7,"Sign":"s","LoginIP":""})", false, false, none,
         "\"AccountName\" is not a text"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": 7, "Sign": "s", "LoginIP": ""})", false, false,
         none, "\"AccountName\" is not a text"},
        // The name is the service's to give: an empty one is taken as it stands.
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "", "Sign": "s", "LoginIP": ""})", true, false,
         accountOf(1, 2, "", "s", "", ""), "no \"Pwd\""},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a\u0000b", "Sign": "s", "LoginIP": ""})",
         false, false, none, "not well-formed"},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": "s", "LoginIP": ")" +
             std::string("\xC3\x28") + R"("})",
         false, false, none, "\"LoginIP\" is longer than 255 bytes or not well-formed"},
        // Numbers are the service's integers: a text, a fraction, a boolean or one beyond int is damage.
        {R"({"AccountID":"5","SourceUserID":6,"AccountName":"guest","Sign":"s","LoginIP":""})", false, false,
         none, "\"AccountID\" holds no integer"},
        {R"({"AccountID": 1, "SourceUserID": "2", "AccountName": "a", "Sign": "s", "LoginIP": "", "Pwd": "k1q"})",
         false, false, none, "\"SourceUserID\" holds no integer"},
        {R"({"AccountID":5.5,"SourceUserID":6,"AccountName":"g","Sign":"s","LoginIP":""})", false, false,
         none, "\"AccountID\" holds no integer"},
        {R"({"AccountID":true,"SourceUserID":6,"AccountName":"g","Sign":"s","LoginIP":""})", false, false,
         none, "\"AccountID\" holds no integer"},
        {R"({"AccountID": 1e12, "SourceUserID": 2, "AccountName": "a", "Sign": "s", "LoginIP": ""})", false,
         false, none, "\"AccountID\" holds no integer"},
        {R"({"SourceUserID": 2, "AccountName": "a", "Sign": "s", "LoginIP": ""})", false, false, none,
         "\"AccountID\" holds no integer"},
        {R"({"AccountID":5,"SourceUserID":6,"AccountName":"g","Sign":"s"})", false, false, none,
         "no \"LoginIP\""},
        {R"({"AccountID": 1, "SourceUserID": 2, "AccountName": "a", "Sign": "s"})", false, false, none,
         "no \"LoginIP\""},
        {"[1,2]", false, false, none, "not an object"},
        {"0", false, false, none, "not an object"},
    };
    for (const auto& c : cases) {
        // All rows run inside one test, so the trace adds the row's JSON to a failure message to
        // tell which one broke.
        SCOPED_TRACE(c.data);
        const Json::Value data = parse(c.data);
        // One capture spans both readers, so the text looked for may come from either, and the
        // checks for secrets cover both.
        eng::LogCapture log;
        account::AccountReply login;
        // A marker value: if a refused reply wrote its name before a later field failed, "before"
        // would be gone.
        login.AccountName = "before";
        EXPECT_EQ(account::readLoginReply(data, login), c.login);
        if (c.login) {
            // The table holds what a registration yields, so the login works on a changed copy.
            // For the row with "k1q" the login must leave Pwd empty although the reply carries
            // one.
            account::AccountReply want = c.read;
            want.Pwd.clear();  // a login reads no password
            expectSame(login, want);
        } else {
            EXPECT_EQ(login.AccountName, "before");  // refused: the record is unchanged
        }
        // A fresh record, so nothing the login reader filled in can pass for the registration's
        // work.
        account::AccountReply registration;
        registration.AccountName = "before";
        EXPECT_EQ(account::readRegistrationReply(data, registration), c.registration);
        if (c.registration) {
            expectSame(registration, c.read);
        } else {
            EXPECT_EQ(registration.AccountName, "before");
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // Neither a sign nor a password is ever logged.
        EXPECT_FALSE(log.contains("s+/="));
        // This matters on the refusal path as well: the row whose "SourceUserID" is the text "2"
        // carries "k1q" and is refused.
        EXPECT_FALSE(log.contains("k1q"));
    }
}

// A record needs a non-empty text "Sign" of at most 255 bytes and a non-zero integer "UserID".
// Other fields may be missing or null, but one that is present with a wrong type refuses the whole
// record. Secondary numbers may come as text, so "LevelID":"-3" is taken, whereas "UserID":"7" is
// not.
TEST(AccountReplies, UserRecords) {
    const std::string longText(account::kMaxReplyText + 1, 'x');
    const struct {
        std::string data;
        bool read;
        const char* logged;  // null: only refused
    } cases[] = {
        {R"({"Sign":"t","UserID":7})", true, nullptr},
        {R"({"Sign":"t","UserID":7,"ChatMobileServer":"h:1","GameStatus":"2","NickName":"n"})", true,
         nullptr},
        {R"({"Sign": "tk", "UserID": 1001, "NickName": "n"})", true, nullptr},
        {R"({"Sign":"t","UserID":7,"Gold":-5,"ClubID":null,"LevelID":"-3","AccountName":"a"})", true,
         nullptr},
        {R"({"UserID":7})", false, "no \"Sign\""},
        {R"({"UserID": 1001})", false, "no \"Sign\""},
        {R"({"Sign":"","UserID":7})", false, "\"Sign\" is empty"},
        {R"({"Sign": "", "UserID": 1001})", false, "\"Sign\" is empty"},
        {R"({"Sign":")" + longText + R"(","UserID":7})", false, "\"Sign\" is longer than 255 bytes"},
        {R"({"Sign":3,"UserID":7})", false, "\"Sign\" is not a text"},
        {R"({"Sign": ["tk"], "UserID": 5})", false, "\"Sign\" is not a text"},
        {R"({"Sign":"t"})", false, "\"UserID\" holds no integer"},
        {R"({"Sign": "tk"})", false, "\"UserID\" holds no integer"},
        {R"({"Sign":"t","UserID":0})", false, "\"UserID\" is 0"},
        {R"({"Sign": "tk", "UserID": 0})", false, "\"UserID\" is 0"},
        {R"({"Sign":"t","UserID":"7"})", false, "\"UserID\" holds no integer"},
        {R"({"Sign": "tk", "UserID": "1001"})", false, "\"UserID\" holds no integer"},
        {R"({"Sign":"t","UserID":7.5})", false, "\"UserID\" holds no integer"},
        {R"({"Sign":"t","UserID":true})", false, "\"UserID\" holds no integer"},
        {R"({"Sign":"t","UserID":7,"ChatMobileServer":9001})", false, "\"ChatMobileServer\" is not a text"},
        {R"({"Sign":"t","UserID":7,"LeagueMobileServer":"h\u0000:1"})", false,
         "\"LeagueMobileServer\" is longer than 255 bytes or not well-formed"},
        {R"({"Sign":"t","UserID":7,"NickName":")" + longText + R"("})", false,
         "\"NickName\" is longer than 255 bytes"},
        {R"({"Sign":"t","UserID":7,"Gold":"lots"})", false, "\"Gold\" is neither an integer"},
        {R"({"Sign":"t","UserID":7,"Exp":"-"})", false, "\"Exp\" is neither an integer"},
        {R"({"Sign":"t","UserID":7,"ClubID":[3]})", false, "\"ClubID\" is neither an integer"},
        {R"({"Sign":"t","UserID":7,"NickName":{}})", false, "\"NickName\" is not a text"},
        {R"("text")", false, "not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // A new record for each row, so the zero id and empty sign checked after a refusal show
        // that nothing was written into it.
        account::UserRecord user;
        eng::LogCapture log;
        EXPECT_EQ(account::readUserRecord(parse(c.data), user), c.read);
        if (c.read) {
            // The table mixes two samples, sign "t" with id 7 and sign "tk" with id 1001, so
            // either value is accepted here.
            EXPECT_TRUE(user.Sign == "t" || user.Sign == "tk");
            EXPECT_TRUE(user.UserID == 7 || user.UserID == 1001);
        } else {
            EXPECT_EQ(user.UserID, 0);
            EXPECT_EQ(user.Sign, "");
            // The text is handed on without a null check, so a row expected to be refused has to
            // supply one.
            EXPECT_TRUE(log.contains(c.logged));
        }
        // The quotes belong to the search: it looks for the sign printed as a value, not for the
        // two letters inside some other word.
        EXPECT_FALSE(log.contains("\"tk\""));
    }
    account::UserRecord user;
    // Follows the server addresses from their JSON names to the record's fields:
    // "ChatMobileServer" arrives in ChatServer and so on. An empty text and a null both come out
    // as an empty address and do not refuse the record.
    ASSERT_TRUE(account::readUserRecord(
        parse(R"({"Sign":"t","UserID":7,"ChatMobileServer":"h:1","ChallengeMobileServer":"c:2",
                  "CompeteMobileServer":"","LeagueMobileServer":null})"),
        user));
    EXPECT_EQ(user.Sign, "t");
    EXPECT_EQ(user.ChatServer, "h:1");
    EXPECT_EQ(user.ChallengeServer, "c:2");
    EXPECT_EQ(user.CompeteServer, "");
    EXPECT_EQ(user.LeagueServer, "");
}

// Only a non-empty text counts as a name here, unlike in the login reply, where an empty
// "AccountName" is accepted.
TEST(AccountReplies, ResetRepliesNeedTheAccountName) {
    const struct {
        const char* data;
        const char* name;  // null: refused
    } cases[] = {
        {R"({"AccountName": "guest0001"})", "guest0001"},
        {R"({"AccountName": ""})", nullptr},
        {R"({"AccountName": 5})", nullptr},
        {R"({})", nullptr},
        {"0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Preset so that the last check can tell a refusal that left the output alone from one
        // that cleared it.
        std::string name = "before";
        EXPECT_EQ(account::readResetReply(parse(c.data), name), c.name != nullptr);
        EXPECT_EQ(name, c.name ? c.name : "before");
    }
}

// The reader has no way to report failure, so 0 stands both for a real zero and for anything
// unusable: a negative number, a text, a fraction, a boolean, a value beyond int such as 1e12, a
// missing field, or a reply that is no object.
TEST(AccountReplies, StartMatchCount) {
    const struct {
        const char* data;
        int count;
    } cases[] = {{R"({"Count":3})", 3},    {R"({"Count":0})", 0},
                 {R"({"Count":-1})", 0},   {R"({"Count":"3"})", 0},
                 {R"({"Count":2.5})", 0},  {R"({})", 0},
                 {R"({"Count":true})", 0}, {"null", 0},
                 {R"({"Count":1e12})", 0}, {"[3]", 0}};
    for (const auto& c : cases) EXPECT_EQ(account::readStartMatchCount(parse(c.data)), c.count) << c.data;
}

// A record that would log nobody in changes neither the session nor the server addresses.
TEST(AccountReplies, RefusedRecordsChangeNothing) {
    sessiontest::FakeWeb web;  // a logged-in session with ticket "tk"
    Global* g = Global::instance();
    // A marker address. Two of the records below name "new:1", which would replace it if addresses
    // were applied before the record had been checked.
    MConfig::instance()->ChatHost = "keep";
    // Each record fails for a different reason: no sign, a zero id, an array for "Gold", and an id
    // given as text. The third has a good sign and id, so it shows that a secondary field alone is
    // enough to refuse a login.
    for (const char* data : {R"({"UserID":9,"ChatMobileServer":"new:1"})", R"({"Sign":"s9","UserID":0})",
                             R"({"Sign":"s9","UserID":9,"Gold":[]})",
                             R"({"Sign":"s9","UserID":"9","ChatMobileServer":"new:1"})"}) {
        // Both ways in are tried, the direct call and LogIn(), since each must leave the running
        // session as it was.
        EXPECT_FALSE(UserManage::instance()->getAllInfoByValue(parse(data))) << data;
        EXPECT_FALSE(g->LogIn(parse(data))) << data;
        EXPECT_EQ(g->Ticket, "tk");
        EXPECT_EQ(g->UserInfo->UserID, 1001);
        EXPECT_EQ(MConfig::instance()->ChatHost, "keep");
        // The ticket is also kept in the settings store, so a refused record must not reach that
        // copy either.
        EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket"), "tk");
    }
    // The refusals above met a session that was already logged in. Starting from a logged-out one
    // shows that a record with a sign but no id does not turn the login on.
    g->LogOut();
    EXPECT_FALSE(g->LogIn(parse(R"({"Sign":"s9"})")));
    EXPECT_FALSE(g->Logined);
    // A good record is enough by itself: getAllInfoByValue() leaves the session logged in without
    // a call to LogIn().
    EXPECT_TRUE(UserManage::instance()->getAllInfoByValue(parse(R"({"Sign":"s9","UserID":9})")));
    EXPECT_TRUE(g->IsLogin());
}

// Whether a login named the lobby server is the stored record's: a refused record leaves it as it was.
TEST(AccountReplies, TheStoredRecordSaysWhetherTheLobbyServerWasNamed) {
    sessiontest::FakeWeb web;
    UserManage* users = UserManage::instance();
    // The address is split at the colon, so "chat:8001" becomes host "chat" and port "8001", the
    // port staying a text.
    ASSERT_TRUE(
        users->getAllInfoByValue(parse(R"({"Sign":"s1","UserID":9,"ChatMobileServer":"chat:8001"})")));
    EXPECT_TRUE(users->lobbyServerNamed());
    EXPECT_EQ(MConfig::instance()->ChatHost, "chat");
    EXPECT_EQ(MConfig::instance()->ChatPort, "8001");
    EXPECT_FALSE(users->getAllInfoByValue(parse(R"({"Sign":"s2","UserID":0})")));
    // The refused record named no server. Had the flag been updated before the id was checked, it
    // would be false here.
    EXPECT_TRUE(users->lobbyServerNamed());
    ASSERT_TRUE(users->getAllInfoByValue(parse(R"({"Sign":"s3","UserID":9})")));
    // After an accepted record without a server the flag turns false while the old host stays in
    // place. A filled ChatHost therefore does not tell whether the latest login named a server;
    // only lobbyServerNamed() does.
    EXPECT_FALSE(users->lobbyServerNamed());
    EXPECT_EQ(MConfig::instance()->ChatHost, "chat") << "an empty value keeps the pair";
}

TEST(WebAddress, WithoutASchemeTheServiceIsReachedEncrypted) {
    cfg::GameConfig& config = cfg::GameConfig::shared();
    // The configuration is shared with the other tests in this process, so the old value is kept
    // and put back at the end. The loop uses EXPECT, which does not leave the function, so a
    // failed row still reaches the restoring line.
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
    // A separate object instead of the shared configuration, so the value can only come from the
    // file and loading it changes nothing for other tests.
    cfg::GameConfig shipped;
    // The file is read from the source tree, so the test depends on sourceDir() pointing there.
    // Without the file the comparison below would say nothing, hence the ASSERT.
    ASSERT_TRUE(shipped.loadFile(sessiontest::sourceDir() + "/assets/game.conf"));
    EXPECT_EQ(shipped.get("web.service"), "http://127.0.0.1:1505");
}

}  // namespace
