// The Versus room on the headless director with a recording game client: login and the room cards with the
// default mark, the start's decisions (coach, re-entry, entering, the out-of-gold guide, the shop), the
// table through the scene factory, the first-visit guide, relief, refused entries, the ways out, the rules
// and the room's golden picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/cb/CBMode.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/room/CRoomItem.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/modes_cb/VersusBodies.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/GoldenFrame.h"
#include "tests/table/RoomSceneFixture.h"

namespace {

using namespace GameCB;
using cbtest::Bytes;

// Each test plays the server by hand: a Versus value turns a few plain numbers into reply bodies,
// the fixture's enter feeds them to the room in the order the room asks for them, and the test
// then reads the requests sent, the room's data and its nodes. The chain is strict, since each
// answer makes the room send its next request, so a test that needs another course, such as relief
// or a bad login, opens the room and replies itself. Global and UserDefault are shared by all
// tests, which is why SetUp writes the values that steer the room's decisions.
constexpr int kFirstVisit = CRoomSceneEx::kFirstVisitBit;
constexpr int kOutOfGold = CRoomSceneEx::kOutOfGoldBit;

// The factory of the tests: the Versus table is a plain scene, or none.
class Factory : public testkit::FakeSceneFactory {
public:
    // The call is recorded before the result is chosen, so a test sees that a table was asked for
    // even when tableBuilt is false and null comes back. Type 2 with restart set is kept as "2
    // restart".
    eng::Scene* getGameScene(int type, BaseScene*, bool restart) override {
        tables.push_back(std::to_string(type) + (restart ? " restart" : " continue"));
        return tableBuilt ? eng::Scene::create() : nullptr;
    }
    bool tableBuilt = true;
    std::vector<std::string> tables;
};

// What the server tells the room: the relief rule, the own record, the rooms, the coaches and the gold.
struct Versus {
    // The defaults describe a player with nothing in the way: no room, no game running, gold 5000
    // far above the relief threshold of 100 and above every deposit, and a single coach. A test
    // changes only the fields its case is about.
    int status = 0, ownRoom = 0, helpCount = 0, loginCoach = 0;
    int threshold = 100, amount = 300, most = 3;
    int coaches = 1;  // the coach list's coaches, ids 20, 21, ...
    int gold = 5000;
    // Levels 1..3 with deposits 200, 500 and 1000.
    std::vector<Bytes> rooms{cbtest::Room(11, 1, 200), cbtest::Room(12, 2, 500), cbtest::Room(13, 3, 1000)};

