// Every data service's failure paths: server failure with its message, invalid ticket, missing
// response, unreadable reply and an error status, with the notifications each one posts.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Value.h"
#include "game/platform/StringUtils.h"
#include "game/session/Club.h"
#include "game/session/Coach.h"
#include "game/session/Shop.h"
#include "game/session/Signin.h"
#include "game/session/UserMail.h"
#include "game/session/UserManage.h"
#include "game/session/UserTop.h"
#include "tests/session/SessionTestKit.h"

using sessiontest::FakeWeb;
using sessiontest::Recorder;

namespace {

// Expected when the response is missing and when the HTTP status is 500, but not for a 200 with an
// unreadable body.
const char* kNet = "BaseScene::checkNetworkFailureCallback";
// Expected for result code 1, ahead of the screen's own answer.
const char* kTicket = "BaseScene::checkTicketFailureCallback";

// How a service words its failures: the key's text (+ the server's message), the server's message
// alone, or no text at all.
enum class Words { KeyPlus, KeyThenMessageAlone, MessageAlone, None };

// One service call together with everything its failures should post. The tests below all walk the
// same rows, so a new service is covered by adding one row.
struct Row {
    const char* what;
    // Runs only after the reply has been queued and the recorder is listening.
    std::function<void()> send;
    const char* path;
    std::vector<std::string> answers;  // notifications that carry the answer, in order
    Words words;
    // Null for MessageAlone and None, whose texts are built without reading it. Both KeyPlus and
    // KeyThenMessageAlone need a real key.
    const char* key;
    // Only the club list row sets this to false: its invalid ticket is answered to the two screens
    // alone.
    bool postsTicket = true;
};

// Builds a fresh vector on each call, while the mail used by two of the rows is made once and
// shared.
std::vector<Row> rows() {
    // A static can be used in the lambdas without a capture, which keeps it valid after this
    // function returns. The retain keeps the object alive when the autorelease pool is drained
    // between rows.
    static UserMailInfo* mail = [] {
        UserMailInfo* m = UserMailInfo::create();
        m->retain();
        m->ID = 3;
        return m;
    }();
    // Mail award and phone credit share one notification and one key. Add club is the only
    // KeyThenMessageAlone row: a server failure shows the server's message alone, while an
    // unreadable reply falls back to the key's text.
    return {
        {"signin",
         [] { Signin::instance()->signin(); },
         "/Other/Signin",
         {"SigninLayer::signinCallback"},
         Words::KeyPlus,
         "Signin_Failure"},
        {"signin panel",
         [] { Signin::instance()->getSigninPanel(0); },
         "/Other/GetSigninPanel",
         {"SigninLayer::getSigninPanelCallback"},
         Words::KeyPlus,
         "Signin_GetPlane_Failure"},
        {"mail info",
         [] { UserMail::instance()->getMailInfoByUrl(3); },
         "/Mail/GetUserMailInfo",
         {"MailInfoLayer::getMailInfoCallback"},
         Words::KeyPlus,
         "Mail_GetInfo_Failure"},
        {"mail award",
         [] { UserMail::instance()->getMailAward(mail); },
         "/Mail/GetMailAward",
         {"MailInfoLayer::getMailAwardCallback"},
         Words::KeyPlus,
         "Mail_GetAward_Failure"},
        {"phone credit",
         [] { UserMail::instance()->getMailTeleFee(mail, "123"); },
         "/Mail/GetMailTeleFee",
         {"MailInfoLayer::getMailAwardCallback"},
         Words::KeyPlus,
         "Mail_GetAward_Failure"},
        {"create role",
         [] { UserManage::instance()->createRoleNickName(2, "x"); },
         "/User/CreateUserByMobile",
         {"RoleSelectScene::createRoleNickNameCallback"},
         Words::KeyPlus,
         "Role_Create_Failure"},
        {"nickname",
         [] { UserManage::instance()->updateNickName("x"); },
         "/User/UpdateNickName",
         {"RoleLayer::updateNickNameCallback"},
         Words::KeyPlus,
         "NickName_Edit_Failure"},
        {"role",
         [] { UserManage::instance()->updateRoleID(3); },
         "/User/UpdateAvatarID",
         {"RoleSelectScene::updateRoleCallback"},
         Words::KeyPlus,
         "Role_Edit_Failure"},
        {"capacity",
         [] { Coach::instance()->increaseCapacity(); },
         "/Coach/IncreaseCapacity",
         {"CoachLayer::increaseCapacityCallback"},
         Words::KeyPlus,
         "Coach_AddCapacity_Failure"},
        {"talent",
         [] { Coach::instance()->upgradeTalent(1, 2); },
         "/Coach/UpgradeTalent",
         {"LearnTalentLayer::upgradeTalentCallback"},
         Words::KeyPlus,
         "Coach_UpgradeTalent_Failure"},
        {"strengthen",
         [] { Coach::instance()->strengCoach(1, 2); },
         "/Coach/PowerCoach",
         {"CoachLayer::strengCoachCallback"},
         Words::KeyPlus,
         "Coach_Power_Failure"},
        {"join",
         [] { Coach::instance()->joinCoach(1, 2, 3); },
         "/Coach/JoinCoach",
         {"CoachLayer::joinCoachCallback"},
         Words::KeyPlus,
         "Coach_Join_Failure"},
        {"fire",
         [] { Coach::instance()->fireCoach(1); },
         "/Coach/FireCoach",
         {"CoachLayer::sellCoachCallback"},
         Words::KeyPlus,
         "Coach_Fire_Failure"},
        {"coach info",
         [] { Coach::instance()->getCoachInfo(1); },
         "/Coach/GetCoachInfo",
         {"CoachLayer::getCoachInfoCallback"},
         Words::MessageAlone,
         nullptr},
        {"coach list",
         [] { Coach::instance()->getCoachList(1); },
         "/Coach/GetCoachList",
         {"CoachLayer::getCoachListCallback"},
         Words::MessageAlone,
         nullptr},
        {"members",
         [] { Club::instance()->getClubMemberList(4, 3, 1); },
         "/Club/GetClubMemberList",
         {"ClubLayer::getClubMemberListCallback"},
         Words::None,
         nullptr},
        {"add club",
         [] { Club::instance()->addClub(3); },
         "/Club/AddClub",
         {"ClubSelectLayer::addClubCallback", "MainScene::addClubCallback", "ClubGuideScene::addClubCallback",
          "ClubLayer::addClubCallback"},
         Words::KeyThenMessageAlone,
         "Club_Add_Failure"},
        {"club list",
         [] { Club::instance()->getClubList(); },
         "/Club/GetClubList",
         {"ClubSelectLayer::getClubListCallback", "ClubGuideScene::getClubListCallback"},
         Words::KeyPlus,
         "Club_GetList_Failure",
         false},
        {"shop list",
         [] { Shop::instance()->getShopList(1); },
         "/Prop/GetPropList",
         {"ShopLayer::getShopListCallback"},
         Words::KeyPlus,
         "Shop_GetList_Failure"},
        {"ranking",
         [] { UserTop::instance()->getPriceTopList(1); },
         "/Other/GetPriceRank",
         {"TopLayer::getUserTopCallback"},
         Words::None,
         nullptr},
    };
}

// Adds both scene base notifications to the row's own, so the recorder hears them and an expected
// count of zero really means they were not posted.
std::vector<std::string> names(const Row& row) {
    std::vector<std::string> all = row.answers;
    all.push_back(kNet);
    all.push_back(kTicket);
    return all;
}

// No server message can be read here, so KeyPlus shrinks to the key's text, and MessageAlone is
// left with nothing, just like None.
std::string unreadableText(const Row& row) {
    return row.words == Words::KeyPlus || row.words == Words::KeyThenMessageAlone
               ? StringUtils::getStringByKey(row.key)
               : "";
}

std::string serverText(const Row& row, const std::string& message) {
    switch (row.words) {
        case Words::KeyPlus:
            // The two parts are joined without a separator: for "busy" the result is the key's
            // text directly followed by "busy".
            return std::string(StringUtils::getStringByKey(row.key)) + message;
        case Words::KeyThenMessageAlone:
        // Here the key plays no part, so these two kinds differ only in unreadableText.
        case Words::MessageAlone:
            return message;
        case Words::None:
            break;
    }
    return "";
}

// Checks that each listed notification arrived exactly once, as a failure with the given text and
// no data. A failed ASSERT leaves only this helper, so the remaining names go unchecked while the
// calling test carries on with its next row.
void expectAnswers(const Recorder& rec, const Row& row, const std::string& text) {
    for (const std::string& name : row.answers) {
        SCOPED_TRACE(name);
        ASSERT_EQ(rec.count(name), 1);
        HttpCallBackInfo* info = rec.info(name);
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->success);
        EXPECT_EQ(std::string(info->message), text);
        EXPECT_EQ(info->getData(), nullptr);
    }
}

