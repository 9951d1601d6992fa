// The legacy room on the headless director with a recording client, its replies delivered through the legacy
// handler: the room list before the log-in, the default room by the saved index and the room's window,
// deposit and players, the start's wait for the coach list, where the log-in's status bits lead, and the
// room's golden picture.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/legacy/room/CbRoomItemSprite.h"
#include "game/legacy/room/CbRoomScene.h"
#include "game/legacy/widgets/CbCoachSprites.h"
#include "game/ui/widgets/GuideLayer.h"
#include "tests/legacy/LegacySceneFixture.h"
#include "tests/modes_cb/VersusBodies.h"
#include "tests/support/GoldenFrame.h"

namespace {

using cbtest::Bytes;

// A room open all day (window -1..-1) or in the given window, with its players now.
Bytes Room(int id, int level, int deposit, int players = 5, int start = -1, int end = -1) {
    // The window is written over the finished record, start at byte 72 and end at byte 76. Times
    // are hours times 100 plus minutes, so 1900 is 19:00, and an end past midnight goes beyond
    // 2400, as 2500 does for one o'clock.
    Bytes b = cbtest::Room(id, level, deposit, 1, players);
    cbtest::put(b, 72, start);
    cbtest::put(b, 76, end);
    return b;
}

// The records simply follow one another with no count in front, so a list without rooms is an
// empty body.
Bytes Rooms(const std::vector<Bytes>& rooms) {
    Bytes b;
    for (const Bytes& r : rooms) cbtest::append(b, r);
    return b;
}

// The log-in reply: the rule, the own player with its status, the rest seconds when seated.
Bytes Login(int status, int rest = 0) {
    // The rule takes the first 12 bytes and the player follows; tests that patch the player add 12
    // to the offset. The rest seconds go last and only with bit 0x2000, the same bit that marks
    // the player as seated.
    Bytes b = cbtest::Help(1000, 300, 3);
    cbtest::append(b, cbtest::Player(legacytest::kLegacyUser, 0, 0, status));
    if (status & 0x2000) cbtest::appendWord(b, rest);
    return b;
}

// The tests play the server. After open() the room list is in flight, and they answer in the order
// the room asks: rooms, reward table, log-in, wealth, coach list. Each reply sets off the next
// request, so leaving one out or swapping two would hand a body to the wrong request. What the
// room then does is read from the recorded requests, the scenes made and the layers on its stack.
class LegacyRoom : public legacytest::LegacySceneFixture {
protected:
    void SetUp() override {
        LegacySceneFixture::SetUp();
        // The clock stands at noon, so a window such as 1800 to 2000 is closed in every test that
        // does not change the time.
        eng::LocalTime noon;
        noon.hour = 12;
        eng::WallClock::setFixedLocal(noon);
        gold(5000);
        // The first visit's guide has been seen: only the tests of it clear the bit.
        Global::instance()->UserInfo->TriggerStatus = CbRoomScene::kFirstVisitBit;
    }
    void gold(int amount) {
        // The whole wealth is replaced, so all amounts other than gold become 0.
        tagWEALTH w{};
        w.Gold = amount;
        Global::instance()->SetWealth(&w);
    }
    // A new room running, its room list asked for (0.2 s after entry).
    void open() {
        // The ASSERT macros need a function that returns void, so the new room is handed over
        // through the member.
        eng::Scene* s = CbRoomScene::scene();
        ASSERT_NE(s, nullptr);
        room = dynamic_cast<CbRoomScene*>(s->getChildren().front());
        ASSERT_NE(room, nullptr);
        // Drops what an earlier room left, so the first request seen belongs to this room; several
        // tests open more than one.
        CbGameRequest::instance()->ClearQueue();
        client.sent.clear();
        if (director->getRunningScene())
            director->replaceScene(s);
        else
            director->runWithScene(s);
        advance(0.3f);
    }
    // The value is a position in the room list, not a room id. It has to be saved before open() to
    // count for that room; -1 stands for no choice.
    void selectIndex(int position) {
        eng::UserDefault::getInstance().setIntegerForKey("CbRoomSelectIndex", position);
    }