    // The parts must stand in this order: relief rule, own record, then the coach record only for
    // a loginCoach above 0, then one more word only when status has bit 0x2000.
    Bytes login() const {
        Bytes b = cbtest::Help(threshold, amount, most);
        Bytes own = cbtest::Player(cbtest::kOwn, 0, loginCoach, status);
        // These offsets count from the start of the player record, so the words are written before
        // the record is appended behind the relief rule; in the joined body they would land
        // elsewhere.
        cbtest::put(own, 64, ownRoom);
        cbtest::put(own, 140, helpCount);
        cbtest::append(b, own);
        if (loginCoach > 0) cbtest::append(b, cbtest::Coach(cbtest::kOwn, loginCoach));
        if (status & 0x2000) cbtest::appendWord(b, 17);
        return b;
    }
    Bytes roomList() const {
        Bytes b;
        for (const Bytes& r : rooms) cbtest::append(b, r);
        return b;
    }
    Bytes wealth() const {
        Bytes b(44, 0);
        cbtest::put(b, 8, gold);
        return b;
    }
};

class VersusRoom : public tabletest::RoomSceneFixture<CRoomSceneEx, CGameNotifyEx, Factory> {
protected:
    void SetUp() override {
        RoomSceneFixture::SetUp();
        // The mode's row names the settings key of its coach.
        installGameModes({GameCB::Mode()});
        // The first-visit bit is set here so that ordinary tests get neither the rewards request
        // nor the guide; a first-visit test clears it before entering. The two settings are zeroed
        // because a coach or room saved by an earlier test would otherwise change which coach is
        // current and what DefRoomID reads.
        Global* g = Global::instance();
        g->UserInfo->UserID = cbtest::kOwn;
        g->UserInfo->TriggerStatus = kFirstVisit;
        g->AutoEntered = true;
        g->Ticket = "sign-4343";
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_CB", 0);
        eng::UserDefault::getInstance().setIntegerForKey("DefRoomID", 0);
    }
    void TearDown() override {
        installGameModes({});
        RoomSceneFixture::TearDown();
    }
    // The web service takes the tutorial bits the room reports.
    void acceptTriggerReport() {
        // This has to be called before the step that makes the room report a bit, as the answer
        // must be waiting when the request goes out.
        http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":{}})", "/User/UpdateTriggerStatus");
    }
    // Counts requests whose address holds both the path and the given bits as a decimal number. It
    // is asked for the one newly set bit, not for the whole TriggerStatus.
    int reported(int bits) const {
        int n = 0;
        const std::string query = "triggerStatus=" + std::to_string(bits);
        for (const auto& r : http->requests())
            n += r.url.find("/User/UpdateTriggerStatus") != std::string::npos &&
                 r.url.find(query) != std::string::npos;
        return n;
    }
    // The room entered and logged in, its wealth, room list (and on a first visit the first room's
    // rewards) and coach list answered, a few frames on.
    CRoomSceneEx* enter(const Versus& data) {
        // Earlier requests are dropped so that the counts below belong to this entry alone, which
        // lets a test call enter once per table row. The data must not lead to relief: with gold
        // under the threshold and a relief left, the room sends 600140 after the wealth reply, and
        // the 600080 expected here would not be the last message.
        client.sent.clear();
        open();
        EXPECT_EQ(sent(500015), 1);
        EXPECT_EQ(sent(500005), 1) << "the pulse goes at once";
        reply(10, data.login());
        EXPECT_EQ(lastMsg(), 500100);
        reply(10, data.wealth());
        EXPECT_EQ(lastMsg(), 600080);
        reply(10, data.roomList());
        // The bit is read at this point because a first visit has not set it yet; by the time
        // enter returns, the guide has been shown and the bit is set.
        if (!(Global::instance()->UserInfo->TriggerStatus & kFirstVisit)) {
            EXPECT_EQ(lastMsg(), 600085);
            reply(10, cbtest::RewardTable(1));
        }
        EXPECT_EQ(lastMsg(), 500105);
        reply(10, cbtest::CoachList(data.coaches));
        // The guide and the cards are looked for only after these frames, so a test can use
        // guide() and GetRoomItem straight after enter.
        steps(3);
        return room;
    }
    GuideLayer* guide() {
        for (CTopLayer* layer : room->getStack())
            if (auto* g = dynamic_cast<GuideLayer*>(layer)) return g;
        return nullptr;
    }
    // The words of a rich label, its pieces joined.
    static std::string words(const eng::Node* label) {
        // Only direct children that are plain labels add text, in child order, and a null label
        // gives an empty string, so a missing label fails a comparison instead of crashing.
        std::string out;
        if (!label) return out;
        for (const eng::Node* piece : label->getChildren())
            if (auto* text = dynamic_cast<const eng::LabelTTF*>(piece)) out += text->getString();
        return out;
    }
    // A missing item and a hidden one both count as not shown, so a false result does not tell the
    // two apart.
    bool quickStartShown() {
        eng::Node* n = room->MenuItem(CRoomSceneEx::kTagQuickStart);
        return n && n->isVisible();
    }
    // All marked cards are collected, not just the first, so a second mark left behind by mistake
    // fails the comparison too. Only ids 11 to 16 are looked at; a room with another id would go
    // unnoticed.
    std::vector<int> markedRooms() {
        std::vector<int> ids;
        for (int id : {11, 12, 13, 14, 15, 16})
            if (CRoomItem* item = room->GetRoomItem(id))
                if (item->IsDefault()) ids.push_back(id);
        return ids;
    }
};