// Uses result 7, which is neither success nor the ticket code, so only the screens may hear of it
// and both scene base counters stay at zero.
TEST(ServiceFailure, ServerFailureCarriesTheServersMessage) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        // The fake server and the recorder are made anew for each row, so neither recorded events
        // nor queued replies carry over to the next one.
        FakeWeb web;
        Recorder rec(names(row));
        web.fail(row.path, 7, "busy");
        row.send();
        // The answer is looked for only after this frame has run, so the checks have to come after
        // it.
        sessiontest::runFrame();
        expectAnswers(rec, row, serverText(row, "busy"));
        EXPECT_EQ(rec.count(kNet), 0);
        EXPECT_EQ(rec.count(kTicket), 0);
    }
}

TEST(ServiceFailure, InvalidTicketReachesTheSceneBaseAndTheScreen) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        FakeWeb web;
        Recorder rec(names(row));
        // Result 1 is the ticket code. The message still reaches the screens, worded by the same
        // rule as any other server failure.
        web.fail(row.path, 1, "expired");
        row.send();
        sessiontest::runFrame();
        EXPECT_EQ(rec.count(kTicket), row.postsTicket ? 1 : 0);
        expectAnswers(rec, row, serverText(row, "expired"));
        if (row.postsTicket) {
            // The scene base has to hear of the ticket before any screen does. The club list row
            // is left out because it posts no ticket failure.
            EXPECT_EQ(rec.order().front(), kTicket);
        }
    }
}