    CbRoomScene* room = nullptr;
};

// An empty body is a successful reply with no rooms: the list stays null and the log-in is not
// sent. The second half opens a new room and shows that one record is enough to go on.
TEST_F(LegacyRoom, AnEmptyRoomListShowsNoListAndSendsNoLogin) {
    open();
    ASSERT_EQ(sent(GameCB::cb::kMsgRoomList), 1);
    reply(table::kResultOk);
    EXPECT_EQ(room->getRoomList(), nullptr);
    EXPECT_EQ(asked(table::kMsgLogin), 0);
    EXPECT_TRUE(CbGameManage::instance()->m_RoomList.empty());

    // One room: the list, the reward table and the log-in.
    open();
    reply(table::kResultOk, Room(11, 1, 200));
    ASSERT_NE(room->getRoomList(), nullptr);
    EXPECT_EQ(room->numberOfCellsInTableView(room->getRoomList()), 1u);
    EXPECT_EQ(asked(GameCB::cb::kMsgRewardTable), 1);
    EXPECT_EQ(asked(table::kMsgLogin), 1);
}

// The saved room is taken if it fits, else the last fitting one, else position 0. To fit, a room
// must be open at noon and its deposit must be below the 5000 gold; three players rule it out,
// while four do not. In the second case room 11 opens at 18:00, so the walk from the end takes
// position 2. A deposit of exactly 5000 does not fit, which leaves position 0.
TEST_F(LegacyRoom, TheDefaultRoomFollowsTheSavedIndexThenWalksFromTheLast) {
    struct Case {
        const char* what;
        int saved;
        std::vector<Bytes> rooms;
        int expected;
    };
    const Case cases[] = {
        {"saved and fitting", 0, {Room(11, 1, 200), Room(12, 2, 500), Room(13, 3, 1000)}, 0},
        {"saved but outside its window",
         0,
         {Room(11, 1, 200, 5, 1800, 2000), Room(12, 2, 500), Room(13, 3, 1000)},
         2},
        {"a window past midnight is open at noon only inside it",
         2,
         {Room(11, 1, 200), Room(12, 2, 500), Room(13, 3, 1000, 5, 2200, 2500)},
         1},
        {"exactly three players are never the default",
         -1,
         {Room(11, 1, 200), Room(12, 2, 500), Room(13, 3, 1000, 3)},
         1},
        {"saved with three players", 1, {Room(11, 1, 200), Room(12, 2, 500, 3), Room(13, 3, 1000, 4)}, 2},
        {"a deposit equal to the gold", -1, {Room(11, 1, 200), Room(12, 2, 5000)}, 0},
        {"a saved index past the list", 7, {Room(11, 1, 200), Room(12, 2, 500)}, 1},
        {"nothing fits", -1, {Room(11, 1, 6000), Room(12, 2, 7000, 2)}, 0},
    };
    for (const Case& c : cases) {
        // Every case saves its own index, since the case before has overwritten it with its
        // choice.
        selectIndex(c.saved);
        open();
        reply(table::kResultOk, Rooms(c.rooms));
        EXPECT_EQ(room->getSelectedPosition(), c.expected) << c.what;
        // The choice is saved again, and the session's room is the chosen one.
        EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("CbRoomSelectIndex", -9), c.expected)
            << c.what;
        // Goes through the position to the id: the session keeps a room's id, the setting its
        // place in the list.
        EXPECT_EQ(CbGameManage::instance()->getRoomID(),
                  CbGameManage::instance()->m_RoomList[c.expected].RoomID)
            << c.what;
    }
}