TEST_F(VersusRoom, LoginAsksForTheRoomsAndTheCoachesAndShowsTheCards) {
    Versus data;
    data.rooms.push_back(cbtest::Room(14, 4, 2000, 0));  // closed: left out
    enter(data);
    EXPECT_EQ(notify->GetRoomScene(), room);
    EXPECT_EQ(Global::instance()->UserInfo->GameStatus, GAME_TYPE_CB);
    EXPECT_EQ(lastBody(600080).size(), 0u) << "the room list has no body";
    const Bytes coaches = lastBody(500105);
    ASSERT_EQ(coaches.size(), 20u);
    EXPECT_EQ(tabletest::WordAt(coaches, 0), cbtest::kOwn);
    EXPECT_EQ(sent(600085), 0) << "the rewards are asked for on a first visit only";
    ASSERT_TRUE(room->IsLoaded());
    // Four rooms were sent and three cells remain, so the closed room takes no cell and leaves no
    // gap, besides having no card of its own.
    EXPECT_EQ(room->numberOfCellsInTableView(room->GetRoomList()), 3u);
    for (int id : {11, 12, 13}) ASSERT_NE(room->GetRoomItem(id), nullptr) << id;
    EXPECT_EQ(room->GetRoomItem(14), nullptr);
    auto* players =
        dynamic_cast<eng::LabelTTF*>(room->GetRoomItem(12)->getChildByTag(CRoomItem::kTagPlayers));
    auto* deposit =
        dynamic_cast<eng::LabelTTF*>(room->GetRoomItem(12)->getChildByTag(CRoomItem::kTagDeposit));
    ASSERT_TRUE(players && deposit);
    EXPECT_EQ(players->getString(), "5人在玩");
    EXPECT_EQ(deposit->getString(), "押金:500");
    // The gold covers every deposit: the last room is the default.
    EXPECT_EQ(markedRooms(), std::vector<int>{13});
    EXPECT_TRUE(quickStartShown());
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, 20) << "the only coach";
    EXPECT_EQ(guide(), nullptr);
}

TEST_F(VersusRoom, APressedCardIsGreyUntilReleasedAndATouchEntersItsRoom) {
    Versus data;
    enter(data);
    CRoomItem* card = room->GetRoomItem(11);
    ASSERT_NE(card, nullptr);
    auto* cell = dynamic_cast<MyTableViewCell*>(card->getParent());
    ASSERT_NE(cell, nullptr);
    room->tableCellHighlight(room->GetRoomList(), cell);
    EXPECT_EQ(card->getColor(), eng::Color3B(128, 128, 128));
    auto* players = card->getChildByTag(CRoomItem::kTagPlayers);
    // The caption is asked for its displayed colour because the grey is set on the card, its
    // parent, and reaches the caption from there.
    EXPECT_EQ(players->getDisplayedColor(), eng::Color3B(128, 128, 128)) << "its captions with it";
    room->tableCellUnhighlight(room->GetRoomList(), cell);
    EXPECT_EQ(card->getColor(), eng::Color3B(255, 255, 255));
    room->tableCellTouched(room->GetRoomList(), cell);
    // Word 4 of the entry request is the room. With 5000 gold the default would be 13, so 11 can
    // only come from the touched card.
    EXPECT_EQ(tabletest::WordAt(lastBody(600020), 4), 11);
}

TEST_F(VersusRoom, ALinkBackReplacesTheRoomWithANewOneThatLogsInAgain) {
    Versus data;
    enter(data);
    // Kept for comparing addresses only. After the reconnect the old room has been replaced, so
    // nothing may be read through this pointer.
    CRoomSceneEx* before = room;
    // Without this the login of the first entry would still be counted and the check for one login
    // below would see two.
    client.sent.clear();
    room->OnSocketConnectAgain();
    steps(3);
    eng::Scene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    auto* after = dynamic_cast<CRoomSceneEx*>(running->getChildren().front());
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(notify->GetRoomScene(), after);
    EXPECT_EQ(sent(500015), 1) << "the new room logs in";
}

