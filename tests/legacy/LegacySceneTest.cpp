// Tests of the legacy table scene on the headless director: pushes handed to it as the notification handler
// hands them, frames stepped, and what it shows and sends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/table/CbGameScene.h"
#include "game/modes/cb/core/CBReaders.h"
#include "game/rules/KorCards.h"
#include "game/session/Global.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CClock.h"
#include "game/ui/Toast.h"
#include "tests/network/FakeClient.h"
#include "tests/modes_cb/VersusBodies.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiFixture.h"
#include "tests/support/FixedWorld.h"

namespace {

using cbtest::kOwn;
using legacy::CbTableState;

// The start body's seats: the own chair 1 (view 1), chair 2 on the left (view 0), chair 0 on the right.
constexpr int kOwnChair = 1, kLeftChair = 2, kRightChair = 0;

// Gives the user id a push must carry for a chair: kOwn for chair 1, else 9000 plus the chair, so
// 9002 sits on the left and 9000 on the right. The ids have to agree with the players in the start
// and restore bodies, because a push names its seat by user id.
int userOf(int chair) {
    return chair == kOwnChair ? kOwn : 9000 + chair;
}

class LegacyScene : public uitest::UiFixture {
protected:
    // The session, the room list and the client are in place before the scene is created and run,
    // so whatever the table reads or requests while opening already meets these values and this
    // client.
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* sheet :
             {"g_card.plist", "top.plist", "role.plist", "worthtitle.plist", "number.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global::instance()->UserInfo->UserID = kOwn;
        Global::instance()->UserInfo->AvatarID = 1;
        Global::instance()->UserInfo->NickName = "我";
        // The manager is a singleton and outlives a test. Tests below write stamina and rank score
        // into this record, so it starts from zero here and nothing carries over to the next test.
        CbGameManage::instance()->m_MyPlayer = ZP_SOLOPLAYER{};
        CbGameManage::instance()->m_pCurCoach = nullptr;
        // The room of the table: 1000 stamina on entry, 20 a hand.
        ZP_ROOM_INFO room{};
        room.RoomID = 4;
        room.Deposit = 1000;
        room.HandCost = 20;
        room.AwardShare = 50;
        room.WindowStart = room.WindowEnd = -1;
        CbGameManage::instance()->m_RoomList = {room};
        // Has to match the RoomID of the one record in m_RoomList, or the table would be in a room
        // the list does not hold.
        CbGameManage::instance()->setRoomID(4);
        CbGameRequest::instance()->Init(&client);
        table = CbGameScene::create();
        ASSERT_NE(table, nullptr);
        runRoot(table);
    }
    // The scene goes down while the client is still bound, so a request made on the way out still
    // has a receiver. The client is unbound last because it is a member of this fixture, while the
    // request object that points to it lives on.
    void TearDown() override {
        table = nullptr;
        UiFixture::TearDown();
        CbGameRequest::instance()->Init(nullptr);
    }

    // Every awaited request answered in turn, as the server does; what was sent stays in client.sent.
    void answerAll() {
        // The queue is held by reference and looked at again on each turn, because a reply may let
        // a waiting request go out or lead to a new one. The bound of 50 ends the loop even if the
        // table answers every reply with another request.
        auto& queue = CbGameManage::instance()->m_RequestQueue;
        for (int i = 0; i < 50 && !queue.empty(); ++i) CbGameRequest::instance()->OnReplyArrived();
        // The handler hides the waiting overlay with every reply.
        if (table) table->HideWaiting();
    }
    // The requests sent with that id, in order.
    std::vector<nettest::Sent> sent(int msgId) const {
        std::vector<nettest::Sent> out;
        for (const nettest::Sent& s : client.sent)
            if (s.msgId == msgId) out.push_back(s);
        return out;
    }
    // Reads the 32-bit word at a byte offset of a sent body. A body too short for it gives 0,
    // which looks the same as a real zero, so a test that relies on a zero word should check the
    // body's size as well.
    static int word(const nettest::Sent& s, int offset) {
        int v = 0;
        if (offset + 4 <= static_cast<int>(s.bytes.size())) std::memcpy(&v, s.bytes.data() + offset, 4);
        return v;
    }
    // The client notes sent with that sub id.
    int notes(int subId) const {
        // A client note carries its sub id in the second word, at byte 4, so counting by message
        // id alone would mix the different notes.
        int n = 0;
        for (const nettest::Sent& s : client.sent)
            if (s.msgId == table::kMsgClientNote && word(s, 4) == subId) ++n;
        return n;
    }

