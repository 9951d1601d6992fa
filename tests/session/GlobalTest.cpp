// Session record: wealth, experience and level arithmetic, broadcasts, tables, queues, login state.
#include <gtest/gtest.h>

#include <cstring>

#include <json/reader.h>

#include "engine/base/Value.h"
#include "engine/services/UserDefault.h"
#include "game/platform/MConfig.h"
#include "game/session/Global.h"
#include "game/session/UserManage.h"
#include "tests/session/SessionTestKit.h"

using sessiontest::FakeWeb;
using sessiontest::Recorder;

namespace {

// The notices the recorder is asked to follow. Checks that nothing was posted speak for these
// names, so a new notice has to be added here to be seen.
const std::vector<std::string> kBroadcasts = {
    "GLOBAL_OB_UpdateWealth",    "GLOBAL_OB_UpdateExp", "GLOBAL_OB_LevelUp", "GLOBAL_OB_UpdatePrice",
    "GLOBAL_OB_UpdatePriceName", "GLOBAL_OB_ChatInfo",  "GLOBAL_OB_CupInfo", "GLOBAL_OB_FirstPay"};

// The root need not be an object: "0" gives the number 0, which some tests use as a reply that
// must change nothing.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// Takes pairs of level ID and the experience needed to leave that level. The table goes in through
// UserManage and is read by Global.
void setLevels(std::initializer_list<std::pair<int, int>> levels) {
    Json::Value list(Json::arrayValue);
    for (auto& l : levels) {
        Json::Value e;
        e["ID"] = l.first;
        e["Exp"] = l.second;
        list.append(e);
    }
    UserManage::instance()->setLevelList(list);
}

// Global is one object for all tests, so values written to it last beyond a test. The tests
// therefore set the level, experience or index they start from. The ticket "tk" seen in request
// addresses comes with FakeWeb.
class GlobalTest : public ::testing::Test {
protected:
    FakeWeb web;
    Global* g = Global::instance();
    Recorder rec{kBroadcasts};
};

TEST_F(GlobalTest, UpdateWealthPostsOnlyForARealChange) {
    // Three zero amounts are no change, so no notice goes out.
    g->UpdateWealth(0, 0, 0);
    EXPECT_EQ(rec.count("GLOBAL_OB_UpdateWealth"), 0);
    g->UpdateWealth(0, 5, 0);
    EXPECT_EQ(rec.count("GLOBAL_OB_UpdateWealth"), 1);
    EXPECT_EQ(g->UserInfo->Gold, 5);
}

TEST_F(GlobalTest, WealthRecordRoundTripsAtItsOffsets) {
    // The seven ints fill 28 of the 44 bytes and the rest stays zero. The raw bytes are copied
    // into the struct so that the test depends on field offsets, not on field names.
    unsigned char bytes[44] = {};
    int values[7] = {99, 1, 2, 3, 4, 5, 6};
    std::memcpy(bytes, values, sizeof values);
    tagWEALTH w;
    std::memcpy(&w, bytes, sizeof w);
    g->SetWealth(&w);
    EXPECT_EQ(rec.count("GLOBAL_OB_UpdateWealth"), 1);
    tagWEALTH back = g->GetWealth();
    // The leading 99 is not kept: the record built by GetWealth has 0 there. The others return
    // from their places, Price from index 5 and LevelID from index 6.
    EXPECT_EQ(back.Reserved0, 0);
    EXPECT_EQ(back.Diamond, 1);
    EXPECT_EQ(back.LevelID, 6);
    EXPECT_EQ(g->UserInfo->Price, 5);
}

TEST_F(GlobalTest, UpdateExpClimbsLevelsAndPostsTheCombinedLevels) {
    setLevels({{3, 100}, {4, 200}, {5, 300}});
    g->UserInfo->LevelID = 3;
    g->UserInfo->Exp = 80;
    // 80 + 250 = 330. Level 3 takes 100 and leaves 230, level 4 takes 200 and leaves 30, and level
    // 5 needs 300, so the climb ends there.
    g->UpdateExp(250);
    EXPECT_EQ(g->UserInfo->LevelID, 5);
    EXPECT_EQ(g->UserInfo->Exp, 30);
    // The experience notice comes first, and a climb over two levels gives one level-up notice,
    // not two.
    ASSERT_EQ(rec.order(), (std::vector<std::string>{"GLOBAL_OB_UpdateExp", "GLOBAL_OB_LevelUp"}));
    // Both levels are packed into one int as old x 10000 + new: 3 x 10000 + 5 = 30005.
    EXPECT_EQ(static_cast<eng::Integer*>(rec.last("GLOBAL_OB_LevelUp"))->getValue(), 30005);
}

TEST_F(GlobalTest, UpdateExpPastTheTableKeepsTheRestAtTheFirstUnknownLevel) {
    setLevels({{3, 100}, {4, 200}});
    g->UserInfo->LevelID = 3;
    g->UserInfo->Exp = 0;
    // 1000 - 100 - 200 = 700. Level 5 has no row, so nothing says what it costs and the climb
    // stops with the rest kept.
    g->UpdateExp(1000);
    EXPECT_EQ(g->UserInfo->LevelID, 5);
    EXPECT_EQ(g->UserInfo->Exp, 700);
}

TEST_F(GlobalTest, UpdateExpIgnoresNonPositiveAndLevelZero) {
    // Level 0 has a row of its own, so the missing notices for it come from the level and not from
    // a failed lookup.
    setLevels({{0, 0}, {3, 100}});
    g->UserInfo->LevelID = 3;
    g->UpdateExp(0);
    g->UpdateExp(-4);
    g->UserInfo->LevelID = 0;
    g->UpdateExp(50);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(GlobalTest, UpdateExpEndsOnATableWithZeroRequirements) {
    setLevels({{3, 0}, {4, 0}, {5, 0}});
    g->UserInfo->LevelID = 3;
    // With a requirement of 0 a step uses up no experience, so running out cannot end the loop. It
    // ends at level 6, which has no row, with the 10 points untouched.
    g->UpdateExp(10);
    EXPECT_EQ(g->UserInfo->LevelID, 6);
    EXPECT_EQ(g->UserInfo->Exp, 10);
}

TEST_F(GlobalTest, UpdateExpStopsAtTheHighestLevel) {
    // Level 9999 has a row too, and the 40 points left would pay for it, so the stop at 9999 comes
    // from the limit and not from the table.
    setLevels({{9998, 10}, {9999, 10}, {2147483647, 10}});
    g->UserInfo->LevelID = 9998;
    g->UpdateExp(50);
    EXPECT_EQ(g->UserInfo->LevelID, 9999);
    EXPECT_EQ(g->UserInfo->Exp, 40);
    // 9998 x 10000 + 9999 = 99989999. The new level has four digits in this number, so 9999 is the
    // highest it can carry.
    EXPECT_EQ(static_cast<eng::Integer*>(rec.last("GLOBAL_OB_LevelUp"))->getValue(), 99989999);
    rec.clear();
    // At the largest int, one more step would overflow. The row for this level makes sure a lookup
    // alone does not prevent it.
    g->UserInfo->LevelID = 2147483647;
    g->UpdateExp(50);
    EXPECT_EQ(g->UserInfo->LevelID, 2147483647);
    EXPECT_EQ(rec.count("GLOBAL_OB_LevelUp"), 0);
}

// A level below the first (from a user record or a lobby push) is no place to climb from: the level-up
// notice could not carry it.
TEST_F(GlobalTest, UpdateExpDoesNotClimbFromALevelBelowTheFirst) {
    // For -300000 both the level and the one after it have rows, so a climb would be possible by
    // the table alone. Packed, it would be -300000 x 10000 = -3000000000, which does not fit an
    // int.
    setLevels({{-300000, 10}, {-299999, 10}, {0, 10}});
    for (int level : {-300000, -1}) {
        rec.clear();
        g->UserInfo->LevelID = level;
        g->UserInfo->Exp = 0;
        g->UpdateExp(50);
        EXPECT_EQ(g->UserInfo->LevelID, level);
        // The experience is still added; just the climb is left out.
        EXPECT_EQ(g->UserInfo->Exp, 50);
        EXPECT_EQ(rec.count("GLOBAL_OB_LevelUp"), 0);
    }
}

// Each case sends one reply against stored values. A price id replacing 0 is stored without a
// notice, while one replacing 1 is announced. A lower level is ignored, a higher one is stored and
// announced, and -1 counts as not given. Level 10000 packed with 5 would be 60000, which reads as
// level 6 and 0.
TEST_F(GlobalTest, UpdateWealthLevelTable) {
    struct Case {
        const char* reply;
        int priceId, level;  // stored before
        int wantPriceId, wantLevel, wantExp;
        std::vector<std::string> posts;
    };
    const Case cases[] = {
        {R"({"PriceID":2})", 0, 3, 2, 3, 40, {}},
        {R"({"PriceID":3})", 1, 3, 3, 3, 40, {"GLOBAL_OB_UpdatePriceName"}},
        {R"({"LevelID":2})", 1, 5, 1, 5, 40, {}},
        {R"({"LevelID":6})", 1, 5, 1, 6, 40, {"GLOBAL_OB_LevelUp"}},
        // The level-up notice packs both levels into one int: a level past the highest is no level.
        {R"({"LevelID":9999})", 1, 5, 1, 9999, 40, {"GLOBAL_OB_LevelUp"}},
        {R"({"LevelID":10000})", 1, 5, 1, 5, 40, {}},
        {R"({"LevelID":2147483615})", 1, 3, 1, 3, 40, {}},
        {R"({"Gold":7,"Medal":-1})", 1, 3, 1, 3, 40, {"GLOBAL_OB_UpdateWealth"}},
        // Without "Exp" the stored experience stays.
        {R"({"Diamond":1})", 1, 3, 1, 3, 40, {"GLOBAL_OB_UpdateWealth"}},
        {R"({"Exp":-1})", 1, 3, 1, 3, 40, {}},
        {R"({"Exp":9})", 1, 3, 1, 3, 9, {}},
        {"0", 1, 3, 1, 3, 40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        rec.clear();
        // Set anew for each case, since the previous reply may have changed them in the shared
        // record.
        g->UserInfo->PriceID = c.priceId;
        g->UserInfo->LevelID = c.level;
        g->UserInfo->Exp = 40;
        g->UpdateWealthLevel(parse(c.reply));
        EXPECT_EQ(g->UserInfo->PriceID, c.wantPriceId);
        EXPECT_EQ(g->UserInfo->LevelID, c.wantLevel);
        EXPECT_EQ(g->UserInfo->Exp, c.wantExp);
        // The whole list is compared, so an extra notice fails a case just as a missing one does.
        EXPECT_EQ(rec.order(), c.posts);
    }
}

TEST_F(GlobalTest, UpdatePriceAsksForFreshWealth) {
    g->UpdatePrice(0);
    EXPECT_TRUE(web.fake->requests().empty());
    g->UpdatePrice(30);
    // The notice and the request both come from the call itself: no frame is run and no reply is
    // needed.
    EXPECT_EQ(rec.count("GLOBAL_OB_UpdatePrice"), 1);
    EXPECT_NE(web.lastUrl().find("/User/GetUserWealth?sign=tk"), std::string::npos);
}

TEST_F(GlobalTest, TableLookupsAndExpEnd) {
    setLevels({{3, 100}, {4, 200}});
    g->UserInfo->LevelID = 4;
    EXPECT_EQ(g->getExpEnd(), 200);
    // A level without a row gives 0 as its requirement, and the lookup itself gives null, so
    // callers have to check it.
    g->UserInfo->LevelID = 9;
    EXPECT_EQ(g->getExpEnd(), 0);
    EXPECT_EQ(g->getLevelInfoByLevelID(7), nullptr);
    // Skill rows are found by UnLockLevel, not by SkillID: asking for 4 gives the row with skill
    // 9.
    UserManage::instance()->setSkillLevelList(parse(R"([{"UnLockLevel":4,"SkillID":9}])"));
    ASSERT_NE(g->getSkillLevelInfoByLevelID(4), nullptr);
    EXPECT_EQ(g->getSkillLevelInfoByLevelID(4)->SkillID, 9);
    UserManage::instance()->setLevelList(parse("0"));  // the number 0 keeps the table
    EXPECT_EQ(g->LevelList.size(), 2u);
}

TEST_F(GlobalTest, HelpTipsGoRoundStartingAtTheSecond) {
    EXPECT_EQ(g->getHelpTip(), nullptr);
    for (int i = 0; i < 3; ++i) g->HelpTipList->addObject(eng::Integer::create(i));
    // The index moves on before the tip is read, so starting at 0 gives tip 1 first. After tip 2
    // it wraps to 0.
    g->HelpTipIndex = 0;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) seen.push_back(static_cast<eng::Integer*>(g->getHelpTip())->getValue());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // The list belongs to the shared record, and the first check of this test needs it empty.
    g->HelpTipList->removeAllObjects();
}

TEST_F(GlobalTest, QueuesPostAndReadAgain) {
    CMfChatInfo* chat = CMfChatInfo::create();
    // Reading from an empty queue posts nothing.
    g->ReadNextChatInfo();
    EXPECT_EQ(rec.count("GLOBAL_OB_ChatInfo"), 0);
    g->InsertChatInfo(chat);
    g->ReadNextChatInfo();
    // One notice from the insert and one from the read. Reading does not take the entry out;
    // RemoveChatInfo does.
    EXPECT_EQ(rec.count("GLOBAL_OB_ChatInfo"), 2);
    EXPECT_EQ(rec.last("GLOBAL_OB_ChatInfo"), chat);
    g->RemoveChatInfo(chat);
    EXPECT_EQ(g->ChatList->count(), 0u);
    CMfCupInfo* cup = CMfCupInfo::create();
    g->InsertCupInfo(cup);
    EXPECT_EQ(rec.last("GLOBAL_OB_CupInfo"), cup);
    // Logging out also empties the cup queue, so its entries do not reach the next user.
    g->LogOut();
    EXPECT_EQ(g->CupList->count(), 0u);
}

// The status is -1 before the activity begins, 0 while it runs and 1 once it has ended; with no
// activity it is 1 as well. The dates lie far apart so that the day of the test run does not
// matter.
TEST_F(GlobalTest, ActivityStatusWithoutActivityIsEnded) {
    g->ActList->removeAllObjects();
    EXPECT_EQ(g->GetAcStatus(0), 1);
    g->SetActList(parse(R"([{"ActTypeID":1,"BeginTime":"2000-01-01","EndTime":"2999-12-31"}])"));
    EXPECT_EQ(g->GetAcStatus(0), 0);
    g->SetActList(parse(R"([{"ActTypeID":1,"BeginTime":"2999-01-01","EndTime":"2999-12-31"}])"));
    EXPECT_EQ(g->GetAcStatus(0), -1);
    g->SetActList(parse(R"([{"ActTypeID":1,"BeginTime":"2000-01-01","EndTime":"2000-12-31"}])"));
    EXPECT_EQ(g->GetAcStatus(0), 1);
}

// Server addresses are split at the colon into host and port. "solo" has no colon and ends up as
// both. IfSigninToday is turned round: 1 means that no sign-in is pending.
TEST_F(GlobalTest, LoginStoresTheUserAndLogoutForgetsIt) {
    Json::Value user = parse(R"({"Sign":"s1","UserID":7,"NickName":"n","IfSigninToday":1,"AccountName":"acc",
                                  "PriceID":4,"ChatMobileServer":"chat.example:8001","LeagueMobileServer":"solo"})");
    // The user object names no such server, so this value must come through the login unchanged.
    MConfig::instance()->CompeteHost = "keep";
    UserManage::instance()->getAllInfoByValue(user);
    EXPECT_TRUE(g->IsLogin());
    EXPECT_EQ(g->Ticket, "s1");
    EXPECT_EQ(g->SigninPending, 0);
    EXPECT_EQ(g->AccountInfo->AccountName, "acc");
    EXPECT_EQ(MConfig::instance()->ChatHost, "chat.example");
    EXPECT_EQ(MConfig::instance()->ChatPort, "8001");
    EXPECT_EQ(MConfig::instance()->LeagueHost, "solo");
    EXPECT_EQ(MConfig::instance()->LeaguePort, "solo");
    EXPECT_EQ(MConfig::instance()->CompeteHost, "keep");
    // The ticket is written to the stored settings as well as to the session record.
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket"), "s1");
    g->TaskGoPending = true;
    g->LogOut();
    // Logout puts the user fields back to their starting values, price id 1 and recharge state -2,
    // but the account name stays.
    EXPECT_FALSE(g->IsLogin());
    EXPECT_EQ(g->UserInfo->PriceID, 1);
    EXPECT_EQ(g->UserInfo->FirstRechargeStatus, -2);
    EXPECT_FALSE(g->TaskGoPending);
    EXPECT_EQ(g->AccountInfo->AccountName, "acc");
}

TEST_F(GlobalTest, GlobalParametersFillEveryTableAndMarkLoaded) {
    // Cleared first, because the shared record may already be marked as loaded and the later check
    // would then show nothing.
    g->ParamLoaded = false;
    web.ok(
        "/Other/GetGlobalParam",
        R"({"ActList":[{"ActTypeID":2,"Title":"t","AwardInfo":{"Gold":30,"CoachInfo":{"CoachID":77,"CoachRare":2,
               "CoachQuarlity":4,"CoachAvatarID":105}}}],"LevelList":[{"ID":1,"Exp":10}]})");
    g->HTTP_GetGlobalParam();
    // The reply is handled when a frame runs, so the tables are checked after this and not right
    // after the request.
    sessiontest::runFrame();
    EXPECT_TRUE(g->ParamLoaded);
    ASSERT_NE(g->GetActInfo(2), nullptr);
    EXPECT_EQ(g->GetActInfo(2)->Award[REWARD_GOLD], 30);
    // For a coach the award entry holds the coach's id, where gold holds an amount. The coach's
    // other values go into a separate Coach record.
    EXPECT_EQ(g->GetActInfo(2)->Award[REWARD_COACH], 77);
    EXPECT_EQ(g->GetActInfo(2)->Coach.Quality, 4);
    EXPECT_EQ(g->LevelList.size(), 1u);
}

