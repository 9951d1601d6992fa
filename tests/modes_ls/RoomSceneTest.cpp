// The League room on the headless director with a recording game client and a scripted web service: the
// buttons by the default match, the coach choice before a start, entering the match through the scene
// factory, a player still in a match, the season's end, the web answers kept in memory, the match
// information, and the room's golden picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UserDefault.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/LSMode.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/dialogs/CDlgClearReward.h"
#include "game/modes/ls/room/CDlgLeagueReward.h"
#include "game/modes/ls/room/CDlgMatchInfo.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/modes/ls/table/CGameSceneEx.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/ui/GameSheets.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"
#include "sdk/analytics/MobClickCpp.h"
#include "tests/modes_ls/LeagueBodies.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/RoomSceneFixture.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace GameLS;
using lstest::Bytes;

// Drives the real room scene by feeding it the bytes a server would send and watching what it
// sends, shows and stores. A League value describes the server's side and builds the reply bodies;
// enter() plays them in the order the room asks for them; Factory notes each table the room wants
// in place of a full game scene. A test then calls the room's handlers directly, runs frames so
// that dialogs and scrolling can finish, and reads the result. The stored coach, the analytics log
// and the shared clock outlive a room, so they are set again where a test depends on them.
constexpr long long kDay = 20261228000000LL;

// The factory of the tests: the League table is a plain scene, or none, or the League's own table as the
// mode's row makes it.
class Factory : public testkit::FakeSceneFactory {
public:
    // The request is noted before the outcome is chosen, so a table that fails to come is still on
    // record. The entry joins the type and the way in, such as "4 restart" for a new start or "4
    // continue" for a match already entered. realTable is looked at first and makes tableBuilt
    // irrelevant.
    eng::Scene* getGameScene(int type, BaseScene* room, bool restart) override {
        tables.push_back(std::to_string(type) + (restart ? " restart" : " continue"));
        if (realTable) return GameLS::Mode().table(room, restart);
        return tableBuilt ? eng::Scene::create() : nullptr;
    }
    // Set to false, the factory returns null, which lets a test see how the room takes a table
    // that could not be made.
    bool tableBuilt = true;
    bool realTable = false;
    std::vector<std::string> tables;
};

// What the server tells the room: the own record, the coaches, the clock and the day's matches.
struct League {
    // The match and the flags are separate on purpose. With matchId 3 alone the room stays open
    // and offers to continue; with the in-match flag as well it opens the table by itself.
    int matchId = 0, flags = 0, coachId = 0;  // the own record's match, flags and coach
    int coaches = 1;                          // the coach list's coaches, ids 20, 21, ...
    long long time = kDay + 123000;           // 12:30:00
    bool season = true;
    // Twelve whole days and eleven and a half hours after the default time, well away from the
    // last-day texts.
    long long seasonEnd = 20270110000000LL;
    // Five matches: 08:00, 10:00, 12:00, 14:00, 19:00, each an hour long; the third plays at 12:30.
    std::vector<int> hours{8, 10, 12, 14, 19};

    // The offsets overwrite fields inside the player record, so they have to be written before
    // anything is appended. The coach record follows only when there is a match coach, and the
    // closing word comes after it in both cases.
    Bytes login() const {
        Bytes b = lstest::Player(lstest::kOwn, 0, coachId);
        lstest::putText(b, 4, "tester");
        lstest::put(b, 64, matchId);
        lstest::put(b, 92, flags);
        if (coachId > 0) lstest::append(b, lstest::Coach(lstest::kOwn, coachId));
        lstest::appendWord(b, 0);
        return b;
    }
    // The time and the season word come first and are all there is without a season. Otherwise the
    // season record, the count and the matches follow. An hour times 10000 is a decimal time, so 8
    // gives 08:00:00 to 09:00:00 as match 1. Hours have to stay below 23, or the end would read
    // 240000 or more, which is no time of the day.
    Bytes info() const {
        Bytes b;
        lstest::put64(b, 0, time);
        lstest::appendWord(b, season ? 1 : 0);
        if (!season) return b;
        lstest::append(b, lstest::Season(7, seasonEnd));
        lstest::appendWord(b, static_cast<int>(hours.size()));
        for (std::size_t i = 0; i < hours.size(); ++i)
            lstest::append(b, lstest::Match(static_cast<int>(i) + 1, kDay + hours[i] * 10000LL,
                                            kDay + (hours[i] + 1) * 10000LL, 1));
        return b;
    }
    // Writes four words, the last of them the count at byte 12, and then the coach records. The
    // match's coach is added when its id is below 20, since ids from 20 on are taken by the
    // numbered coaches and would appear twice. With coachId 9 and two coaches the list is 20, 21,
    // 9.
    Bytes coachList() const {
        Bytes b;
        lstest::appendWord(b, 0);
        lstest::appendWord(b, 3);
        lstest::appendWord(b, 5);
        lstest::appendWord(b, coaches);
        for (int i = 0; i < coaches; ++i) lstest::append(b, lstest::Coach(lstest::kOwn, 20 + i));
        if (coachId > 0 && coachId < 20) lstest::append(b, lstest::Coach(lstest::kOwn, coachId));
        // The count written above did not include the match's coach, so it is put right in place;
        // with a count of 2 for three records the body would contradict itself.
        lstest::put(b, 12, coaches + (coachId > 0 && coachId < 20 ? 1 : 0));
        return b;
    }
};