    // A hand in play restored from the snapshot: `own` are the own chair's cards, the seat whose turn it is
    // and the last play's chair (-1: the turn leads).
    void restore(const std::vector<int>& own, int turnChair) {
        // Starts from a snapshot whose phase is neither bidding nor robbing, which the table
        // resumes as play. The words are patched before the body is read, so the reader and the
        // scene both work on the changed snapshot, and the phase check below stops a test that
        // would run in the wrong stage.
        cbtest::Bytes body = cbtest::Restore(0x100);
        cbtest::put(body, 24, turnChair);
        cbtest::put(body, 240, -1);
        // The other seats hold 17 cards each of the rest; what is left is on the table already.
        int other = 0;
        // Deals the 54 ids. A card outside `own` goes left or right by the parity of `other`,
        // which is read before it is incremented, and the short circuit keeps own cards from
        // counting. With five own cards 49 remain: 34 are held and 15 get state 3. With twenty own
        // cards exactly 34 remain and none is left for the table.
        for (int i = 0; i < 54; ++i) {
            bool mine = false;
            for (int id : own) mine = mine || id == i;
            const int owner = mine ? kOwnChair : (other % 2 == 0 ? kLeftChair : kRightChair);
            const bool held = mine || other++ < 34;
            cbtest::put(body, 572 + 28 * i, held ? 2 : 3);
            cbtest::put(body, 576 + 28 * i, owner);
        }
        GameCB::RestoreReply r;
        ASSERT_TRUE(GameCB::ReadRestore(body.data(), static_cast<int>(body.size()), r));
        table->NTF_EnterGame_DXXW(r, 7);
        ASSERT_EQ(table->GetPhase(), CbTableState::kStagePlaying);
        // Empties the request queue, so the next awaited request goes out at once instead of
        // waiting behind an unanswered one, where client.sent would not show it.
        answerAll();
    }
    // Builds a play push. Unused card slots are filled with -1 because 0 is a real card id: left
    // at zero, the tail would read as more copies of card 0. The list must not exceed the 64
    // slots.
    static tagTHROW_CARDS play(int chair, int next, int type, std::initializer_list<int> ids) {
        tagTHROW_CARDS p;
        std::memset(&p, 0, sizeof p);
        p.UserID = userOf(chair);
        p.NextChair = next;
        p.Unite.type = type;
        p.Unite.count = static_cast<int>(ids.size());
        int i = 0;
        for (int id : ids) p.Unite.cards[i++] = id;
        for (; i < 64; ++i) p.Unite.cards[i] = -1;
        return p;
    }

