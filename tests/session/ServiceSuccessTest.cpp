// The data services' successful answers: payloads, session changes and the order of notifications.
#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "game/platform/StringUtils.h"
#include "game/session/CCoachInfo.h"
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
using sessiontest::runFrame;

namespace {

// Builds a coach with just the fields the join table below varies. The values are all integers, so
// nothing needs escaping.
std::string coachJson(int id, int quality, int rare, int flag, int joinMedal) {
    return "{\"CoachID\":" + std::to_string(id) + ",\"Quality\":" + std::to_string(quality) +
           ",\"Rare\":" + std::to_string(rare) + ",\"GameFlag\":" + std::to_string(flag) +
           ",\"JoinMedal\":" + std::to_string(joinMedal) + "}";
}

TEST(UserService, NicknameIsPercentEncodedAndAnswered) {
    FakeWeb web;
    Recorder rec({"RoleLayer::updateNickNameCallback"});
    web.ok("/User/UpdateNickName", "0");
    UserManage::instance()->updateNickName("a b&c=\xE4\xB8\xAD");
    runFrame();
    // The space becomes %20, "&" becomes %26, "=" becomes %3D, and the one Chinese character
    // becomes its three UTF-8 bytes. Left as they are, "&" and "=" would split the name into
    // further query parameters.
    EXPECT_NE(web.lastUrl().find("sign=tk&nickName=a%20b%26c%3D%E4%B8%AD"), std::string::npos)
        << web.lastUrl();
    ASSERT_NE(rec.info("RoleLayer::updateNickNameCallback"), nullptr);
    // The reply's data is a bare 0, so the success text comes from the client's own string table.
    EXPECT_TRUE(rec.info("RoleLayer::updateNickNameCallback")->success);
    EXPECT_STREQ(rec.info("RoleLayer::updateNickNameCallback")->message,
                 StringUtils::getStringByKey("NickName_Edit_Success"));
}

TEST(UserService, LoggedInRequestsAreNotSentBeforeLogin) {
    FakeWeb web;
    // Logging out comes after the fake server is set up, so the three calls find a session without
    // a login. They are expected to send no request at all.
    Global::instance()->LogOut();
    UserManage::instance()->getUserWealth();
    UserManage::instance()->getRoleInfo();
    UserManage::instance()->updateNickName("x");
    EXPECT_TRUE(web.fake->requests().empty());
}

TEST(UserService, TriggerBitsAreKeptAndSentOnlyWhenAsked) {
    FakeWeb web;
    Global::instance()->UserInfo->TriggerStatus = 0;
    // With false the bit is only stored in the session and no request goes out.
    UserManage::instance()->updateTriggerStatus(4, false);
    EXPECT_EQ(Global::instance()->UserInfo->TriggerStatus, 4);
    EXPECT_TRUE(web.fake->requests().empty());
    UserManage::instance()->updateTriggerStatus(8, true);
    // New bits are added to the old ones: 4 and 8 give 12.
    EXPECT_EQ(Global::instance()->UserInfo->TriggerStatus, 12);
    // The request carries just the bit being added, 8, and not the combined value 12.
    EXPECT_NE(web.lastUrl().find("triggerStatus=8"), std::string::npos);
}

// Three requests share one frame, and each result comes back in a different way: role data in the
// session, cups as an array inside the callback record, and the random name as a bare string.
TEST(UserService, RoleInfoCupsAndRandomName) {
    FakeWeb web;
    Recorder rec({"RoleLayer::getRoleInfoCallback", "RoleLayer::getCupListCallback",
                  "RoleSelectScene::getRandomNickNameCallback"});
    web.ok("/User/GetRoleInfo", R"({"ClubID":3,"WinRate":"52%","PriceTitle":"t","LeftNameCount":2})");
    web.ok("/User/GetUserCupList", R"([{"CupID":1,"CupName":"a"},{"CupID":2,"Count":3}])");
    web.ok("/User/RandomNickName", R"({"NickName":"rn"})");
    UserManage::instance()->getRoleInfo();
    UserManage::instance()->getUserCup();
    UserManage::instance()->getRandomNickName(2);
    runFrame();
    EXPECT_EQ(rec.count("RoleLayer::getRoleInfoCallback"), 1);
    EXPECT_EQ(Global::instance()->UserInfo->ClubID, 3);
    EXPECT_EQ(Global::instance()->UserInfo->WinRate, "52%");
    auto* cups = static_cast<eng::Array*>(rec.info("RoleLayer::getCupListCallback")->getData());
    ASSERT_EQ(cups->count(), 2u);
    // Index 1 is the second cup of the reply, the one with a Count. The first has none.
    EXPECT_EQ(cups->at<CPlayerCupInfo>(1)->Count, 3);
    EXPECT_EQ(static_cast<eng::String*>(rec.last("RoleSelectScene::getRandomNickNameCallback"))->getString(),
              "rn");
}

TEST(SigninService, SigninClearsThePendingFlagAndUpdatesWealthFirst) {
    FakeWeb web;
    Recorder rec({"MainScene::getTipCountCallback", "GLOBAL_OB_UpdateWealth", "SigninLayer::signinCallback"});
    // Set to 1 beforehand so that the 0 checked below can only come from the sign-in.
    Global::instance()->SigninPending = 1;
    web.ok("/Other/Signin", R"({"Gold":900})");
    Signin::instance()->signin();
    runFrame();
    EXPECT_EQ(Global::instance()->SigninPending, 0);
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 900);
    // The screen hears last, after the tip count and the wealth notification, so listeners of
    // those two are up to date before the sign-in layer reacts.
    EXPECT_EQ(rec.order(),
              (std::vector<std::string>{"MainScene::getTipCountCallback", "GLOBAL_OB_UpdateWealth",
                                        "SigninLayer::signinCallback"}));
    EXPECT_TRUE(rec.info("SigninLayer::signinCallback")->success);
}