// Rooms, rewards and log-in are answered but no coach is known yet, so a press on start sends
// nothing and shows neither a toast, a dialog nor a layer. Once the wealth and the coaches have
// arrived, the same press enters.
TEST_F(LegacyRoom, StartBeforeTheCoachListDoesNothing) {
    open();
    reply(table::kResultOk, Rooms({Room(11, 1, 200), Room(12, 2, 500)}));
    reply(table::kResultOk, cbtest::RewardTable(1));  // slot 18
    reply(table::kResultOk, Login(0));                // slot 5
    client.sent.clear();
    auto* start = dynamic_cast<eng::MenuItem*>(room->MenuItem(CbRoomScene::kTagStart));
    ASSERT_NE(start, nullptr);
    start->activate();
    EXPECT_EQ(sent(GameCB::cb::kMsgEnterRoom), 0);
    EXPECT_EQ(toast(room), "");
    EXPECT_EQ(mustDialog(room), nullptr);
    EXPECT_TRUE(room->getStack().empty());

    // The wealth, then the coach list with its one coach: that coach is chosen and the start enters.
    Bytes wealth(44, 0);
    // Byte 8 of the wealth reply holds the gold. It repeats the amount given in SetUp, so the
    // reply does not change what the player can afford.
    cbtest::put(wealth, 8, 5000);
    reply(table::kResultOk, wealth);
    reply(table::kResultOk, cbtest::CoachList(1));
    ASSERT_NE(room->getCoachButton()->getCoachInfo(), nullptr);
    EXPECT_EQ(room->getCoachButton()->getCoachInfo()->CoachID, 20);
    start->activate();
    ASSERT_EQ(sent(GameCB::cb::kMsgEnterRoom), 1);
    const std::vector<unsigned char>& body = lastOf(GameCB::cb::kMsgEnterRoom)->bytes;
    // Checked before the copy below, which takes the first 12 bytes of the body: user, room and
    // coach.
    ASSERT_EQ(body.size(), 28u);
    int words[3] = {};
    std::memcpy(words, body.data(), sizeof words);
    EXPECT_EQ(words[0], kUser);
    EXPECT_EQ(words[1], CbGameManage::instance()->getRoomID());
    EXPECT_EQ(words[2], 20);
}

// Bit 0x2000 means seated. With rest seconds left the rest scene is made with that number; with 0
// seconds, or with 0x4000 or 0x8000 set as well, the table is made instead. Not seated, no scene
// is made, and the guide shows only if the trigger lacks 0x100.
TEST_F(LegacyRoom, TheLoginStatusLeadsToTheRestSceneTheTableOrTheGuide) {
    struct Case {
        int status, rest, trigger;
        std::vector<std::string> made;
        bool guide;
    };
    const Case cases[] = {
        {0x2000, 17, 0x100, {"rest 17"}, false},
        {0x2000, 0, 0x100, {"table"}, false},
        {0x2000 | 0x4000, 17, 0x100, {"table"}, false},
        {0x2000 | 0x8000, 17, 0x100, {"table"}, false},
        // Seated, the first visit's guide never shows: the player goes back into the game.
        {0x2000, 17, 0, {"rest 17"}, false},
        {0, 0, 0, {}, true},
        {0, 0, 0x100, {}, false},
    };
    for (const Case& c : cases) {
        Global::instance()->UserInfo->TriggerStatus = c.trigger;
        scenesMade.clear();
        open();
        reply(table::kResultOk, Rooms({Room(11, 1, 200), Room(12, 2, 500)}));
        reply(table::kResultOk, cbtest::RewardTable(1));
        // Taken before the log-in's reply, since a seated player makes the room ask for the reward
        // table once more.
        const int rewardsBefore = asked(GameCB::cb::kMsgRewardTable);
        Bytes login = Login(c.status, c.rest);
        // 12 bytes of rule and then 64 into the player's record. For a seated player this room,
        // 12, becomes the session's room.
        cbtest::put(login, 12 + 64, 12);  // the player's room
        reply(table::kResultOk, login);
        EXPECT_EQ(scenesMade, c.made) << std::hex << c.status;
        bool guide = false;
        // The whole stack is searched, so the guide is found even under another layer.
        for (CTopLayer* layer : room->getStack()) guide |= dynamic_cast<GuideLayer*>(layer) != nullptr;
        EXPECT_EQ(guide, c.guide) << std::hex << c.status;
        if (c.status & 0x2000) {
            EXPECT_EQ(CbGameManage::instance()->getRoomID(), 12);
            EXPECT_EQ(asked(GameCB::cb::kMsgRewardTable), rewardsBefore + 1);
        }
        steps(2);
    }
}