    // The start push with the first bidder's chair and the luck card (-1 none); the own hand holds 0..16.
    void start(int firstChair, int luckCard) {
        // Patches the start body before it is read. After 64 leading bytes come three records of
        // 156 and three of 224, so s is 64 + 468 + 672 = 1204; the first bidder's chair is then at
        // byte 1228 and the luck card at 1424.
        cbtest::Bytes body = cbtest::StartBody();
        // Avatars the role sheet has.
        for (int c = 0; c < 3; ++c) cbtest::put(body, 64 + 156 * c + 36, 2 + c);
        const int s = 64 + 3 * 156 + 3 * 224;
        cbtest::put(body, s + 24, firstChair);
        cbtest::put(body, s + 220, luckCard);
        GameCB::StartPush push;
        ASSERT_TRUE(GameCB::ReadStart(body.data(), static_cast<int>(body.size()), push));
        table->NTF_EnterGame(push, 7);
    }
    // Frames of 1/60 s until the condition holds, at most `seconds`; false when it never did.
    bool stepUntil(const std::function<bool()>& done, float seconds = 10) {
        // The condition is tested before a frame is stepped, so one that already holds costs no
        // time. The default of 10 seconds gives at most 600 steps, and the test after the loop
        // still sees what the last step did.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            director->step(1.0f / 60);
        }
        return done();
    }
    bool bidding() { return table->GetPhase() == CbTableState::kStageBidding; }
    // A tag without a button counts as not visible. A button that is shown but greyed out still
    // counts as visible; use enabled() to ask whether it can be pressed.
    bool visible(int tag) {
        eng::MenuItem* item = table->GetButton(tag);
        return item && item->isVisible();
    }
    bool enabled(int tag) {
        eng::MenuItem* item = table->GetButton(tag);
        return item && item->isVisible() && item->isEnabled();
    }
    // Points of 0 are sent as a pass, with the Pass flag set. The next chair moves the turn, and
    // -1 says that no seat bids after this one.
    void bid(int chair, int points, int next) {
        tagS_AUCTION_BANKER b{};
        b.UserID = userOf(chair);
        b.Pass = points == 0 ? 1 : 0;
        b.Points = points;
        b.NextChair = next;
        table->NTF_AuctionBanker(b);
    }

    nettest::FakeClient client;
    CbGameScene* table = nullptr;
};

// The four bid buttons have consecutive tags, so kTagBid0 + points is the button for that bid.
// After a 2 they are all shown, but 1 and 2 are disabled because a new bid must be higher; 0, no
// bid, stays possible.
TEST_F(LegacyScene, WithABidOfTwoOnlyNoBidAndThreeMayBePressed) {
    start(kLeftChair, -1);
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    EXPECT_FALSE(visible(CbGameScene::kTagBid0));  // the left seat bids first
    bid(kLeftChair, 2, kOwnChair);
    for (int points = 0; points < 4; ++points) {
        SCOPED_TRACE(points);
        EXPECT_TRUE(visible(CbGameScene::kTagBid0 + points));
        EXPECT_EQ(enabled(CbGameScene::kTagBid0 + points), points == 0 || points == 3);
    }
}

TEST_F(LegacyScene, BiddingOpensOnlyOnceTheDealAndTheLuckRollHaveBothEnded) {
    // The own hand holds 3 and 16, both of the luck card's face: two cards roll.
    for (bool rollEndsFirst : {true, false}) {
        SCOPED_TRACE(rollEndsFirst ? "roll first" : "deal first");
        // Both orders run on the same scene, so the hand of the first pass has to be cleared
        // before the second start push.
        table->reset();
        start(kOwnChair, 3);
        ASSERT_TRUE(table->GetStatusBits() & CbGameScene::kStatusRoll);
        if (rollEndsFirst) {
            // The reel stops before the deal has begun: nothing opens yet.
            table->RP_DealCard(nullptr);
            EXPECT_FALSE(bidding());
            EXPECT_FALSE(visible(CbGameScene::kTagBid0));
            ASSERT_TRUE(stepUntil([&] { return bidding(); }));
        } else {
            // Waits in two steps, for the deal bit to appear and then for it to go. Waiting only
            // for a clear bit would succeed at once, before the deal had begun.
            ASSERT_TRUE(stepUntil([&] { return (table->GetStatusBits() & CbGameScene::kStatusDeal) != 0; }));
            ASSERT_TRUE(stepUntil([&] { return (table->GetStatusBits() & CbGameScene::kStatusDeal) == 0; }));
            ASSERT_TRUE(table->GetStatusBits() & CbGameScene::kStatusRoll) << "the deal ended after the roll";
            EXPECT_FALSE(bidding());
            EXPECT_FALSE(table->IsInputReady());
            ASSERT_TRUE(stepUntil([&] { return bidding(); }));
        }
        EXPECT_TRUE(table->IsInputReady());
        EXPECT_TRUE(visible(CbGameScene::kTagBid0));
        // Every dealt card and both luck cards are in the hand.
        EXPECT_EQ(KorGetCardsCount(table->GetData().m_Hands[1], kMaxHandCards), 17);
        // The hand is kept twice, as ids in the table's data and as cards drawn by the card
        // manager. Both must have 17, or a card was lost or doubled between the deal and the roll.
        EXPECT_EQ(table->GetCardManager()->GetCardsCount(1), 17);
    }
}