// The default is the dearest room whose deposit the gold covers: 600 gold covers 200 and 500 but
// not 1000, so room 12 is marked. With 100 gold no deposit is covered and the first room is taken.
// Room 13 with its single player is passed over although 5000 gold would pay for it. An empty list
// marks nothing and hides the quick start.
TEST_F(VersusRoom, TheDefaultRoomItsMarkTheQuickStartAndTheListsOffset) {
    struct Row {
        const char* name;
        std::vector<Bytes> rooms;
        int gold;
        std::vector<int> marked;
        bool quickStart;
    } const rows[] = {
        {"the dearest affordable",
         {cbtest::Room(11, 1, 200), cbtest::Room(12, 2, 500), cbtest::Room(13, 3, 1000)},
         600,
         {12},
         true},
        {"nobody affordable: the first",
         {cbtest::Room(11, 1, 200), cbtest::Room(12, 2, 500)},
         100,
         {11},
         true},
        {"one player now is never the default",
         {cbtest::Room(11, 1, 200), cbtest::Room(12, 2, 500), cbtest::Room(13, 3, 1000, 1, 1)},
         5000,
         {12},
         true},
        {"no rooms", {}, 5000, {}, false},
    };
    for (const Row& r : rows) {
        Versus data;
        data.rooms = r.rooms;
        data.gold = r.gold;
        data.threshold = 0;  // no relief in the way
        enter(data);
        EXPECT_EQ(markedRooms(), r.marked) << r.name;
        EXPECT_EQ(quickStartShown(), r.quickStart) << r.name;
        // Five cards show at once: the default is always in sight without scrolling.
        MyTableView* list = room->GetRoomList();
        // The list is first moved one card to the left, since an offset that had been 0 all along
        // would pass without ReloadRoomItem doing anything.
        list->setContentOffset(eng::Point(-room->GetCellWidth(), 0), false);
        room->ReloadRoomItem();
        EXPECT_FLOAT_EQ(list->getContentOffset().x, 0) << r.name;
    }
}

TEST_F(VersusRoom, TheStartsDecisions) {
    // In the last three rows 150 gold stays above the relief threshold of 100 but under the
    // cheapest deposit of 200, so room 11 becomes the default without being affordable. What
    // follows then depends on the relief count, 3 of 3 being used up, and on whether the
    // out-of-gold bit is already set.
    struct Row {
        const char* name;
        int coaches, status, gold, helpCount, trigger;
        const char* outcome;  // "coach", "reenter", "enter", "guide", "shop"
        int roomSaved;        // the room kept under "DefRoomID"
    } const rows[] = {
        {"no coach", 2, 0, 5000, 0, kFirstVisit, "coach", 0},
        {"a running game", 1, 0x2000, 5000, 0, kFirstVisit, "reenter", 12},
        {"enough gold", 1, 0, 5000, 0, kFirstVisit, "enter", 12},
        {"out of gold, relief used", 1, 0, 150, 3, kFirstVisit, "guide", 11},
        {"out of gold, relief used, guide seen", 1, 0, 150, 3, kFirstVisit | kOutOfGold, "shop", 11},
        {"out of gold, relief left", 1, 0, 150, 1, kFirstVisit, "shop", 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from its own trigger bits, no saved room and empty factory records,
        // because the row before it may have saved a room, set the out-of-gold bit or built a
        // table.
        Global::instance()->UserInfo->TriggerStatus = r.trigger;
        eng::UserDefault::getInstance().setIntegerForKey("DefRoomID", 0);
        factory.tables.clear();
        factory.asked.clear();
        Versus data;
        data.coaches = r.coaches;
        data.status = r.status;
        // A running game needs a room to go back to, so status and ownRoom are set together.
        data.ownRoom = r.status ? 12 : 0;
        data.gold = r.gold;
        data.helpCount = r.helpCount;
        data.threshold = 100;  // below the gold: no relief is asked for
        data.rooms = {cbtest::Room(11, 1, 200), cbtest::Room(12, 2, 500)};
        acceptTriggerReport();
        enter(data);
        // With a game running, the room goes to the table by itself once its login chain is done;
        // pressing the quick start as well would blur what led there.
        if (r.status == 0) room->OnBtnQuickStart(nullptr);
        steps(30);
        const std::string outcome = r.outcome;
        EXPECT_EQ(room->GetSetCoachDlg() != nullptr, outcome == "coach");
        // Only the re-entry reaches a table here, and it continues instead of restarting. In the
        // "enter" row the request is left unanswered, so no table is asked for yet.
        EXPECT_EQ(factory.tables,
                  outcome == "reenter" ? std::vector<std::string>{"2 continue"} : std::vector<std::string>{});
        EXPECT_EQ(sent(600020), outcome == "enter" ? 1 : 0);
        EXPECT_EQ(guide() != nullptr, outcome == "guide");
        EXPECT_EQ(mustText(), outcome == "shop" ? "亲，您当前金币不足支付押金，是否前往商城购买？" : "");
        if (outcome == "reenter") {
            EXPECT_EQ(room->GetRoomDataEx().m_nSelRoomID, 12) << "the player's room";
        }
        if (outcome == "enter") {
            // The entry body is 28 bytes and starts with the user, the room and the coach. Coach
            // 20 was never picked by hand: it is the only one in the list.
            const Bytes body = lastBody(600020);
            ASSERT_EQ(body.size(), 28u);
            EXPECT_EQ(tabletest::WordAt(body, 0), cbtest::kOwn);
            EXPECT_EQ(tabletest::WordAt(body, 4), 12);
            EXPECT_EQ(tabletest::WordAt(body, 8), 20);
        }
        // The room is saved when the start settles on it, not when the server lets the player in:
        // the out-of-gold rows keep 11 although no entry was sent. With no coach the start stops
        // earlier and nothing is saved.
        EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("DefRoomID", 0), r.roomSaved);
        if (outcome == "guide") {
            EXPECT_NE(Global::instance()->UserInfo->TriggerStatus & kOutOfGold, 0) << "once";
            EXPECT_EQ(reported(kOutOfGold), 1);
            // The guide has to be closed before the second press, so that a guide found afterwards
            // could only be a new one. The bit is set by now, and the press leads to the shop
            // question.
            guide()->CloseLayer();
            steps(30);
            room->OnBtnQuickStart(nullptr);
            steps(30);
            EXPECT_EQ(guide(), nullptr);
            EXPECT_EQ(mustText(), "亲，您当前金币不足支付押金，是否前往商城购买？")
                << "later: the shop dialog";
        }
        if (outcome == "shop") {
            // The shop as the factory makes it; a build without one answers null and nothing is stacked.
            factory.refused.insert("shop");
            // Taken while the question is still on the stack. One layer fewer afterwards means
            // that the question closed and that the refused shop put nothing in its place.
            const std::size_t stacked = room->getStack().size();
            mustDialog()->onPositiveClick(nullptr);
            steps(30);
            EXPECT_EQ(factory.count("shop"), 1);
            EXPECT_EQ(factory.asked.back(), "shop(1)");
            EXPECT_EQ(room->getStack().size(), stacked - 1);
            // The refusal would otherwise stay in force for the rows that follow.
            factory.refused.clear();
        }
    }
}