// The guide's button does the same as start, so it too needs the coach list first. Pressing it
// sets the first-visit bit, sends the request to enter and takes the guide off the stack.
TEST_F(LegacyRoom, TheFirstVisitGuideNamesTheRoomAndItsButtonStarts) {
    Global::instance()->UserInfo->TriggerStatus = 0;
    open();
    reply(table::kResultOk, Rooms({Room(11, 1, 200), Room(12, 2, 500)}));
    reply(table::kResultOk, cbtest::RewardTable(1));
    reply(table::kResultOk, Login(0));
    GuideLayer* guide = nullptr;
    for (CTopLayer* layer : room->getStack())
        if (auto* g = dynamic_cast<GuideLayer*>(layer)) guide = g;
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getTag(), CbRoomScene::kTagGuide);
    // The wealth and the coach are answered while the guide is still open; without a coach the
    // button would send nothing.
    Bytes wealth(44, 0);
    cbtest::put(wealth, 8, 5000);
    reply(table::kResultOk, wealth);
    reply(table::kResultOk, cbtest::CoachList(1));
    room->onGuide_0(nullptr, 0);
    EXPECT_TRUE(Global::instance()->UserInfo->TriggerStatus & CbRoomScene::kFirstVisitBit);
    EXPECT_EQ(asked(GameCB::cb::kMsgEnterRoom), 1);
    // Leaves the closing guide time to go before the stack is searched.
    steps(30);
    for (CTopLayer* layer : room->getStack()) EXPECT_EQ(dynamic_cast<GuideLayer*>(layer), nullptr);
}

TEST_F(LegacyRoom, EnteringBooksTheDepositAndOpensTheTable) {
    open();
    reply(table::kResultOk, Rooms({Room(11, 1, 200), Room(12, 2, 500, 5, 1900, 2300)}));
    reply(table::kResultOk, cbtest::RewardTable(1));
    reply(table::kResultOk, Login(0));
    Bytes wealth(44, 0);
    cbtest::put(wealth, 8, 5000);
    reply(table::kResultOk, wealth);
    reply(table::kResultOk, cbtest::CoachList(1));
    // Room 12 opens at 19:00 and it is noon, so position 0 is chosen whatever index was saved
    // earlier.
    ASSERT_EQ(room->getSelectedPosition(), 0);

    // Refused: the room's window when it has one, else the plain refusal.
    room->NTF_EnterRoom_NO();
    EXPECT_EQ(mustText(room), "进入失败！");
    // The first dialog has to be gone, or the next mustText() could read the old text.
    room->CloseAllLayer(true);
    steps(30);
    // The refusal takes its text from the session's room, so changing the id is enough to get room
    // 12's window, 1900 to 2300, written as 19:00--23:00.
    CbGameManage::instance()->setRoomID(12);
    room->NTF_EnterRoom_NO();
    EXPECT_EQ(mustText(room), "进入失败，开放时间：19:00--23:00");
    room->CloseAllLayer(true);
    steps(30);
    // Back to the chosen room, as the request to enter carries the session's room id.
    CbGameManage::instance()->setRoomID(11);

    room->onStart(nullptr);
    ASSERT_EQ(sent(GameCB::cb::kMsgEnterRoom), 1);
    Bytes entered(20, 0);
    cbtest::put(entered, 4, 11);
    reply(table::kResultOk, entered);
    // The deposit (200) and the stamina bonus (10) become the stamina brought to the table.
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 5000 - 210);
    EXPECT_EQ(CbGameManage::instance()->m_MyPlayer.HP, 210);
    EXPECT_EQ(CbGameManage::instance()->m_MyPlayer.RP, 30);
    EXPECT_EQ(scenesMade, std::vector<std::string>{"table"});
}