class LeagueRoom : public tabletest::RoomSceneFixture<CRoomSceneEx, CGameNotifyEx, Factory> {
protected:
    // The user id has to equal the owner of the coaches in the replies, or none of them would
    // count as the player's. Clearing the stored coach and the recorded events keeps an earlier
    // test from choosing a coach or adding to a count here.
    void SetUp() override {
        RoomSceneFixture::SetUp();
        Global* g = Global::instance();
        g->UserInfo->UserID = lstest::kOwn;
        g->Ticket = "sign-4242";
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_LS", 0);
        umeng::MobClickCpp::clearRecorded();
    }
    // The room entered and logged in, its wealth, league info, reward table and coach list answered, a
    // few frames on.
    CRoomSceneEx* enter(const League& data) {
        // Each reply is given only after the room has sent the request it answers, so a changed
        // order of requests fails at the step where it changed. The checks are EXPECT because
        // gtest's ASSERT cannot be used in a function that returns a value.
        open();
        EXPECT_EQ(sent(500015), 1);
        EXPECT_EQ(sent(500005), 1) << "the pulse goes at once";
        reply(10, data.login());
        EXPECT_EQ(lastMsg(), 500100);
        reply(10, lstest::Wealth());
        EXPECT_EQ(lastMsg(), 800080);
        reply(10, data.info());
        // Without a season the room is handed back early, with the reward table and coach list
        // unanswered; the caller has to reply to them if the test needs it.
        if (!data.season) return room;
        EXPECT_EQ(lastMsg(), 800085);
        reply(10, lstest::RewardTable());
        EXPECT_EQ(lastMsg(), 500105);
        reply(10, data.coachList());
        steps(3);
        return room;
    }
    // A button that was not built counts as not shown, so this can be asked before the room is
    // loaded.
    bool shown(int tag) {
        eng::Node* n = room->MenuItem(tag);
        return n && n->isVisible();
    }
    // The one start button shown, 0 for none.
    int startButton() {
        // Goes through all four buttons instead of stopping at the first visible one, so that two
        // shown at once are caught.
        int shownTag = 0;
        for (int tag : {CRoomSceneEx::kTagNotStarted, CRoomSceneEx::kTagStart, CRoomSceneEx::kTagContinue,
                        CRoomSceneEx::kTagOver})
            if (shown(tag)) {
                EXPECT_EQ(shownTag, 0) << "two buttons at once";
                shownTag = tag;
            }
        return shownTag;
    }
    // Counts by part of the address, so a shortened path covers each request that begins with it.
    int asked(const std::string& path) const {
        int n = 0;
        for (const auto& r : http->requests()) n += r.url.find(path) != std::string::npos;
        return n;
    }
    // The data is pasted into the envelope as it is and has to be valid JSON itself. The answer is
    // queued by path and must be there before the room sends the request.
    void answerWeb(const std::string& path, const std::string& data) {
        http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":)" + data + "}", path);
    }
};