TEST_F(VersusRoom, ACardWithoutACoachOpensTheCoachDialogWhoseStartEntersThatRoom) {
    Versus data;
    data.coaches = 2;
    enter(data);
    // With two coaches and none saved, the room does not choose for the player. This zero is what
    // makes the touch below open the dialog instead of sending the entry.
    ASSERT_EQ(room->GetRoomDataEx().m_nCurCoachID, 0);
    CRoomItem* card = room->GetRoomItem(11);
    ASSERT_NE(card, nullptr);
    room->tableCellTouched(room->GetRoomList(), dynamic_cast<MyTableViewCell*>(card->getParent()));
    steps(30);
    CDlgSetCoach* coachDialog = room->GetSetCoachDlg();
    ASSERT_NE(coachDialog, nullptr);
    EXPECT_EQ(sent(600020), 0);
    // 21 is the second coach of the list, so finding it in the request and in the settings shows
    // that the dialog's choice was used and not the first entry.
    coachDialog->SetCurCoachID(21);
    coachDialog->OnBtnStart(nullptr);
    const Bytes body = lastBody(600020);
    ASSERT_EQ(body.size(), 28u);
    EXPECT_EQ(tabletest::WordAt(body, 4), 11) << "the card's room, not the default";
    EXPECT_EQ(tabletest::WordAt(body, 8), 21);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("DefaultCoachID_CB", 0), 21);

    // The coach board's own start enters the default room after the choice.
    again();
    room->OnBtnCoach(room->GetCoachBtn());
    steps(30);
    ASSERT_NE(room->GetSetCoachDlg(), nullptr);
    // The coach button selects no room, unlike the card above, which had left 11 for the dialog's
    // start. With 0 selected, the start falls back to the default room, 13 for 5000 gold.
    EXPECT_EQ(room->GetRoomDataEx().m_nSelRoomID, 0);
    room->GetSetCoachDlg()->OnBtnStart(nullptr);
    EXPECT_EQ(tabletest::WordAt(lastBody(600020), 4), 13);
}