TEST(SigninService, PanelWithAndWithoutAwards) {
    FakeWeb web;
    Recorder rec({"SigninLayer::getSigninPanelCallback"});
    // Two replies are queued for one path and handed out in the order they were queued, so the
    // first request gets the awards and the second gets none.
    web.ok("/Other/GetSigninPanel",
           R"({"ContinueDay":2,"ContinueAwardList":[{"AddDiamond":1},{"AddMedal":6}]})");
    web.ok("/Other/GetSigninPanel", R"({"ContinueDay":1})");
    Signin::instance()->getSigninPanel(0);
    Signin::instance()->getSigninPanel(0);
    runFrame();
    ASSERT_EQ(rec.events.size(), 2u);
    auto* first = static_cast<SigninInfo*>(static_cast<HttpCallBackInfo*>(rec.events[0].payload)->getData());
    auto* second = static_cast<SigninInfo*>(static_cast<HttpCallBackInfo*>(rec.events[1].payload)->getData());
    EXPECT_EQ(first->ContinueAwardList->count(), 2u);
    EXPECT_EQ(first->ContinueAwardList->at<SigninAwardInfo>(1)->AddMedal, 6);
    // A reply without the list still gives an empty array and not null, so the panel can count it
    // without a check.
    EXPECT_EQ(second->ContinueAwardList->count(), 0u);
    EXPECT_EQ(Global::instance()->UserInfo->IfSigninToday, 1);
}

TEST(MailService, ListReplacesTheMailsAndTheTickDecidesChanges) {
    FakeWeb web;
    Recorder rec({"MailLayer::getMailCallback", "MailLayer::checkUpdateTimeCallback"});
    UserMail* box = UserMail::instance();
    // The mailbox is a singleton, so mails and tick left by another test would spoil the counts.
    box->removeALL();
    // The third argument puts the tick beside the data in the envelope, not inside the list.
    web.ok("/Mail/GetUserMailList", R"([{"ID":1,"Title":"a"},{"ID":2,"Status":1}])", R"(,"Tick":5)");
    box->updateUserMailByUrl();
    runFrame();
    EXPECT_EQ(box->getMail()->count(), 2u);
    EXPECT_EQ(box->getMailTick(), 5);
    // The held tick is 5, so the first reply means no change and the second, 6, means there are
    // new mails.
    web.ok("/Mail/GetMailTick", "0", R"(,"Tick":5)");
    web.ok("/Mail/GetMailTick", "0", R"(,"Tick":6)");
    box->checkUpdateTime();
    box->checkUpdateTime();
    runFrame();
    ASSERT_EQ(rec.count("MailLayer::checkUpdateTimeCallback"), 2);
    // In this answer success stands for "the tick changed", so false is an ordinary result and not
    // an error. events[0] is the list's answer, which is why the ticks are at 1 and 2.
    EXPECT_FALSE(static_cast<HttpCallBackInfo*>(rec.events[1].payload)->success);
    EXPECT_TRUE(static_cast<HttpCallBackInfo*>(rec.events[2].payload)->success);
    // A refused list keeps the old one and still answers the screen.
    web.fail("/Mail/GetUserMailList", 7, "no");
    box->updateUserMailByUrl();
    runFrame();
    EXPECT_EQ(box->getMail()->count(), 2u);
    // One answer for the accepted list and one for the refused one.
    EXPECT_EQ(rec.count("MailLayer::getMailCallback"), 2);
    // Indexes run from 0 to count - 1. With two mails, -1 and 2 are both outside and give null.
    EXPECT_EQ(box->getMailInfo(-1), nullptr);
    EXPECT_EQ(box->getMailInfo(2), nullptr);
    // An index past the end is ignored, so only the call for index 0 changes a mail.
    box->updateStatusByIndex(2, 2);
    box->updateStatusByIndex(0, 2);
    EXPECT_EQ(box->getMailInfo(0)->Status, 2);
    box->removeALL();
    // Emptying the box also resets the tick to -1, so a later tick of 0 or more differs from the
    // one held.
    EXPECT_EQ(box->getMailTick(), -1);
}