// Follows the buttons, the strip and the arrows through one day. At 12:30 the third match is the
// default, so the strip starts at card 1 to put it in the middle. At 19:30 and 21:30 it is the
// fifth, and the strip stops at card 2, the last position with three cards in sight. Being in
// match 2 does not turn the button of match 3 into continue.
TEST_F(LeagueRoom, TheStartButtonFollowsTheDefaultMatchAndTheCurrentMatch) {
    struct Row {
        long long time;
        int ownMatch;
        int button;
        bool coachEnabled;
        int firstCell;  // the strip's first visible card
    } const rows[] = {
        {kDay + 70000, 0, CRoomSceneEx::kTagNotStarted, false, 0},  // 07:00: the first match comes next
        {kDay + 123000, 0, CRoomSceneEx::kTagStart, true, 1},       // the third plays
        {kDay + 123000, 3, CRoomSceneEx::kTagContinue, false, 1},   // ... and the player is in it
        {kDay + 123000, 2, CRoomSceneEx::kTagStart, true, 1},       // in another match
        {kDay + 193000, 0, CRoomSceneEx::kTagStart, true, 2},       // the last plays: the last three
        {kDay + 213000, 0, CRoomSceneEx::kTagOver, false, 2},       // all over: the latest ended
    };
    for (const Row& r : rows) {
        League data;
        data.time = r.time;
        data.matchId = r.ownMatch;
        enter(data);
        EXPECT_EQ(startButton(), r.button) << r.time << " " << r.ownMatch;
        // The not-started and over buttons only show a state, so they are visible but cannot be
        // pressed.
        EXPECT_EQ(room->MenuItem(r.button)->isEnabled(),
                  r.button == CRoomSceneEx::kTagStart || r.button == CRoomSceneEx::kTagContinue);
        EXPECT_EQ(room->GetCoachBtn()->isEnabled(), r.coachEnabled) << r.time;
        // Scrolling right moves the content left, which makes the offset negative: card 1 first is
        // one cell width below zero.
        EXPECT_FLOAT_EQ(room->GetMatchList()->getContentOffset().x, -r.firstCell * room->GetCellWidth())
            << r.time;
        // The arrows show where there are cards to scroll to.
        EXPECT_EQ(shown(CRoomSceneEx::kTagArrowLeft), r.firstCell > 0) << r.time;
        // Five cards with three in sight leave first positions 0 to 2, so at 2 there is nothing
        // further right.
        EXPECT_EQ(shown(CRoomSceneEx::kTagArrowRight), r.firstCell < 2) << r.time;
        again();
    }
}

// The strip opens at card 1, so one step right reaches the end and two steps left from there reach
// the start. The handlers are called directly and therefore also run while their arrow is hidden,
// which is how the limits at both ends are tried.
TEST_F(LeagueRoom, AnArrowScrollsByOneCardUpToTheStripsEnds) {
    League data;
    enter(data);
    MyTableView* list = room->GetMatchList();
    const float w = room->GetCellWidth();
    ASSERT_FLOAT_EQ(list->getContentOffset().x, -w);
    room->onBtnArrowRight(room->MenuItem(CRoomSceneEx::kTagArrowRight));
    // The offset is read only after a second of frames, when the scroll has come to rest.
    advance(1.0f);
    EXPECT_FLOAT_EQ(list->getContentOffset().x, -2 * w);
    EXPECT_FALSE(shown(CRoomSceneEx::kTagArrowRight)) << "the last card is in sight";
    room->onBtnArrowRight(room->MenuItem(CRoomSceneEx::kTagArrowRight));
    advance(1.0f);
    EXPECT_FLOAT_EQ(list->getContentOffset().x, -2 * w) << "held at the end";
    // Three presses from card 2 give 1, 0 and again 0.
    room->onBtnArrowLeft(room->MenuItem(CRoomSceneEx::kTagArrowLeft));
    advance(1.0f);
    room->onBtnArrowLeft(room->MenuItem(CRoomSceneEx::kTagArrowLeft));
    advance(1.0f);
    room->onBtnArrowLeft(room->MenuItem(CRoomSceneEx::kTagArrowLeft));
    advance(1.0f);
    EXPECT_FLOAT_EQ(list->getContentOffset().x, 0) << "held at the start";
    EXPECT_FALSE(shown(CRoomSceneEx::kTagArrowLeft));
}