TEST_F(GlobalTest, FirstRechargeStateIsAskedOnlyWhileUnknown) {
    // A state of 0 is already an answer, so no request is made. -1 means unknown and leads to one.
    g->UserInfo->FirstRechargeStatus = 0;
    g->HTTP_GetUserAllInfo();
    EXPECT_TRUE(web.fake->requests().empty());
    g->UserInfo->FirstRechargeStatus = -1;
    web.ok("/User/GetUserAllInfo", R"({"FirstRechargeStatus":-1})");
    g->HTTP_GetUserAllInfo();
    sessiontest::runFrame();
    // The service answered that the state is still unknown, so nothing is announced and the next
    // call asks again.
    EXPECT_EQ(rec.count("GLOBAL_OB_FirstPay"), 0);
    web.ok("/User/GetUserAllInfo", R"({"FirstRechargeStatus":1})");
    g->HTTP_GetUserAllInfo();
    sessiontest::runFrame();
    EXPECT_EQ(rec.count("GLOBAL_OB_FirstPay"), 1);
    EXPECT_EQ(g->UserInfo->FirstRechargeStatus, 1);
}

TEST_F(GlobalTest, ScaleIsTheFrameOverTheScaledDesign) {
    // The scaled design is 1280 x 1.5 = 1920 wide, the same as the frame, so the result is 1. The
    // wider frame gives 2560 / 1920, about 1.33.
    Global::setViewMetrics(eng::Size(1920, 1080), 1.5f, 1.5f);
    EXPECT_FLOAT_EQ(Global::getScaleX(), 1.0f);
    Global::setViewMetrics(eng::Size(2560, 1080), 1.5f, 1.5f);
    EXPECT_FLOAT_EQ(Global::getScaleX(), 2560.0f / 1920.0f);
    // The metrics are static, so they are put back to a scale of 1 for the tests that follow.
    Global::setViewMetrics(eng::Size(1280, 720), 1, 1);
}

}  // namespace

namespace {

TEST(SessionRecordBridge, PlatformServicesReachTheSession) {
    sessiontest::FakeWeb web;
    SessionRecord_setNetworkState(1);  // reported before the record was installed
    Global::installSessionRecord();
    ASSERT_EQ(SessionRecord_get(), Global::instance());
    // The state reported before installing is kept and handed to the record when it is installed.
    // Later reports, such as the 2 below, reach it directly.
    EXPECT_EQ(Global::instance()->NetworkState, 1);
    SessionRecord_setNetworkState(2);
    EXPECT_EQ(Global::instance()->NetworkState, 2);
    EXPECT_STREQ(SessionRecord_get()->sessionTicket(), "tk");
    EXPECT_EQ(SessionRecord_get()->sessionUserId(), 1001);
    // The network state lives in the shared record, so it is put back to 0.
    SessionRecord_setNetworkState(0);
}

}  // namespace