TEST(ServiceFailure, MissingResponsePostsOnlyTheNetworkFailure) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.what);
        FakeWeb web;
        Recorder rec(names(row));
        web.fake->queueNullResponse(row.path);
        row.send();
        sessiontest::runFrame();
        // Comparing the whole order also proves that the screen's own notification stays away.
        // Services that do answer their screen without a response, such as the random name, have
        // tests of their own and must not be added to these rows.
        EXPECT_EQ(rec.order(), std::vector<std::string>{kNet});
    }
}

TEST(ServiceFailure, UnreadableOrErrorStatusAnswersTheUnreadableFailure) {
    // Variant 0 is a body that is not JSON, variant 1 an empty body, both with status 200, and
    // variant 2 an empty body with status 500.
    for (int variant = 0; variant < 3; ++variant) {
        for (const Row& row : rows()) {
            SCOPED_TRACE(std::string(row.what) + " variant " + std::to_string(variant));
            FakeWeb web;
            Recorder rec(names(row));
            if (variant == 0) web.fake->queueAnswer(200, "<html>not json", row.path);
            if (variant == 1) web.fake->queueAnswer(200, "", row.path);
            if (variant == 2) web.fake->queueAnswer(500, "", row.path);
            row.send();
            sessiontest::runFrame();
            // Status 500 posts the network failure and still answers the screen, whereas a missing
            // response posts the network failure alone.
            EXPECT_EQ(rec.count(kNet), variant == 2 ? 1 : 0);
            EXPECT_EQ(rec.count(kTicket), 0);
            expectAnswers(rec, row, unreadableText(row));
        }
    }
}

}  // namespace