TEST(MailService, MissingTickOrListReplyStillAnswersTheScreenWithTheHeldList) {
    FakeWeb web;
    Recorder rec({"MailLayer::checkUpdateTimeCallback", "MailLayer::getMailCallback",
                  "BaseScene::checkNetworkFailureCallback"});
    UserMail* box = UserMail::instance();
    box->removeALL();
    web.ok("/Mail/GetUserMailList", R"([{"ID":1},{"ID":2}])", R"(,"Tick":5)");
    box->updateUserMailByUrl();
    runFrame();
    // Drops the list's answer, so that the order compared below starts with the tick request.
    rec.clear();
    // No tick came: "no change", so the screen shows what the service holds.
    web.fake->queueNullResponse("/Mail/GetMailTick");
    box->checkUpdateTime();
    runFrame();
    // Unlike the services in the failure tests, the mail list and tick requests answer their
    // screen even without a response, after the scene base has been told.
    EXPECT_EQ(rec.order(), (std::vector<std::string>{"BaseScene::checkNetworkFailureCallback",
                                                     "MailLayer::checkUpdateTimeCallback"}));
    ASSERT_NE(rec.info("MailLayer::checkUpdateTimeCallback"), nullptr);
    EXPECT_FALSE(rec.info("MailLayer::checkUpdateTimeCallback")->success);
    // No list came: the held list and its tick stay, and the screen is answered.
    rec.clear();
    web.fake->queueNullResponse("/Mail/GetUserMailList");
    box->updateUserMailByUrl();
    runFrame();
    EXPECT_EQ(rec.order(), (std::vector<std::string>{"BaseScene::checkNetworkFailureCallback",
                                                     "MailLayer::getMailCallback"}));
    // The missing reply must not empty the box or move the tick, otherwise the screen would lose
    // mails it already shows.
    EXPECT_EQ(box->getMail()->count(), 2u);
    EXPECT_EQ(box->getMailTick(), 5);
    box->removeALL();
}

TEST(MailService, SortPutsUnreadFirstAndNewestFirst) {
    UserMail* box = UserMail::instance();
    box->removeALL();
    // The columns are status, date and time. The rows are given out of order on each of them, so
    // that sorting by one key alone cannot pass.
    const int mails[][3] = {
        {1, 20150301, 100000}, {0, 20150228, 90000}, {0, 20150301, 80000}, {0, 20150301, 120000}};
    for (const auto& m : mails) {
        UserMailInfo* mail = UserMailInfo::create();
        mail->Status = m[0];
        mail->intDate = m[1];
        mail->intTime = m[2];
        // Adds straight to the array the service holds, so no request is needed to fill the box.
        box->getMail()->addObject(mail);
    }
    box->sortALL();
    // Status comes first, then date, then time, the latter two descending. The mail of 20150228 at
    // 90000 comes after the one of 20150301 at 80000, because the date outranks the time. The mail
    // with status 1 is last although it is newer than that of 20150228.
    const int want[][3] = {
        {0, 20150301, 120000}, {0, 20150301, 80000}, {0, 20150228, 90000}, {1, 20150301, 100000}};
    for (int i = 0; i < 4; ++i) {
        UserMailInfo* mail = box->getMailInfo(i);
        EXPECT_EQ(mail->Status, want[i][0]);
        EXPECT_EQ(mail->intDate, want[i][1]);
        EXPECT_EQ(mail->intTime, want[i][2]);
    }
    box->removeALL();
    runFrame();
}