TEST_F(VersusRoom, TheEnteredRoomPushesTheTableAndANullTableChangesNothing) {
    Versus data;
    enter(data);
    // The server accepts the entry but no table can be made, so the room must keep its data as it
    // was before the reply.
    factory.tableBuilt = false;
    room->OnBtnQuickStart(nullptr);
    ASSERT_EQ(lastMsg(), 600020);
    reply(10, cbtest::EnterRoom());  // room 12, coach 9, stamina 1000, RP 30
    EXPECT_EQ(factory.tables, std::vector<std::string>{"2 restart"});
    EXPECT_EQ(toast(), StringUtils::getStringByKey("Enter_CbGame_Failure"));
    // A reference into the room's data, so the checks after the second entry read the new values
    // through it. After the failed table the stamina is still the login's 800 and not the reply's
    // 1000, and the selected room is still 13, the one the quick start chose.
    const tagPLAYER_INFO& own = room->GetRoomDataEx().m_PlayerInfo;
    EXPECT_EQ(own.RoomID, 0) << "as the login left it";
    EXPECT_EQ(own.HP, 800);
    EXPECT_EQ(room->GetRoomDataEx().m_nSelRoomID, 13);

    factory.tableBuilt = true;
    room->OnBtnQuickStart(nullptr);
    reply(10, cbtest::EnterRoom());
    EXPECT_EQ(factory.tables.back(), "2 restart");
    EXPECT_EQ(own.RoomID, 12);
    EXPECT_EQ(own.CoachID, 9);
    EXPECT_EQ(own.HP, 1000);
    EXPECT_EQ(own.RP, 30);
    EXPECT_EQ(room->GetRoomDataEx().m_nSelRoomID, 12) << "the room the reply names";
}

TEST_F(VersusRoom, BackFromATableTheCardsFollowTheGoldWonOrLostThere) {
    Versus data;
    enter(data);
    ASSERT_EQ(markedRooms(), std::vector<int>{13});
    room->OnBtnQuickStart(nullptr);
    reply(10, cbtest::EnterRoom());
    ASSERT_EQ(factory.tables.size(), 1u);
    // The pushed table takes over within these frames. The room has to be off stage before the
    // gold changes, as the test is about a change that happens while it is not running.
    steps(3);
    ASSERT_FALSE(room->isRunning());
    // 5000 less 4400 leaves 600, which covers the deposit of 500 but not 1000, so the mark has to
    // move from room 13 to room 12 once the room is back.
    Global::instance()->UpdateWealth(0, -4400, 0);  // 600 gold left
    director->popScene();
    steps(3);
    EXPECT_EQ(markedRooms(), std::vector<int>{12});
}

TEST_F(VersusRoom, TheFirstVisitsGuideNamesTheFirstRoomAndStartsIt) {
    // Clears the bit that SetUp has set, which makes enter expect and answer the rewards request
    // as well.
    Global::instance()->UserInfo->TriggerStatus = 0;
    acceptTriggerReport();
    Versus data;
    enter(data);
    EXPECT_EQ(reported(kFirstVisit), 1);
    const Bytes rewards = lastBody(600085);
    ASSERT_EQ(rewards.size(), 20u);
    EXPECT_EQ(tabletest::WordAt(rewards, 0), 11) << "the first room's";
    GuideLayer* g = guide();
    ASSERT_NE(g, nullptr);
    EXPECT_NE(Global::instance()->UserInfo->TriggerStatus & kFirstVisit, 0);
    EXPECT_FALSE(quickStartShown()) << "the guide's copy stands in for it";
    // The guide's sentence is spread over two rich labels, gathered in child order, so both the
    // wording and the order of the lines are checked.
    std::vector<std::string> texts;
    for (eng::Node* child : g->getChildren())
        if (dynamic_cast<CRichColorLabel*>(child)) texts.push_back(words(child));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "先从初级场开始吧，每隔5局，你就能");
    EXPECT_EQ(texts[1], "获得成长经验哦！");
    ddztest::expectGoldenFrame("modes_cb", "versus_room_first_guide");
    // A wealth change meanwhile keeps the quick start away, and a touch beside the guide does not close it.
    Global::instance()->UpdateWealth(0, 10, 0);
    EXPECT_FALSE(quickStartShown());
    tap(eng::Point(40, 40));
    steps(30);
    ASSERT_EQ(guide(), g);
    // The circle stands for the quick start: it closes the guide, brings the button back and sends
    // an entry. The entry goes to the default room, 13 for 5000 gold, not to room 11, whose
    // rewards the guide was given.
    g->onCircleClick(nullptr);
    steps(30);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(quickStartShown());
    EXPECT_EQ(tabletest::WordAt(lastBody(600020), 4), 13);
}