namespace {

// Replies whose values have the wrong types or sizes must read as zeros and empties, never throw.
TEST(ServiceFailure, TypeConfusedRepliesAreReadSafely) {
    // The bodies put a string, an array or an object where another type is expected, use numbers
    // far out of integer range, and break the envelope itself: text in Success, data that cannot
    // be decoded, and an array at the top level.
    const char* bodies[] = {
        R"({"Success":1,"Data":"text"})",
        R"({"Success":1,"Data":[1,"x",null,[2],{"CoachID":"7","TalentList":"no"}]})",
        R"({"Success":1,"Data":{"TalentList":5,"CoachInfo":"x","ContinueAwardList":{"a":1},"Gold":1e300,
            "Diamond":-1e300,"Capacity":"12abc","CoachID":{"x":1},"Count":true}})",
        R"({"Success":"-1","MsgNo":"x","Message":5})",
        R"({"Success":1,"Compress":1,"Data":"!!!not base64!!!"})",
        R"([1,2,3])",
    };
    for (const char* body : bodies) {
        for (const Row& row : rows()) {
            SCOPED_TRACE(std::string(row.what) + ": " + body);
            FakeWeb web;
            Recorder rec(names(row));
            web.fake->queueAnswer(200, body, row.path);
            row.send();
            sessiontest::runFrame();
            // Whether such a body counts as a success differs by service, so no outcome is
            // checked. The rule is only that nothing throws and that the first notification is not
            // posted twice.
            EXPECT_LE(rec.count(row.answers.front()), 1);
        }
    }
    // One body sends Gold as 1e300, which does not fit a 64-bit integer. Whatever the session
    // keeps from it must not be negative.
    EXPECT_GE(Global::instance()->UserInfo->Gold, 0);
}

}  // namespace

namespace {

// The carousel's change button waits for this answer: every outcome must arrive, a failed one without a name.
TEST(ServiceFailure, RandomNameAnswersEveryOutcome) {
    const char* kName = "RoleSelectScene::getRandomNickNameCallback";
    struct Case {
        const char* what;
        // Takes the fake server as a parameter because each case gets a new one inside the loop,
        // after this table has been built.
        std::function<void(FakeWeb&)> reply;
        const char* name;  // null: no name comes with the answer
    } cases[] = {
        {"success", [](FakeWeb& web) { web.ok("/User/RandomNickName", R"({"NickName":"rn"})"); }, "rn"},
        {"failure", [](FakeWeb& web) { web.fail("/User/RandomNickName", 7, "busy"); }, nullptr},
        {"invalid ticket", [](FakeWeb& web) { web.fail("/User/RandomNickName", 1, "expired"); }, nullptr},
        {"unreadable",
         [](FakeWeb& web) { web.fake->queueAnswer(200, "<html>not json", "/User/RandomNickName"); }, nullptr},
        {"error status", [](FakeWeb& web) { web.fake->queueAnswer(500, "", "/User/RandomNickName"); },
         nullptr},
        {"no response", [](FakeWeb& web) { web.fake->queueNullResponse("/User/RandomNickName"); }, nullptr},
        {"empty name", [](FakeWeb& web) { web.ok("/User/RandomNickName", R"({"NickName":""})"); }, nullptr},
        {"no data", [](FakeWeb& web) { web.ok("/User/RandomNickName", "null"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWeb web;
        Recorder rec({kName});
        c.reply(web);
        UserManage::instance()->getRandomNickName(3);
        sessiontest::runFrame();
        // Exactly one answer is needed even for the missing response, where the services in rows()
        // leave their screen without one.
        ASSERT_EQ(rec.count(kName), 1);
        // This notification carries a bare string instead of an HttpCallBackInfo. A dynamic_cast
        // of null gives null, so the line also holds for the failed cases.
        auto* name = dynamic_cast<eng::String*>(rec.last(kName));
        if (c.name) {
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->getString(), c.name);
        } else {
            // Checks the payload itself, because a null result of the cast could also mean an
            // object of another type.
            EXPECT_EQ(rec.last(kName), nullptr);
        }
    }
}

}  // namespace