TEST(MailService, DetailsWithAndWithoutCoachAndPhoneNumberEncoding) {
    FakeWeb web;
    Recorder rec({"MailInfoLayer::getMailInfoCallback", "MailInfoLayer::getMailAwardCallback"});
    web.ok("/Mail/GetUserMailInfo",
           R"({"ID":4,"Gold":7,"intDate":20150301,"CoachInfo":{"CoachID":9,"Quality":3,
                                      "CoachName":"c","TalentList":[{"TalentID":11,"Star":2}]}})");
    // The coach object is there but its id is 0, which means that the mail has no coach.
    web.ok("/Mail/GetUserMailInfo", R"({"ID":5,"CoachInfo":{"CoachID":0}})");
    UserMail::instance()->getMailInfoByUrl(4);
    UserMail::instance()->getMailInfoByUrl(5);
    runFrame();
    ASSERT_EQ(rec.events.size(), 2u);
    auto* withCoach =
        static_cast<UserMailInfo*>(static_cast<HttpCallBackInfo*>(rec.events[0].payload)->getData());
    auto* without =
        static_cast<UserMailInfo*>(static_cast<HttpCallBackInfo*>(rec.events[1].payload)->getData());
    EXPECT_EQ(withCoach->Gold, 7);
    ASSERT_NE(withCoach->getCoach(), nullptr);
    EXPECT_EQ(withCoach->getCoach()->Quality, 3);
    EXPECT_EQ(withCoach->getCoach()->TalentList->count(), 1u);
    EXPECT_EQ(without->getCoach(), nullptr);
    UserMailInfo* mail = UserMailInfo::create();
    mail->ID = 4;
    web.ok("/Mail/GetMailTeleFee", "0");
    UserMail::instance()->getMailTeleFee(mail, "+86 138");
    runFrame();
    // The plus sign must go out as %2B: many servers read a bare "+" in a query as a space and
    // would lose it from the number.
    EXPECT_NE(web.lastUrl().find("mailID=4&teleNo=%2B86%20138"), std::string::npos) << web.lastUrl();
    EXPECT_TRUE(rec.info("MailInfoLayer::getMailAwardCallback")->success);
}

TEST(MailService, UnreadCountIgnoresFailures) {
    FakeWeb web;
    Recorder rec({"MainScene::getTipCountCallback"});
    Global::instance()->NoReadMailCount = 2;
    // An empty body is unreadable, so the count of 2 stays and the main scene is not told.
    web.fake->queueAnswer(200, "", "/Mail/GetNoReadMailCount");
    UserMail::instance()->getNoReadMailCount();
    runFrame();
    EXPECT_EQ(Global::instance()->NoReadMailCount, 2);
    EXPECT_EQ(rec.count("MainScene::getTipCountCallback"), 0);
    web.ok("/Mail/GetNoReadMailCount", R"({"Count":4})");
    UserMail::instance()->getNoReadMailCount();
    runFrame();
    EXPECT_EQ(Global::instance()->NoReadMailCount, 4);
    EXPECT_EQ(rec.count("MainScene::getTipCountCallback"), 1);
    // A count below zero is no count: the badge keeps the last one.
    web.ok("/Mail/GetNoReadMailCount", R"({"Count":-3})");
    UserMail::instance()->getNoReadMailCount();
    runFrame();
    EXPECT_EQ(Global::instance()->NoReadMailCount, 4);
    // Still 1, from the valid reply before: a rejected count posts nothing.
    EXPECT_EQ(rec.count("MainScene::getTipCountCallback"), 1);
}