TEST_F(LegacyScene, ABidWithNoNextSeatHidesTheClockAndStartsNone) {
    start(kLeftChair, -1);
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    CClock* clock = table->GetClock();
    ASSERT_TRUE(clock->isVisible());
    bid(kLeftChair, 1, kOwnChair);
    ASSERT_TRUE(clock->isVisible());
    // Passing the turn to a seat keeps the clock on screen, as the bid before this one shows; a
    // next chair of -1 leaves nobody to time, so the clock and the bid buttons go.
    bid(kOwnChair, 3, -1);
    EXPECT_FALSE(clock->isVisible());
    EXPECT_FALSE(visible(CbGameScene::kTagBid0));
    // Nothing shows it again before the end of the bidding.
    advance(2);
    EXPECT_FALSE(clock->isVisible());
}

TEST_F(LegacyScene, TheOwnClockRunningOutInTheBiddingStartsAutoPlayAndBidsNothingOnce) {
    start(kOwnChair, -1);
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    answerAll();
    // Drops what the opening of the table sent, so the counts below cover what the expired clock
    // caused and nothing earlier.
    client.sent.clear();
    advance(16);  // the regular clock is 15 s
    EXPECT_TRUE(table->IsAutoPlay());
    EXPECT_EQ(notes(table::kNoteComputerOn), 1);
    std::vector<nettest::Sent> bids = sent(table::kMsgAuction);
    ASSERT_EQ(bids.size(), 1u);
    EXPECT_EQ(bids[0].bytes.size(), 28u);
    EXPECT_EQ(word(bids[0], 0), kOwn);
    EXPECT_EQ(word(bids[0], 4), 1);  // no bid
    EXPECT_EQ(word(bids[0], 8), 0);
    answerAll();
    // Runs past another full clock, with the replies given before and after, so a second bid or
    // note would have had both the time and a free queue to go out. The counts must still be one.
    advance(20);
    answerAll();
    EXPECT_EQ(sent(table::kMsgAuction).size(), 1u);
    EXPECT_EQ(notes(table::kNoteComputerOn), 1);
}

// The length sent is 220 + 4 × count bytes: 224 for one card and 300 for twenty. Within the body
// the count is the word at byte 40 and the first card the one at byte 44.
TEST_F(LegacyScene, APlayIsSentAsFiftyFiveWordsAndOneWordPerCard) {
    // A single, and a plane of five triples (threes to sevens) with five single wings.
    const std::vector<int> single = {0};
    const std::vector<int> plane = {1, 14, 27, 2, 15, 28, 3, 16, 29, 4, 17, 30, 5, 18, 31, 7, 8, 9, 10, 11};
    struct Case {
        std::vector<int> cards;
        size_t bytes;
    };
    for (const Case& c : {Case{single, 224}, Case{plane, 300}}) {
        SCOPED_TRACE(c.cards.size());
        table->reset();
        restore(c.cards, kOwnChair);
        client.sent.clear();
        std::vector<int> ids = c.cards;
        table->throwCard(ids.data(), static_cast<int>(ids.size()));
        const std::vector<nettest::Sent> plays = sent(table::kMsgThrow);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].bytes.size(), c.bytes);
        EXPECT_EQ(word(plays[0], 0), kOwn);
        EXPECT_EQ(word(plays[0], 40), static_cast<int>(c.cards.size()));
        // The play shows at once and leaves the hand.
        EXPECT_EQ(KorGetCardsCount(table->GetData().m_Hands[1], kMaxHandCards), 0);
        answerAll();
    }
}