// The end at 23:59:59 is eleven and a half hours away at 12:30, so no whole day is left.
TEST_F(LeagueRoom, CountdownsAndTheDaysLeftChangeOnWholeSecondsOfTheLeagueClock) {
    League data;
    data.seasonEnd = kDay + 235959;  // tonight: less than a day
    enter(data);
    auto* days = dynamic_cast<eng::LabelTTF*>(room->getChildByTag(CRoomSceneEx::kTagDaysLeft));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->getString(), "剩余小于1天");
    // The playing match ends at 13:00: a second before, the start button; once the clock passes it, the
    // next match's not-started button.
    CLeagueClock::Shared().Reset(kDay + 125959);
    // Setting the clock changes nothing on screen by itself; the room picks up the new time in its
    // next update.
    steps(1);
    EXPECT_EQ(startButton(), CRoomSceneEx::kTagStart);
    // 12:59:59 plus 1.5 seconds is past 13:00, where match 3 counts as over. The default moves on
    // to the 14:00 match, and the button with it.
    advance(1.5f);
    EXPECT_EQ(startButton(), CRoomSceneEx::kTagNotStarted);
}

// Start and continue are separate handlers but have to end in the same dialog when no coach is
// chosen, so both go through the same steps. In the second round only matchId is set: the in-match
// flag would open the table before the button could be pressed.
TEST_F(LeagueRoom, WithoutAChosenCoachStartAndContinueOpenTheCoachDialogWhoseStartEntersTheMatch) {
    for (const bool inMatch : {false, true}) {
        // The first round ends with coach 21 stored. Left there, it would be chosen in the second
        // round and no dialog would open.
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_LS", 0);
        League data;
        data.coaches = 2;  // two coaches and none stored: none is chosen
        data.matchId = inMatch ? 3 : 0;
        enter(data);
        ASSERT_EQ(room->GetRoomDataEx().m_nCurCoachID, 0);
        const int button = inMatch ? CRoomSceneEx::kTagContinue : CRoomSceneEx::kTagStart;
        ASSERT_EQ(startButton(), button);
        if (inMatch)
            room->OnBtnEnterGame(room->MenuItem(button));
        else
            room->OnBtnEnterMatch(room->MenuItem(button));
        steps(30);
        ASSERT_NE(room->GetSetCoachDlg(), nullptr) << inMatch;
        // Opening the dialog must not enter the match yet; the request waits for the dialog's own
        // start.
        EXPECT_EQ(sent(800020), 0);

        // The dialog's start with the second coach chosen in it.
        CDlgSetCoach* dialog = room->GetSetCoachDlg();
        dialog->SetCurCoachID(21);
        dialog->OnBtnStart(nullptr);
        const nettest::Sent* enterMatch = lastOf(800020);
        ASSERT_NE(enterMatch, nullptr) << inMatch;
        // The size is checked first so that the words read below lie inside the message: the match
        // at byte 4 and the coach at byte 8.
        ASSERT_EQ(enterMatch->bytes.size(), 28u);
        EXPECT_EQ(lstest::WordAt(Bytes(enterMatch->bytes.begin(), enterMatch->bytes.end()), 4), 3);
        EXPECT_EQ(lstest::WordAt(Bytes(enterMatch->bytes.begin(), enterMatch->bytes.end()), 8), 21);
        // The coach picked in the dialog is also stored, and so becomes the default for a later
        // visit.
        EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("DefaultCoachID_LS", 0), 21);
        again();
    }
}

// The same order of choice as in the data tests, here through the whole room: the match's coach
// comes from the login reply, the stored one from the user defaults and the rest from the coach
// list. Coach 77 is stored but not in the list, so it is dropped, and with two coaches left none
// is picked for the player.
TEST_F(LeagueRoom, TheDefaultCoachIsTheMatchsThenTheStoredOneThenTheOnlyOne) {
    struct Row {
        int matchCoach, stored, coaches, chosen;
    } const rows[] = {
        {9, 21, 2, 9},   // the coach of the match first
        {0, 21, 2, 21},  // else the stored one
        {0, 77, 2, 0},   // a stored coach the player no longer has: none of two
        {0, 0, 1, 20},   // else the only coach
        {0, 0, 2, 0},    // two and none stored: none
    };
    for (const Row& r : rows) {
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_LS", r.stored);
        League data;
        data.coachId = r.matchCoach;
        data.coaches = r.coaches;
        enter(data);
        EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, r.chosen) << r.matchCoach << " " << r.stored;
        again();
    }
}