// Checks when three coaches may be proposed for joining: three of the same quality, none of them
// in use or rare, enough medals, and a proposal not made before.
TEST(CoachService, JoinQualityTable) {
    struct Case {
        const char* what;
        std::vector<std::string> coaches;
        // trigger and medal go into the session before the request. want is the quality to
        // propose, or 0 for no proposal.
        int trigger, medal, want;
    };
    // In the first case the three JoinMedal values add up to 520, yet 500 medals are enough and
    // 499 are not, so the bar is the single value of 500 and not the sum. In the last case the
    // quality 4 coaches come first in the list, but quality 2 is proposed, so list order does not
    // decide.
    const Case cases[] = {
        {"three quality 3, medals enough",
         {coachJson(1, 2, 1, 0, 0), coachJson(2, 2, 1, 0, 0), coachJson(3, 3, 1, 0, 10),
          coachJson(4, 3, 1, 0, 10), coachJson(5, 3, 1, 0, 500)},
         0,
         500,
         3},
        {"one medal short",
         {coachJson(1, 2, 1, 0, 0), coachJson(2, 2, 1, 0, 0), coachJson(3, 3, 1, 0, 10),
          coachJson(4, 3, 1, 0, 10), coachJson(5, 3, 1, 0, 500)},
         0,
         499,
         0},
        {"quality 5 never",
         {coachJson(1, 5, 1, 0, 0), coachJson(2, 5, 1, 0, 0), coachJson(3, 5, 1, 0, 0)},
         0,
         9,
         0},
        {"one in use",
         {coachJson(1, 1, 1, 0, 0), coachJson(2, 1, 1, 1, 0), coachJson(3, 1, 1, 0, 0)},
         0,
         9,
         0},
        {"rare ones do not count",
         {coachJson(1, 1, 2, 0, 0), coachJson(2, 1, 1, 0, 0), coachJson(3, 1, 1, 0, 0)},
         0,
         9,
         0},
        {"already proposed",
         {coachJson(1, 1, 1, 0, 0), coachJson(2, 1, 1, 0, 0), coachJson(3, 1, 1, 0, 0)},
         2,
         9,
         0},
        {"lowest wins",
         {coachJson(1, 4, 1, 0, 0), coachJson(2, 4, 1, 0, 0), coachJson(3, 4, 1, 0, 0),
          coachJson(4, 2, 1, 0, 0), coachJson(5, 2, 1, 0, 0), coachJson(6, 2, 1, 0, 0)},
         0,
         9,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWeb web;
        Recorder rec({"CoachLayer::getCoachListCallback", "MainScene::joinCoachTriggerCallback"});
        std::string list = "[";
        // The comma goes before every entry but the first, which keeps the list valid JSON.
        for (std::size_t i = 0; i < c.coaches.size(); ++i) list += (i ? "," : "") + c.coaches[i];
        list += "]";
        Global::instance()->UserInfo->TriggerStatus = c.trigger;
        Global::instance()->UserInfo->Medal = c.medal;
        // Queued twice because the list is requested twice, once for the trigger check and once
        // for the coach screen.
        web.ok("/Coach/GetCoachList", list);
        web.ok("/Coach/GetCoachList", list);
        // Argument 0 asks on behalf of the main scene and argument 1 on behalf of the coach
        // screen, which is why each notification is counted once at most.
        Coach::instance()->getCoachList(0);
        Coach::instance()->getCoachList(1);
        runFrame();
        HttpCallBackInfo* info = rec.info("CoachLayer::getCoachListCallback");
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->success);
        // The coach screen gets the proposed quality as extra, next to the full list. The filter
        // affects only the proposal and removes no coach from the data.
        EXPECT_EQ(info->extra, c.want);
        EXPECT_EQ(static_cast<eng::Array*>(info->getData())->count(), c.coaches.size());
        EXPECT_EQ(rec.count("CoachLayer::getCoachListCallback"), 1);
        // The main scene hears nothing when there is no quality to propose, while the coach screen
        // is answered either way.
        EXPECT_EQ(rec.count("MainScene::joinCoachTriggerCallback"), c.want ? 1 : 0);
    }
    // The session is global, so trigger bits left over from the cases would hide the proposal from
    // later tests.
    Global::instance()->UserInfo->TriggerStatus = 0;
}

TEST(CoachService, WealthChangesGoFirstAndPayloadsAreRead) {
    FakeWeb web;
    Recorder rec({"GLOBAL_OB_UpdateWealth", "CoachLayer::increaseCapacityCallback",
                  "LearnTalentLayer::upgradeTalentCallback", "CoachLayer::getCapacityInfoCallback",
                  "CoachLayer::sellCoachCallback"});
    // Of the four replies, the three that hold Diamond, Gold or Medal each cause a wealth
    // notification before their own. The capacity info holds none of these and causes none.
    web.ok("/Coach/IncreaseCapacity", R"({"Capacity":12,"Diamond":5})");
    web.ok("/Coach/UpgradeTalent", R"({"TalentID":11,"Star":3,"Gold":1})");
    web.ok("/Coach/GetCapacityInfo", R"({"IncreasePrice":50,"Capacity":10,"MaxCapacity":30})");
    web.ok("/Coach/FireCoach", R"({"Medal":40})");
    Coach::instance()->increaseCapacity();
    Coach::instance()->upgradeTalent(1, 11);
    Coach::instance()->getCapacityInfo();
    Coach::instance()->fireCoach(1);
    runFrame();
    EXPECT_EQ(rec.order(),
              (std::vector<std::string>{"GLOBAL_OB_UpdateWealth", "CoachLayer::increaseCapacityCallback",
                                        "GLOBAL_OB_UpdateWealth", "LearnTalentLayer::upgradeTalentCallback",
                                        "CoachLayer::getCapacityInfoCallback", "GLOBAL_OB_UpdateWealth",
                                        "CoachLayer::sellCoachCallback"}));
    // The new capacity itself is the payload, wrapped in an Integer, not the amount that was
    // added.
    EXPECT_EQ(
        static_cast<eng::Integer*>(rec.info("CoachLayer::increaseCapacityCallback")->getData())->getValue(),
        12);
    EXPECT_EQ(static_cast<CTalentInfo*>(rec.info("LearnTalentLayer::upgradeTalentCallback")->getData())->Star,
              3);
    EXPECT_EQ(
        static_cast<CapacityInfo*>(rec.info("CoachLayer::getCapacityInfoCallback")->getData())->MaxCapacity,
        30);
    // Selling has nothing to hand over, so listeners must go by success and not by the data.
    EXPECT_EQ(rec.info("CoachLayer::sellCoachCallback")->getData(), nullptr);
    EXPECT_TRUE(rec.info("CoachLayer::sellCoachCallback")->success);
}