TEST_F(LegacyScene, AnEchoOfTheOwnPlayWithOtherCardsPutsTheShownCardsBack) {
    restore({0, 1, 2, 3, 4}, kOwnChair);
    int ids[] = {4};
    table->throwCard(ids, 1);
    ASSERT_EQ(KorGetCardsCount(table->GetData().m_Hands[1], kMaxHandCards), 4);
    // The server took the 3 (id 1) instead.
    table->NTF_ThrowCards(play(kOwnChair, kRightChair, 1, {1}), false);
    const int* hand = table->GetData().m_Hands[1];
    auto holds = [&](int id) {
        for (int i = 0; i < kMaxHandCards; ++i)
            if (hand[i] == id) return true;
        return false;
    };
    EXPECT_TRUE(holds(4));
    EXPECT_FALSE(holds(1));
    EXPECT_EQ(table->GetCardManager()->GetCardsCount(1), 4);
    EXPECT_EQ(table->GetData().m_CurrentPlay.cards[0], 1);
}

TEST_F(LegacyScene, ARocketOnTheTableMakesTheOwnSeatPassASecondLater) {
    restore({0, 1, 2, 3, 4}, kRightChair);
    client.sent.clear();
    table->NTF_ThrowCards(play(kRightChair, kOwnChair, BOMB_2King, {52, 53}), false);
    EXPECT_FALSE(table->GetClock()->isVisible());
    EXPECT_FALSE(visible(CbGameScene::kTagThrow));
    // The two steps bracket the delay: nothing has gone out at 0.9 s, and the pass has by 1.1 s.
    // The clock and the play button stay hidden meanwhile, since the player has nothing to decide.
    advance(0.9f);
    EXPECT_TRUE(sent(table::kMsgPass).empty());
    advance(0.2f);
    const std::vector<nettest::Sent> passes = sent(table::kMsgPass);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].bytes.size(), 32u);
    EXPECT_TRUE(sent(table::kMsgThrow).empty());
}

TEST_F(LegacyScene, TheLastCardAtANewRoundIsPlayedATenthOfASecondLater) {
    restore({6}, kLeftChair);
    client.sent.clear();
    // With a new round the own seat leads and has to play something. A hand of one card leaves no
    // choice, so the table plays card 6 by itself, and neither clock nor buttons are needed.
    tagPASS_CARDS pass{};
    pass.UserID = userOf(kLeftChair);
    pass.NextChair = kOwnChair;
    pass.NewRound = 1;
    table->NTF_PassCards(pass);
    EXPECT_FALSE(table->GetClock()->isVisible());
    steps(3);  // 0.05 s
    EXPECT_TRUE(sent(table::kMsgThrow).empty());
    advance(0.1f);
    const std::vector<nettest::Sent> plays = sent(table::kMsgThrow);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].bytes.size(), 224u);
    EXPECT_EQ(word(plays[0], 44), 6);
}

TEST_F(LegacyScene, TheBackKeyDuringTheBiddingOnlyToasts) {
    start(kOwnChair, -1);
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    answerAll();
    // Cleared before the key is pressed, so a leave request found below could come only from the
    // key. The empty layer stack shows that no dialog was opened either.
    client.sent.clear();
    back();
    auto* toast = dynamic_cast<Toast*>(table->getChildByTag(1003));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), CbGameScene::kPlayingToast);
    EXPECT_TRUE(sent(GameCB::cb::kMsgLeaveRoom).empty());
    EXPECT_TRUE(table->getStack().empty());
}