// The table is asked for when the reply arrives, and the room takes over the reply only if there
// is one. Otherwise the player would count as in a match without a table to play at, and could not
// leave the room.
TEST_F(LeagueRoom, EnteringTheMatchPushesTheTableAndANullTableChangesNothing) {
    League data;
    enter(data);
    ASSERT_EQ(startButton(), CRoomSceneEx::kTagStart);
    room->OnBtnEnterMatch(nullptr);
    ASSERT_EQ(lastMsg(), 800020);

    // Switched off after the request and before the reply, the moment at which the room asks for
    // its table.
    factory.tableBuilt = false;
    Bytes reply3 = lstest::EnterMatch();  // match 3, coach 9
    reply(10, reply3);
    EXPECT_EQ(factory.tables, std::vector<std::string>{"4 restart"});
    EXPECT_EQ(toast(), "进入全国联赛失败");
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch, 0);
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.MatchID, 0);
    // The start button is still up, so the player can try again, as the second half does.
    EXPECT_EQ(startButton(), CRoomSceneEx::kTagStart);

    factory.tableBuilt = true;
    room->OnBtnEnterMatch(nullptr);
    reply(10, reply3);
    EXPECT_EQ(factory.tables.back(), "4 restart");
    EXPECT_NE(room->GetRoomDataEx().m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch, 0);
    EXPECT_EQ(room->GetStartMatch()->MatchID, 3);
    // The only coach, chosen in the room, and not the 9 of the reply.
    EXPECT_EQ(room->GetStartCoach()->CoachID, 20);
    int events = 0;
    for (const std::string& line : umeng::MobClickCpp::recorded())
        events += line.find("\"id\":\"event:LeagueMatchThree\"") != std::string::npos;
    // Both tries are counted, the one without a table included.
    EXPECT_EQ(events, 2);
}

// Calls the request method directly, since the buttons of these two states cannot be pressed. The
// method has its own check of the match status, so nothing goes out even when it is reached
// another way.
TEST_F(LeagueRoom, AMatchNotStartedOrOverIsRefusedWithItsToast) {
    struct Row {
        long long time;
        const char* toast;
    } const rows[] = {{kDay + 70000, "比赛还未开始, 请耐性等待"},
                      {kDay + 213000, "比赛已结束, 请等待下一场"}};
    for (const Row& r : rows) {
        League data;
        data.time = r.time;
        enter(data);
        room->GR_EnterMatch();
        EXPECT_EQ(toast(), r.toast);
        EXPECT_EQ(sent(800020), 0);
        again();
    }
}

// The in-match flag of the login reply is enough: once the lists are there the room asks for the
// table to continue, with no press and no enter request. Coach 9 is below 20, so coachList() adds
// it and the start coach can be found.
TEST_F(LeagueRoom, APlayerStillInAMatchFindsTheTableOpenedByItself) {
    League data;
    data.matchId = 3;
    data.coachId = 9;
    data.flags = GameLS::ls::kPlayerInMatch;
    enter(data);
    EXPECT_EQ(factory.tables, std::vector<std::string>{"4 continue"});
    EXPECT_EQ(room->GetStartMatch()->MatchID, 3);
    EXPECT_EQ(room->GetStartCoach()->CoachID, 9);
    EXPECT_EQ(sent(800020), 0) << "the match is entered already";
}

// Uses the mode's own table instead of a plain scene, to show that room and table fit together.
TEST_F(LeagueRoom, TheModesRowMakesTheLeagueTableOverTheRoomWithItsMatchAndCoach) {
    factory.realTable = true;
    League data;
    data.matchId = 3;
    data.coachId = 9;
    data.flags = GameLS::ls::kPlayerInMatch;
    enter(data);
    steps(3);
    ASSERT_EQ(factory.tables, std::vector<std::string>{"4 continue"});
    eng::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    // front() on an empty list is undefined, so the test stops here if the scene has no child.
    ASSERT_FALSE(running->getChildren().empty());
    auto* table = dynamic_cast<CGameSceneEx*>(running->getChildren().front());
    ASSERT_NE(table, nullptr) << "the League's table over the room";
    // The addresses are compared, not the contents: a copy would look equal now but would not
    // carry the table's changes back to the room.
    EXPECT_EQ(&table->RoomData(), &room->GetRoomDataEx()) << "it reads and writes the room's data";
    EXPECT_GT(sent(800030), 0) << "the table enters a game of the match";
}