// The coach screen waits for the capacity before anything else: a bad ticket and a missing response
// tell the scene base first and then the screen, which takes its loading icon down.
TEST(CoachService, CapacityFailureTellsTheSceneBaseThenTheScreen) {
    FakeWeb web;
    Recorder rec({"CoachLayer::getCapacityInfoCallback", "BaseScene::checkTicketFailureCallback"});
    // Result 1 is the code for an invalid ticket.
    web.fail("/Coach/GetCapacityInfo", 1, "x");
    Coach::instance()->getCapacityInfo();
    runFrame();
    // The scene base must come first: it handles the ticket before the coach screen reacts to its
    // own failure.
    EXPECT_EQ(rec.order(), (std::vector<std::string>{"BaseScene::checkTicketFailureCallback",
                                                     "CoachLayer::getCapacityInfoCallback"}));
    ASSERT_NE(rec.info("CoachLayer::getCapacityInfoCallback"), nullptr);
    EXPECT_FALSE(rec.info("CoachLayer::getCapacityInfoCallback")->success);
}

TEST(CoachService, CapacityWithoutResponseTellsTheNetworkFailureThenTheScreen) {
    FakeWeb web;
    Recorder rec({"CoachLayer::getCapacityInfoCallback", "BaseScene::checkNetworkFailureCallback"});
    // For most services a missing response reaches the scene base alone. Capacity is an exception,
    // because the coach screen would otherwise go on waiting.
    web.fake->queueNullResponse("/Coach/GetCapacityInfo");
    Coach::instance()->getCapacityInfo();
    runFrame();
    EXPECT_EQ(rec.order(), (std::vector<std::string>{"BaseScene::checkNetworkFailureCallback",
                                                     "CoachLayer::getCapacityInfoCallback"}));
    HttpCallBackInfo* info = rec.info("CoachLayer::getCapacityInfoCallback");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->success);
    // There is no server message without a response, so the text is the key's alone.
    EXPECT_STREQ(info->message, StringUtils::getStringByKey("Coach_GetCapacity_Failure"));
}

TEST(ClubService, NamesLogosAndJoin) {
    FakeWeb web;
    Json::Value names(Json::arrayValue);
    Json::Value club;
    club["ClubID"] = 3;
    club["Name"] = "\xE5\x8C\x97\xE4\xBA\xAC\xE4\xBF\xB1\xE4\xB9\x90\xE9\x83\xA8";  // 北京俱乐部
    names.append(club);
    Club::instance()->setClubNameList(names);
    // The last three characters, the word for club, are cut from the name: 15 bytes of UTF-8 go in
    // and 6 come out.
    EXPECT_EQ(Club::instance()->getClubName(3), "\xE5\x8C\x97\xE4\xBA\xAC");
    // An id that is not in the list gives "--", so labels need no check.
    EXPECT_EQ(Club::instance()->getClubName(4), "--");
    EXPECT_FALSE(Club::existsClubLog(0));
    // Valid logo ids run from 1 to 35, and the checks take both ends.
    EXPECT_FALSE(Club::existsClubLog(36));
    EXPECT_TRUE(Club::existsClubLog(35));

    Recorder rec({"ClubSelectLayer::addClubCallback", "MainScene::addClubCallback",
                  "ClubGuideScene::addClubCallback", "ClubLayer::addClubCallback"});
    int clubSeen = -1;
    // Cleared so that the 9 seen later can only come from this join.
    Global::instance()->UserInfo->ClubID = 0;
    // The reply names no club. The session must therefore take the id from the request, here 9.
    web.ok("/Club/AddClub", R"({"Gold":1})");
    Club::instance()->addClub(9);
    runFrame();
    clubSeen = Global::instance()->UserInfo->ClubID;
    EXPECT_EQ(clubSeen, 9);
    EXPECT_EQ(rec.order(),
              (std::vector<std::string>{"ClubSelectLayer::addClubCallback", "MainScene::addClubCallback",
                                        "ClubGuideScene::addClubCallback", "ClubLayer::addClubCallback"}));
    // All four screens receive the same record, so none of them may treat it as its own to change.
    EXPECT_EQ(rec.events[0].payload, rec.events[3].payload);
    EXPECT_EQ(rec.info("ClubLayer::addClubCallback")->extra, 9);
}