// enter cannot be used here, because the relief request comes between the wealth reply and the
// room list.
TEST_F(VersusRoom, AReliefGrantStoresItsCountFirstSoThatOneGrantSendsOneRequest) {
    Versus data;
    data.gold = 50;
    data.threshold = 1000;
    data.amount = 300;
    data.helpCount = 2;
    data.most = 3;
    open();
    reply(10, data.login());
    reply(10, data.wealth());
    // Below the threshold with a relief left: asked at once, ahead of the room list.
    ASSERT_EQ(lastMsg(), 600140);
    const Bytes ask = lastBody(600140);
    ASSERT_EQ(ask.size(), 28u);
    EXPECT_EQ(tabletest::WordAt(ask, 0), cbtest::kOwn);
    // The third of three: still below the threshold, but no more relief today.
    reply(10, cbtest::Relief(3, 300));
    EXPECT_EQ(sent(600140), 1);
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HelpCount, 3);
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 350);
    steps(30);
    bool shown = false;
    // The dialog may lie anywhere in the stack, so all info dialogs are compared with the text,
    // which carries the threshold, the count, the amount and the daily limit.
    for (CTopLayer* layer : room->getStack())
        if (auto* d = dynamic_cast<InfoDialog*>(layer))
            shown |= words(d->getContent()) == "金币低于1000,小钹第3次为您补满300(每日3次)";
    EXPECT_TRUE(shown) << "the Versus relief dialog";
    ddztest::expectGoldenFrame("modes_cb", "versus_room_relief");
    EXPECT_EQ(lastMsg(), 600080) << "the room list goes on";
}

TEST_F(VersusRoom, RefusedEntriesNameTheRoomAndAFailedLogoutLeavesAsALostLink) {
    Versus data;
    // Words 72 and 76 hold the opening and closing time as hours and minutes. A close after
    // midnight counts on past 24, so 2630 is told as 02:30 in the toast.
    data.rooms = {cbtest::WithWord(cbtest::WithWord(cbtest::Room(11, 1, 200), 72, 2200), 76, 2630),
                  cbtest::Room(12, 2, 500)};
    enter(data);
    struct Row {
        int result;
        const char* toast;
    } const rows[] = {
        {500540, "[初级场]已结束, 开放时间22:00--02:30"},
        {500550, "[初级场]已关闭, 请选择其他房间"},
    };
    for (const Row& r : rows) {
        // Removes the toast of the row before, so that the text read below belongs to this
        // refusal.
        Toast::dismiss(room);
        room->OnBtnRoomItem(room->GetRoomItem(11));
        ASSERT_EQ(lastMsg(), 600020);
        reply(r.result);
        EXPECT_EQ(toast(), r.toast);
        auto* t = dynamic_cast<Toast*>(room->getChildByTag(ui::kTagToast));
        ASSERT_NE(t, nullptr);
        EXPECT_FLOAT_EQ(t->getDuration(), 1.5f);
    }
    EXPECT_TRUE(factory.tables.empty());

    room->GetRoomDataEx().m_nSelRoomID = 0;
    room->keyBackClicked();
    ASSERT_EQ(lastMsg(), 500020);
    // The logout is refused, yet the room leaves for the hall all the same, so the player is not
    // held in it by a failing reply.
    reply(600001);
    EXPECT_EQ(factory.count("main"), 1) << "back to the hall";
    EXPECT_TRUE(room->IsLeaving());
    EXPECT_TRUE(Global::instance()->AutoEntered) << "under a slide, as a lost link leaves";
}