TEST_F(LegacyScene, TheBidButtonsAreTappedOnceTheHandIsDealt) {
    start(kOwnChair, -1);
    eng::MenuItem* three = table->GetButton(CbGameScene::kTagBid0 + 3);
    // Pressed before the deal has ended (as a touch that came early would), it does nothing.
    table->onAuction(three);
    // A bid made too early might sit in the queue unsent. Answering what is outstanding would push
    // it out, so the empty list below rules out a queued bid as well as a sent one.
    answerAll();
    EXPECT_TRUE(sent(table::kMsgAuction).empty());
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    answerAll();
    // tap() takes a point in world space, so the middle of the button is converted from the
    // button's own coordinates.
    tap(three->convertToWorldSpace(
        eng::Point(three->getContentSize().width / 2, three->getContentSize().height / 2)));
    const std::vector<nettest::Sent> bids = sent(table::kMsgAuction);
    ASSERT_EQ(bids.size(), 1u);
    EXPECT_EQ(word(bids[0], 4), 0);
    EXPECT_EQ(word(bids[0], 8), 3);
    EXPECT_FALSE(visible(CbGameScene::kTagBid0 + 3));
}

TEST_F(LegacyScene, ACardTouchedAndThePlayButtonTappedSendThatCard) {
    restore({0, 1, 2, 3, 4}, kOwnChair);
    client.sent.clear();
    eng::MenuItem* play = table->GetButton(CbGameScene::kTagThrow);
    ASSERT_TRUE(visible(CbGameScene::kTagThrow));
    // Nothing is selected yet, so the play button is shown but disabled; touching a card that can
    // be played enables it.
    EXPECT_FALSE(play->isEnabled());
    CCardsBatch* row = table->GetCardManager()->GetHandRow(1);
    ASSERT_EQ(row->GetCardsCount(), 5);
    // The rightmost card lies open whole.
    CCard* card = row->GetCardByIndex(4);
    tap(card->convertToWorldSpace(
        eng::Point(card->getContentSize().width / 2, card->getContentSize().height / 2)));
    // The row reports which id was selected, and the sent play is compared with that id. The test
    // therefore does not depend on the order in which the row lays out its cards.
    int selected[kMaxHandCards];
    ASSERT_EQ(row->GetSelectCards(selected, kMaxHandCards), 1);
    EXPECT_TRUE(play->isEnabled());
    tap(play->convertToWorldSpace(
        eng::Point(play->getContentSize().width / 2, play->getContentSize().height / 2)));
    const std::vector<nettest::Sent> plays = sent(table::kMsgThrow);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(word(plays[0], 40), 1);
    EXPECT_EQ(word(plays[0], 44), selected[0]);
    EXPECT_EQ(table->GetCardManager()->GetCardsCount(1), 4);
}

TEST_F(LegacyScene, ATableWithNoClockForSixSecondsLogsInAgain) {
    restore({0, 1, 2, 3, 4}, kOwnChair);
    int ids[] = {4};
    table->throwCard(ids, 1);  // the clock hides until the server's push
    answerAll();
    client.sent.clear();
    // The throw hid the clock and no push follows, so the time without a clock keeps growing. At 5
    // s nothing is sent; at 6.5 s, past the limit of six, one login has gone out.
    advance(5);
    EXPECT_TRUE(sent(table::kMsgLogin).empty());
    advance(1.5f);
    const std::vector<nettest::Sent> logins = sent(table::kMsgLogin);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].bytes.size(), 276u);
}

TEST_F(LegacyScene, TheBackKeyOutsideAHandLeavesAtOnceWithoutStaminaAndAsksWithIt) {
    for (int stamina : {0, 40}) {
        SCOPED_TRACE(stamina);
        CbGameManage::instance()->m_MyPlayer.HP = stamina;
        // The first pass leaves a leave request in flight. It is answered before the list is
        // cleared, so the second pass begins with an empty queue and its count covers its own key
        // press.
        answerAll();
        client.sent.clear();
        back();
        EXPECT_EQ(sent(GameCB::cb::kMsgLeaveRoom).size(), stamina == 0 ? 1u : 0u);
        EXPECT_EQ(table->getStack().empty(), stamina == 0);
        // With stamina left the key opened a layer that asks first. It is closed and given a
        // second to go, so it does not stand on the table afterwards.
        table->CloseAllLayer(true);
        advance(1);
    }
}