TEST(ClubService, ListIsSharedByTwoScreensAndMembersCarryTheTag) {
    FakeWeb web;
    Recorder rec({"ClubSelectLayer::getClubListCallback", "ClubGuideScene::getClubListCallback",
                  "ClubLayer::getClubMemberListCallback", "ClubLayer::getClubInfoCallback"});
    web.ok("/Club/GetClubList", R"([{"ClubID":3,"Name":"n","Logo":"3.jpg","MemberCount":4}])");
    web.ok("/Club/GetClubMemberList", R"([{"UserID":5,"NickName":"m","IsOnline":1}])");
    web.fail("/Club/GetClubInfo", 7, "x");
    Club::instance()->getClubList();
    // 42 is a tag chosen by the caller. It comes back as extra, which lets a screen match the
    // answer to its request.
    Club::instance()->getClubMemberList(42, 3, 1);
    Club::instance()->getClubInfo(3);
    runFrame();
    HttpCallBackInfo* a = rec.info("ClubSelectLayer::getClubListCallback");
    // One record serves both screens. It is the same pointer, not two equal copies.
    ASSERT_EQ(a, rec.info("ClubGuideScene::getClubListCallback"));
    auto* clubs = static_cast<eng::Array*>(a->getData());
    ASSERT_EQ(clubs->count(), 1u);
    EXPECT_EQ(clubs->at<ClubInfo>(0)->Logo, "3.jpg");
    HttpCallBackInfo* members = rec.info("ClubLayer::getClubMemberListCallback");
    EXPECT_EQ(members->extra, 42);
    EXPECT_EQ(static_cast<eng::Array*>(members->getData())->at<ClubMemberInfo>(0)->IsOnline, 1);
    // A refused club info request leaves its screen without an answer, so nothing there may wait
    // for one.
    EXPECT_EQ(rec.count("ClubLayer::getClubInfoCallback"), 0);
}

TEST(ShopService, FiltersAndTheCoachDraw) {
    // Six goods with different types. The second has a price, the third a coach and an absolute
    // image address, the fourth an image path relative to the server.
    const char* goods = R"([{"ID":1,"PropType":1},{"ID":2,"PropType":2,"PriceType":3,"Price":500},
        {"ID":3,"PropType":3,"ImageUrl":"http://cdn.example/3.png","CoachTempResultInfo":{"AvatarID":104,"Quality":4,
        "TalentList":[{"TalentID":11}]}},{"ID":4,"PropType":4,"ImageUrl":"/img/4.png"},{"ID":5,"PropType":5},
        {"ID":6,"PropType":100}])";
    // Each pair is the requested list and the number of goods it should keep. 0 keeps all six,
    // while 3 keeps three, so a list number is not simply a PropType to match.
    const std::pair<int, std::size_t> table[] = {{1, 1}, {2, 1}, {3, 3}, {0, 6}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.first);
        FakeWeb web;
        Recorder rec({"ShopLayer::getShopListCallback"});
        web.ok("/Prop/GetPropList", goods);
        Shop::instance()->getShopList(row.first);
        runFrame();
        auto* offers = static_cast<eng::Array*>(rec.info("ShopLayer::getShopListCallback")->getData());
        EXPECT_EQ(offers->count(), row.second);
        if (row.first == 0) {
            EXPECT_EQ(offers->at<CShopInfo>(2)->ImageUrl, "http://cdn.example/3.png");
            // A path that starts with a slash gets the address of the session's server in front,
            // while a full address, as in the entry before, is left as it is.
            EXPECT_EQ(offers->at<CShopInfo>(3)->ImageUrl, "http://web.test/img/4.png");
            ASSERT_NE(offers->at<CShopInfo>(2)->getCoach(), nullptr);
            EXPECT_EQ(offers->at<CShopInfo>(2)->getCoach()->Quality, 4);
            // Goods without coach data give null, so callers have to check before reading the
            // coach.
            EXPECT_EQ(offers->at<CShopInfo>(0)->getCoach(), nullptr);
        }
    }
    // The coach draw is remembered from the good with ID 2 and Price 500, apart from the list that
    // is handed to the screen.
    EXPECT_EQ(Shop::instance()->CoachDrawID, 2);
    EXPECT_EQ(Shop::instance()->CoachDrawPrice, 500);
    FakeWeb web;
    // A negative list number is dropped before a request is made.
    Shop::instance()->getShopList(-1);
    EXPECT_TRUE(web.fake->requests().empty());
    Shop::instance()->getShopList(3);
    // List 3 was already fetched in the loop above, yet it is requested again, so the service does
    // not answer from an earlier copy.
    EXPECT_EQ(web.fake->requests().size(), 1u);
}