// 100 gold cannot pay the deposit of 200, so start never sends the request. While reliefs remain
// the dialog offers the shop; with all three had, the guide opens and its bit is set.
TEST_F(LegacyRoom, OutOfGoldOffersTheShopOrOnceTheGuide) {
    gold(100);
    open();
    reply(table::kResultOk, Rooms({Room(11, 1, 200)}));
    reply(table::kResultOk, cbtest::RewardTable(1));
    reply(table::kResultOk, Login(0));  // one relief of three had today
    Bytes wealth(44, 0);
    cbtest::put(wealth, 8, 100);
    reply(table::kResultOk, wealth);
    reply(table::kResultOk, cbtest::CoachList(1));
    // Clears the layers left from the entry, so the text read below belongs to the dialog of this
    // start.
    room->CloseAllLayer(true);
    steps(30);
    room->onStart(nullptr);
    EXPECT_EQ(mustText(room), "亲，您当前金币不足支付押金，是否前往商城购买？");
    EXPECT_EQ(sent(GameCB::cb::kMsgEnterRoom), 0);
    room->CloseAllLayer(true);
    steps(30);

    // The day's reliefs used up: the two-way guide, once.
    CbGameManage::instance()->m_MyPlayer.HelpCount = 3;
    room->onStart(nullptr);
    bool guide = false;
    for (CTopLayer* layer : room->getStack()) guide |= dynamic_cast<GuideLayer*>(layer) != nullptr;
    EXPECT_TRUE(guide);
    EXPECT_TRUE(Global::instance()->UserInfo->TriggerStatus & CbRoomScene::kOutOfGoldBit);
    EXPECT_EQ(sent(GameCB::cb::kMsgEnterRoom), 0);
    // The bit's report to the web service completes.
    steps(5);
}

// Both ways log out once, and on the reply disconnect once and ask for the main scene. They differ
// only in GameStatus, which is 1 for the challenge and 0 for the hall.
TEST_F(LegacyRoom, LoggingOutLeavesForTheHallOrTheChallenge) {
    for (bool toChallenge : {false, true}) {
        factory.asked.clear();
        // Both records grow over the life of the fixture and would otherwise still hold the first
        // round's entries.
        client.disconnects = 0;
        open();
        reply(table::kResultOk);  // no rooms
        if (toChallenge)
            room->onGuide_2(nullptr, 0);
        else
            room->keyBackClicked();
        ASSERT_EQ(asked(table::kMsgLogout), 1);
        reply(table::kResultOk);
        EXPECT_EQ(client.disconnects, 1);
        EXPECT_EQ(factory.asked, std::vector<std::string>{"main(false)"});
        EXPECT_EQ(Global::instance()->UserInfo->GameStatus, toChallenge ? 1 : 0);
        EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), 0);
        steps(30);
    }
}

// Back pressed before the room's second registration with the handler (half a second after entry): the
// logout's reply leaves no legacy scene showing, and it stays so after the registration's time has passed.
TEST_F(LegacyRoom, BackAtOnceLeavesNoLegacySceneShowing) {
    // open() advances 0.3 s, which is past the request for the room list but still short of the
    // half second.
    open();
    reply(table::kResultOk);  // no rooms
    room->keyBackClicked();
    ASSERT_EQ(asked(table::kMsgLogout), 1);
    reply(table::kResultOk);
    ASSERT_EQ(factory.asked, std::vector<std::string>{"main(false)"});
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), CbGameManage::kSceneNone);
    // Takes the time to about 1.3 s after entry, well beyond the second registration.
    advance(1.0f);
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), CbGameManage::kSceneNone)
        << "the room registered again after it logged out";
    EXPECT_EQ(CbGameNotify::instance()->GetRoomScene(), nullptr);
}