TEST_F(VersusRoom, TheGoToChallengeGuideLogsOutAndHasTheHallEnterTheChallenge) {
    Versus data;
    // 150 gold is below the cheapest deposit of 200 and all three reliefs are used, the state in
    // which the quick start opens the out-of-gold guide.
    data.gold = 150;
    data.helpCount = 3;
    acceptTriggerReport();
    enter(data);
    room->OnBtnQuickStart(nullptr);
    steps(30);
    GuideLayer* g = guide();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->getRightButton(), nullptr);
    ddztest::expectGoldenFrame("modes_cb", "versus_room_gold_guide");
    g->onRightClick(nullptr);
    // The wish is only noted at the click; the logout reply acts on it. With the flag set, that
    // reply records GAME_TYPE_TZ and clears AutoEntered, whereas an ordinary logout sets the game
    // status to 0 and leaves AutoEntered true.
    EXPECT_TRUE(room->IsGoingToChallenge());
    ASSERT_EQ(lastMsg(), 500020);
    reply(10);
    EXPECT_EQ(Global::instance()->UserInfo->GameStatus, GAME_TYPE_TZ);
    EXPECT_FALSE(Global::instance()->AutoEntered) << "the hall enters the recorded mode by itself";
    EXPECT_TRUE(room->IsLeaving());
    EXPECT_EQ(factory.asked.back(), "main(false)");
}

TEST_F(VersusRoom, AnOrdinaryLogoutReturnsToTheHall) {
    Versus data;
    enter(data);
    room->keyBackClicked();
    ASSERT_EQ(lastMsg(), 500020);
    reply(10);
    EXPECT_EQ(Global::instance()->UserInfo->GameStatus, 0);
    EXPECT_TRUE(Global::instance()->AutoEntered);
    EXPECT_EQ(factory.asked.back(), "main(false)");
}

TEST_F(VersusRoom, ARoomClosedWithNoTableTakesThePlayerOutOfIt) {
    Versus data;
    // The login names a room but carries status 0, so no running game is re-entered and the player
    // stays in the room list; the status is then written directly into the room's data.
    data.ownRoom = 12;
    enter(data);
    room->GetRoomDataEx().m_PlayerInfo.Status = 0x8000;
    push(600025, cbtest::RoomClose(500550));
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.RoomID, 0);
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.Status, 0);
}

TEST_F(VersusRoom, ARefusedLoginReplyIsToldAndLeadsBackToTheHall) {
    open();
    // The result is 10, as for an accepted login, so the refusal rests on the altered body alone.
    // enter is not used because it expects the wealth request next.
    reply(10, cbtest::Shorter(Versus().login()));
    steps(30);
    EXPECT_EQ(mustText(), StringUtils::getStringByKey("Enter_CbGame_Failure"));
    EXPECT_EQ(sent(600080), 0) << "nothing more is asked";
    mustDialog()->onPositiveClick(nullptr);
    steps(30);
    EXPECT_EQ(factory.count("main"), 1);
}

TEST_F(VersusRoom, TheRulesShowWhileTheRuleButtonIsHeld) {
    Versus data;
    enter(data);
    auto* rule = dynamic_cast<MyMenuItemSprite*>(room->MenuItem(CRoomSceneEx::kTagRule));
    ASSERT_NE(rule, nullptr);
    // Selecting the item stands for holding the button, without a simulated touch, and clearing
    // the selection stands for letting go.
    rule->setSelected(true);
    eng::Node* panel = room->getChildByTag(CRoomSceneEx::kTagRulePanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getChildrenCount(), 2u);
    const eng::Rect box = panel->boundingBox();
    const eng::Rect screen = VisibleRect::getVisibleRect();
    // The panel may not run off the left or the top of the screen, and its right edge must end
    // before the button, so that it does not cover what is being held.
    EXPECT_GE(box.getMinX(), screen.getMinX());
    EXPECT_LE(box.getMaxX(), rule->boundingBox().getMinX());
    EXPECT_LE(box.getMaxY(), screen.getMaxY());
    steps(2);
    ddztest::expectGoldenFrame("modes_cb", "versus_room_rules");
    rule->setSelected(false);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(VersusRoom, GoldenRoomList) {
    Versus data;
    // 2600 gold covers the deposit of 2500 but not 8000, so the picture has the mark on the fourth
    // of five cards and not on the last one.
    data.gold = 2600;
    data.rooms = {cbtest::Room(11, 1, 200), cbtest::Room(12, 2, 500), cbtest::Room(13, 3, 1000),
                  cbtest::Room(14, 4, 2500), cbtest::Room(15, 5, 8000)};
    enter(data);
    advance(1.0f);
    EXPECT_EQ(markedRooms(), std::vector<int>{14});
    ddztest::expectGoldenFrame("modes_cb", "versus_room");
}

}  // namespace