// The list holds 20, 21 and 9, and the match belongs to 9. The in-match flag is left out so that
// the room waits for the button. Choosing 21 and continuing must neither open a table nor keep 21,
// in the room or in the store.
TEST_F(LeagueRoom, ContinuingWithAnotherCoachWarnsAndPutsTheMatchsCoachBack) {
    League data;
    data.matchId = 3;
    data.coachId = 9;
    data.coaches = 2;
    enter(data);
    ASSERT_EQ(room->GetRoomDataEx().m_nCurCoachID, 9);
    // A copy of the record, because SetCurCoach takes a pointer and the list should not be handed
    // out for change.
    tagCOACH_INFO other = room->GetRoomDataEx().GetCoachInfo(21);
    room->SetCurCoach(&other);
    room->OnBtnEnterGame(nullptr);
    steps(30);
    EXPECT_EQ(mustText(), "比赛中禁止更换教练");
    EXPECT_TRUE(factory.tables.empty());
    confirm();
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, 9);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("DefaultCoachID_LS", 0), 9);
    EXPECT_TRUE(factory.tables.empty()) << "the warning only puts the coach back";
}

TEST_F(LeagueRoom, NoSeasonShowsItsEndAndItsConfirmationLeavesTheRoom) {
    League data;
    data.season = false;
    enter(data);
    // The reward table and the coach list were asked with the league info; they still come.
    reply(10, lstest::RewardTable());
    reply(10, data.coachList());
    // By now each request has its answer, so a room that only waited for its replies would count
    // itself loaded here.
    steps(30);
    EXPECT_EQ(mustText(), "本赛季已结束,请等待参加下一季");
    EXPECT_FALSE(room->IsLoaded()) << "no season: no strip, no banner";
    EXPECT_EQ(startButton(), 0);
    confirm();
    // Confirming sends the request to leave the room.
    EXPECT_EQ(lastMsg(), 500020);
}

// Opens the room by hand instead of through enter(), which expects the login to succeed and would
// go on to the wealth reply. The fixture's room pointer is set here because its helpers work on
// it.
TEST_F(LeagueRoom, ARefusedLoginReplyIsToldAndLeadsBackToTheHall) {
    eng::Scene* s = CRoomSceneEx::scene();
    ASSERT_NE(s, nullptr);
    room = dynamic_cast<CRoomSceneEx*>(s->getChildren().front());
    director->runWithScene(s);
    steps(2);
    reply(10, lstest::Shorter(League().login()));
    steps(30);
    EXPECT_EQ(mustText(), "进入全国联赛失败");
    EXPECT_EQ(sent(800080), 0) << "nothing more is asked";
    confirm();
    // The factory also notes the other scenes it is asked for, so the way back to the hall shows
    // as an entry.
    EXPECT_NE(std::find(factory.asked.begin(), factory.asked.end(), "main(false)"), factory.asked.end());
}

// The result is shown when the room comes back to the front, not while the table is still above
// it. Hence the order: the table's scene runs, the flag is set, the match is left, and only then
// is the scene popped.
TEST_F(LeagueRoom, BackFromATableWhoseMatchEndedTheRoomShowsItsResultOnce) {
    League data;
    enter(data);
    room->OnBtnEnterMatch(nullptr);
    reply(10, lstest::EnterMatch());
    ASSERT_EQ(factory.tables.size(), 1u);
    steps(3);
    room->SetShowMatchResult(true);  // as the table does when the reward comes there
    room->RES_LeaveMatch();
    director->popScene();
    steps(30);
    CDlgMatchInfo* result = room->GetMatchDlg();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetMatchInfo().MatchID, 3);
    EXPECT_EQ(result->GetTabCount(), 3) << "its rankings, though the clock still has it playing";
    result->CloseLayer();
    steps(30);
    ASSERT_EQ(room->GetMatchDlg(), nullptr);
    // A second trip away and back, with no new flag, shows that the first result used it up.
    director->pushScene(eng::Scene::create());
    steps(3);
    director->popScene();
    steps(30);
    EXPECT_EQ(room->GetMatchDlg(), nullptr) << "once";
}

// The answer to the back key depends on the player's status and not on the scene on top: after the
// pop the room is in front again, yet the match is still on. RES_LeaveMatch clears the status, and
// the same key then sends the leave request.
TEST_F(LeagueRoom, LeavingIsRefusedInAMatchAndAllowedOutOfIt) {
    League data;
    enter(data);
    room->OnBtnEnterMatch(nullptr);
    reply(10, lstest::EnterMatch());
    steps(3);
    director->popScene();
    steps(3);
    room->keyBackClicked();
    EXPECT_EQ(toast(), "您正在游戏中，不能退出！");
    EXPECT_EQ(sent(500020), 0);
    room->RES_LeaveMatch();
    room->keyBackClicked();
    EXPECT_EQ(lastMsg(), 500020);
}