// The limit lies at 120 s: after 110 s the room stays and no scene is made, after 130 s a new room
// is made.
TEST_F(LegacyRoom, ALongAbsenceBringsANewRoom) {
    for (int away : {110, 130}) {
        scenesMade.clear();
        open();
        std::time_t now = 1000;
        // The source reads the local now by reference, so it is taken away again before this round
        // of the loop ends.
        eng::WallClock::setSource([&now] { return now; });
        room->onPause();
        now += away;
        room->onResume();
        eng::WallClock::setSource(nullptr);
        advance(0.1f);
        EXPECT_EQ(scenesMade, away > 120 ? std::vector<std::string>{"room"} : std::vector<std::string>{})
            << away;
    }
}

TEST_F(LegacyRoom, GoldenRoomWithRoomsAndACoach) {
    // With both bits set neither guide can open over the picture.
    Global::instance()->UserInfo->TriggerStatus = CbRoomScene::kFirstVisitBit | CbRoomScene::kOutOfGoldBit;
    Global::instance()->UserInfo->NickName = "牌友小王";
    // Position 1 fits, with 128 players, an all-day window and a deposit of 1000 out of 5000 gold,
    // so it is the selected room in the picture.
    selectIndex(1);
    open();
    reply(table::kResultOk, Rooms({Room(11, 1, 200, 36), Room(12, 2, 1000, 128),
                                   Room(13, 3, 5000, 0, 1900, 2300), Room(14, 4, 20000, 9)}));
    Bytes rewards;
    // Two leading words come before the rows: 16, which the row repeats, and 1 for the single row.
    cbtest::appendWord(rewards, 16);
    cbtest::appendWord(rewards, 1);
    Bytes row = cbtest::RewardRow(16, 2, 1);
    cbtest::put(row, 16, 20);   // diamonds
    cbtest::put(row, 20, 800);  // gold
    cbtest::put(row, 28, 50);   // experience
    cbtest::append(rewards, row);
    reply(table::kResultOk, rewards);
    reply(table::kResultOk, Login(0));
    Bytes wealth(44, 0);
    cbtest::put(wealth, 8, 5000);
    reply(table::kResultOk, wealth);
    Bytes coaches;
    // Four words precede the coach records, the last being 1 for the one coach. The offsets below
    // count from the start of the coach's own record, which is appended only when filled.
    for (int w : {0, 3, 5, 1}) cbtest::appendWord(coaches, w);
    Bytes coach = cbtest::Coach(kUser, 31);
    cbtest::putText(coach, 8, "\xc0\xee\xbd\xcc\xc1\xb7");  // "李教练" in GBK
    cbtest::put(coach, 72, 1102);
    cbtest::put(coach, 76, 4);
    // Writes 3, 8 and 13 at bytes 88, 100 and 112, one in each of three 12-byte entries.
    for (int i = 0; i < 3; ++i) cbtest::put(coach, 88 + 12 * i, 3 + 5 * i);
    cbtest::put(coach, 172, 12);
    cbtest::put(coach, 176, 25);
    cbtest::append(coaches, coach);
    reply(table::kResultOk, coaches);
    advance(1.0f);
    ASSERT_NE(room->getCoachFigure()->getCoachInfo(), nullptr);
    // The name was sent in GBK and is compared with UTF-8 text, so this also checks the
    // conversion.
    EXPECT_EQ(room->getCoachFigure()->getNameLabel()->getString(), "李教练");
    EXPECT_TRUE(room->getArrow()->isVisible());
    ddztest::expectGoldenFrame("legacy", "legacy_room");

    // The rules while the button is held, gone on release.
    room->onShowRule(nullptr);
    ASSERT_NE(room->getChildByTag(CbRoomScene::kTagRuleText2), nullptr);
    ddztest::expectGoldenFrame("legacy", "legacy_room_rules");
    room->onHideRule(nullptr);
    // Showing the rules adds three separate children, and the release has to remove each of them.
    for (int tag : {CbRoomScene::kTagRulePanel, CbRoomScene::kTagRuleText1, CbRoomScene::kTagRuleText2})
        EXPECT_EQ(room->getChildByTag(tag), nullptr);
}

}  // namespace