TEST(ShopService, PurchaseWithAndWithoutCoachAndRefusal) {
    FakeWeb web;
    Recorder rec({"ShopLayer::buyCoachSuccessCallback", "CoachLayer::buyCoachSuccessCallback",
                  "ShopLayer::buyShopCallback"});
    // There is no CoachID in this reply, so it is an ordinary purchase and only the shop's general
    // answer is expected.
    web.ok("/Prop/BuyProp", R"({"Gold":3})");
    Shop::instance()->buyShop(1);
    runFrame();
    EXPECT_EQ(rec.order(), std::vector<std::string>{"ShopLayer::buyShopCallback"});
    rec.clear();
    web.ok("/Prop/BuyProp", R"({"CoachID":8,"Quality":2,"TalentList":[]})");
    Shop::instance()->buyShop(3);
    runFrame();
    // A reply with a coach goes to both coach listeners first and to the general answer last.
    EXPECT_EQ(rec.order(), (std::vector<std::string>{"ShopLayer::buyCoachSuccessCallback",
                                                     "CoachLayer::buyCoachSuccessCallback",
                                                     "ShopLayer::buyShopCallback"}));
    EXPECT_EQ(static_cast<CCoachInfo*>(rec.info("CoachLayer::buyCoachSuccessCallback")->getData())->CoachID,
              8);
    rec.clear();
    // A refusal also reaches the coach listeners, with the key's text followed by the server's
    // message, so a screen waiting for the coach learns that it failed.
    web.fail("/Prop/BuyProp", 9, "sold out");
    Shop::instance()->buyShop(3);
    runFrame();
    ASSERT_NE(rec.info("CoachLayer::buyCoachSuccessCallback"), nullptr);
    EXPECT_FALSE(rec.info("CoachLayer::buyCoachSuccessCallback")->success);
    EXPECT_EQ(std::string(rec.info("CoachLayer::buyCoachSuccessCallback")->message),
              std::string(StringUtils::getStringByKey("Shop_Buy_Failure")) + "sold out");
    rec.clear();
    // With an unreadable reply only the general answer is posted. Code that waits for a bought
    // coach must listen to that one as well.
    web.fake->queueAnswer(200, "junk", "/Prop/BuyProp");
    Shop::instance()->buyShop(3);
    runFrame();
    EXPECT_EQ(rec.order(), std::vector<std::string>{"ShopLayer::buyShopCallback"});
    // The pay list is there without any reply from the server. Its nine entries run from index 0
    // to 8.
    EXPECT_EQ(Shop::instance()->PayList.size(), 9u);
    EXPECT_EQ(Shop::instance()->PayList[0]->Name, "10\xE9\x92\xBB");
    EXPECT_EQ(Shop::instance()->PayList[8]->Detail, "5000\xE9\x92\xBB=500\xE5\x85\x83");
    // An unknown id gives null and no placeholder offer.
    EXPECT_EQ(Shop::instance()->GetShopInfo(424242), nullptr);
}

TEST(RankingService, EmptyListAndTheTypeAsExtra) {
    FakeWeb web;
    Recorder rec({"TopLayer::getUserTopCallback"});
    web.ok("/Other/GetPriceRank", "[]");
    UserTop::instance()->getPriceTopList(1);
    runFrame();
    HttpCallBackInfo* info = rec.info("TopLayer::getUserTopCallback");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->success);
    // On success extra repeats the requested type, so a screen with several rankings can tell
    // which one arrived.
    EXPECT_EQ(info->extra, 1);
    // No ranked players is still a success, with an empty array and not null.
    EXPECT_EQ(static_cast<eng::Array*>(info->getData())->count(), 0u);
    // The caller gives only the type. The limit of 100 entries is added by the service.
    EXPECT_NE(web.lastUrl().find("top=100&type=1"), std::string::npos);
    web.fail("/Other/GetPriceRank", 7, "x");
    UserTop::instance()->getPriceTopList(1);
    runFrame();
    // A failure does not carry the type: extra is 0 although type 1 was requested, so a screen
    // cannot tell from it which ranking failed.
    EXPECT_EQ(rec.info("TopLayer::getUserTopCallback")->extra, 0);
}

}  // namespace