// Each kind of web answer is asked for twice and must go out once, the second time being served
// from the room's data.
TEST_F(LeagueRoom, WebAnswersAreKeptAndAskedOnce) {
    League data;
    enter(data);
    // The season dialog's first tab asks for the club ranking; the answer's own club heads it too.
    answerWeb("/League/GetLeagueClubRank",
              R"([{"Rank":1,"ClubID":5,"ClubPoint":90},{"Rank":2,"ClubID":3,"ClubPoint":80}])");
    room->OnBtnLeagueReward(nullptr);
    steps(30);
    steps(2);
    steps(2);
    ASSERT_NE(room->GetLeagueDlg(), nullptr);
    EXPECT_EQ(asked("/League/GetLeagueClubRank"), 1);
    EXPECT_TRUE(room->GetRoomDataEx().m_bLeagueClubRanksLoaded);
    // The answer has two rows; the own club 3 is stored once more at the head, which makes three.
    EXPECT_EQ(room->GetRoomDataEx().m_LeagueClubRanks.size(), 3u);
    EXPECT_EQ(room->GetLeagueDlg()->GetClubCount(), 3);
    room->GetLeagueDlg()->CloseLayer();
    steps(30);
    // The dialog has to be gone before it is opened again, or the second opening would prove
    // nothing about the kept list.
    ASSERT_EQ(room->GetLeagueDlg(), nullptr);
    room->OnBtnLeagueReward(nullptr);
    steps(30);
    ASSERT_NE(room->GetLeagueDlg(), nullptr);
    EXPECT_EQ(asked("/League/GetLeagueClubRank"), 1) << "answered from memory";
    EXPECT_EQ(room->GetLeagueDlg()->GetClubCount(), 3);

    // A match's rankings: stored under the match, asked once.
    answerWeb("/League/GetMatchUserResultRank",
              R"([{"Rank":1,"NickName":"a","Score":9,"AwardBox":{"Prize":1}}])");
    room->GR_GetMatchUserRank(3);
    steps(2);
    EXPECT_EQ(room->GetRoomDataEx().GetMatchUserRanks(3).size(), 1u);
    room->GR_GetMatchUserRank(3);
    EXPECT_EQ(asked("/League/GetMatchUserResultRank"), 1);
    EXPECT_NE(http->requests().back().url.find("matchID=3&top=100"), std::string::npos);

    // A coach kept is not asked for; another is, once.
    room->GR_GetCoachInfo(20);
    // Coach 20 came with the coach list, so no request is needed for it.
    EXPECT_EQ(asked("/Coach/GetCoachInfo"), 0);
    answerWeb("/Coach/GetCoachInfo", R"({"UserID":77,"CoachID":55,"CoachName":"x","Quality":2})");
    room->GR_GetCoachInfo(55);
    steps(2);
    EXPECT_EQ(room->GetRoomDataEx().GetCoachInfo(55).UserID, 77);
    room->GR_GetCoachInfo(55);
    EXPECT_EQ(asked("/Coach/GetCoachInfo"), 1);

    // An answer of the wrong shape changes nothing and keeps the next request going out.
    answerWeb("/League/GetLeagueAwardConfig", R"({"Param":1})");
    room->GR_GetLeagueReward();
    steps(2);
    // An object came where a list is expected. The loaded flag stays down, and as it is what marks
    // an answer as kept, a later call asks again.
    EXPECT_FALSE(room->GetRoomDataEx().m_bLeagueRewardsLoaded);
}