TEST_F(LegacyScene, OpponentsStayAnonymousUntilTheHandIsOver) {
    start(kLeftChair, -1);
    EXPECT_EQ(table->GetPlayerName(0), "玩家A");
    EXPECT_EQ(table->GetPlayerName(2), "玩家B");
    EXPECT_EQ(table->GetPlayerClubID(0, 3), -1);
    legacy::CbHandResult end;
    end.result.BankerChair = kLeftChair;
    // Card slots are set to -1 because the zeros of a fresh record would mean card 0 in every
    // slot.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < kMaxHandCards; ++i) end.result.Cards[c][i] = -1;
    end.result.Score[kLeftChair] = 12;
    table->NTF_GameWin(end);
    ASSERT_EQ(table->GetPhase(), CbTableState::kStageOver);
    EXPECT_EQ(table->GetPlayerName(0), "P2");
    EXPECT_EQ(table->GetPlayerName(2), "P0");
    EXPECT_EQ(table->GetPlayerClubID(0, 3), 3);
}

// The text is built in the order experience, gold, medals, diamonds, and each figure shown ends
// with a space, the last one too. Zero and negative figures are left out, so -5 experience with 2
// medals names only the medals, and no reward gives an empty text.
TEST_F(LegacyScene, ARewardNamesOnlyItsPositiveFigures) {
    struct Case {
        int exp, gold, medal, diamond;
        const char* text;
    };
    for (const Case& c : {Case{50, 0, 0, 0, "50经验 "}, Case{20, 100, 0, 3, "20经验 100金币 3钻石 "},
                          Case{0, 0, 0, 0, ""}, Case{-5, 0, 2, 0, "2勋章 "}}) {
        ZP_CALC_REWARD r{};
        r.Exp = c.exp;
        r.Gold = c.gold;
        r.Medal = c.medal;
        r.Diamond = c.diamond;
        EXPECT_EQ(CbGameScene::RewardText(r), c.text);
    }
}

TEST_F(LegacyScene, MidHandTheScoreBarHoldsTheBottomCards) {
    // Golden: a hand just settled, the own seat the banker with 20 cards, the score bar's centre showing the
    // three bottom cards face up, the other seats anonymous with their badges and counts.
    testworld::FixEvening();
    // The score has to be in the player's record before the rank notice arrives, since the notice
    // itself carries no figure.
    CbGameManage::instance()->m_MyPlayer.RankScore = 1200;
    table->NTF_GetUserRank();
    start(kLeftChair, -1);
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    bid(kLeftChair, 1, kOwnChair);
    bid(kOwnChair, 3, -1);
    tagS_AUCTION_FINISHED end{};
    end.Banker = kOwnChair;
    end.Score = 3;
    end.CurrentChair = kOwnChair;
    end.BottomCount = 3;
    end.BottomCards[0] = 51;
    end.BottomCards[1] = 52;
    end.BottomCards[2] = 53;
    table->NTF_AuctionFinish(end);
    // Besides answering the requests this hides the waiting overlay, which would otherwise be able
    // to cover the picture. The two seconds after it let the bottom cards join the hand, 17 + 3 =
    // 20, and the first clock appear.
    answerAll();
    advance(2);
    EXPECT_EQ(table->GetCardManager()->GetCardsCount(1), 20);
    EXPECT_TRUE(visible(CbGameScene::kTagThrow));
    EXPECT_TRUE(table->GetClock()->isVisible());
    ddztest::expectGoldenFrame("legacy", "legacy_table_mid_hand");
    // Gives the wall clock back its real time, so the fixed evening does not reach later tests.
    eng::WallClock::clearFixedLocal();
}

}  // namespace