// The reward comes as a push, without a request from the room, while the player has match 3. It
// opens the reward dialog and sends one log line to the web service; closing the dialog leads on
// to the result.
TEST_F(LeagueRoom, TheMatchEndRewardIsReportedEncodedAndShown) {
    League data;
    data.matchId = 3;
    enter(data);
    push(800090, lstest::RankReward());
    steps(30);
    ASSERT_NE(room->GetRewardDlg(), nullptr);
    EXPECT_FALSE(room->GetRewardDlg()->IsFromTable());
    ASSERT_EQ(asked("/Other/WriteLog?msg="), 1);
    const std::string url = http->requests().back().url;
    // GBK bytes, spaces and commas percent-encoded: 联 is C1 AA in GBK.
    EXPECT_NE(url.find("msg=%C1%AA"), std::string::npos) << url;
    // The equals sign inside the message is encoded too, as %3D, so it cannot be taken for a part
    // of the address itself.
    EXPECT_NE(url.find("UserID%3D4242"), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos);

    // Closing it shows the match's result: its rankings, though the clock still has it playing.
    answerWeb("/League/GetMatchClubResultRank", R"([{"Rank":1,"ClubID":3,"ClubPoint":80}])");
    room->GetRewardDlg()->OnBtnLookRank(nullptr);
    // Twice the usual number of frames, since one dialog has to close before the next opens.
    steps(60);
    CDlgMatchInfo* result = room->GetMatchDlg();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetMatchInfo().MatchID, 3);
    EXPECT_EQ(result->GetTabCount(), 3);
    EXPECT_EQ(result->GetTab(), CDlgMatchInfo::kTabClub);
    EXPECT_EQ(asked("/League/GetMatchClubResultRank?matchID=3"), 1);
    // The own club's row heads the list and stands at its rank.
    EXPECT_EQ(room->GetRoomDataEx().GetMatchClubRanks(3).size(), 2u);
    // One row was answered, and it is the own club's, so the list and the dialog both hold it
    // twice.
    EXPECT_EQ(result->GetClubCount(), 2);
}

// Touching a card opens the same dialog as a result does, but during play it has one tab instead
// of three, because there are no final rankings yet.
TEST_F(LeagueRoom, TheInformationOfAPlayingMatchShowsOnlyTheRewardTab) {
    League data;
    enter(data);
    CMatchItem* playing = room->GetMatchItem(3);
    ASSERT_NE(playing, nullptr);
    // The strip reports touches by cell, and the card is a child of its cell.
    MyTableViewCell* cell = dynamic_cast<MyTableViewCell*>(playing->getParent());
    room->tableCellTouched(room->GetMatchList(), cell);
    steps(30);
    CDlgMatchInfo* dialog = room->GetMatchDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTabCount(), 1);
    EXPECT_EQ(dialog->GetTab(), CDlgMatchInfo::kTabReward);
    // Group 1's two rank rows; no base row asks for games there.
    EXPECT_EQ(dialog->GetRewardCount(), 2);
    // Both ranking addresses begin with this path, so one count covers them: no ranking is asked
    // for.
    EXPECT_EQ(asked("/League/GetMatch"), 0);
}

// Selecting the button stands for a finger held on it and deselecting for its release. The popup
// is found by its tag after the first press; later presses only show and hide that same node.
TEST_F(LeagueRoom, TheRulesShowWhileTheRuleButtonIsHeld) {
    League data;
    enter(data);
    auto* rule = dynamic_cast<MyMenuItemSprite*>(room->MenuItem(CRoomSceneEx::kTagRule));
    ASSERT_NE(rule, nullptr);
    rule->setSelected(true);
    eng::Node* popup = room->getChildByTag(CRoomSceneEx::kTagRulePopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getChildrenCount(), 4u);
    // Whole on the screen, left of the button.
    const eng::Rect box = popup->boundingBox();
    const eng::Rect screen = VisibleRect::getVisibleRect();
    EXPECT_GE(box.getMinX(), screen.getMinX());
    EXPECT_LE(box.getMaxX(), rule->boundingBox().getMinX());
    EXPECT_GE(box.getMinY(), screen.getMinY());
    EXPECT_LE(box.getMaxY(), screen.getMaxY());
    steps(2);
    ddztest::expectGoldenFrame("modes_ls", "league_room_rules");
    rule->setSelected(false);
    EXPECT_FALSE(popup->isVisible());
    rule->setSelected(true);
    // The same address after a second press: a popup built anew each time would pile up children
    // on the room.
    EXPECT_EQ(room->getChildByTag(CRoomSceneEx::kTagRulePopup), popup) << "built once";
}

// The picture is compared with a stored one, so the data behind it is fixed: the League defaults
// give the cards, the times and the days left. Changing a default there changes this picture and
// that of the rules.
TEST_F(LeagueRoom, GoldenRoomWithTheDaysMatches) {
    League data;
    enter(data);
    advance(1.0f);
    ddztest::expectGoldenFrame("modes_ls", "league_room");
}

}  // namespace
