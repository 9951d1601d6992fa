// The table scene's decisions: what a restore resumes, which failed replies it takes, the card voices,
// the luck roll's cards, the status word at the end of a hand, the checked stamina text and leaving, and
// the mode's records that an entry hands to the applier.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/text/LabelTTF.h"
#include "game/table/CClock.h"
#include "game/table/effects/CRoll.h"
#include "game/ui/Toast.h"
#include "tests/table/SceneKit.h"

namespace {

using scenekit::kLeft;
using scenekit::kOwn;
using scenekit::kRight;

// Drives a table scene through the fixture's server notifications, replies and clock, then checks
// what the player would see and what the table's data holds. Tests call the table's NTF_, RES_ and
// GR_ methods directly, or send a push through notify when its queueing during a deal matters. The
// order is start, advance past the deal, then act, because pushes wait and buttons stay hidden
// until the cards are out. Chairs and views differ: own chair 0 is view 1, chair 1 is view 0 and
// chair 2 is view 2. Later fixtures reuse the restore helper or swap in a table that records
// calls.
class SceneRules : public scenekit::SceneFixture {
protected:
    // A restore of own chair 0; the turn's chair and its card count are given, the other seats hold 17.
    void restore(int status, int clockLeft, int turnChair, int turnCards) {
        int ids[3] = {kOwn, kLeft, kRight}, avatars[3] = {1, 2, 3}, voices[3] = {0, 1, 0};
        char names[3][32] = {"me", "left", "right"};
        int own[20];
        KorInitChairCards(own, 20);
        // The own count is needed twice, for the hand and for the counts array, so both must come
        // from one value. With turnChair 1 and turnCards 20 the counts are 17, 20, 17.
        const int ownCards = turnChair == 0 ? turnCards : 17;
        for (int i = 0; i < ownCards; ++i) own[i] = i;
        int counts[3] = {ownCards, turnChair == 1 ? turnCards : 17, turnChair == 2 ? turnCards : 17};
        int bottom[3] = {51, 52, 53};
        int talents[7] = {};
        // A zeroed play means that no cards stand on the table, so the restored seat leads instead
        // of following.
        tagUNITE_TYPE play{};
        // The 15, 20 and 12 are the bid, first-play and play times that the clock falls back on
        // when clockLeft is not positive.
        table->NTF_GameDXXW(ids, avatars, voices, names, nullptr, 0, 100, 50, 0, 0, 15, 20, 12, clockLeft, 10,
                            turnChair, -1, status, -1, 1, 1, 0, -1, &play, own, counts, bottom, talents);
    }
};

// One restore and what must show after it. The three flags are the expected visibility of the own
// bid, rob and throw buttons.
struct RestoreCase {
    const char* what;
    enGAME_TYPE type;
    int status;
    int clockLeft;
    int turnChair;  // 0 = the own seat
    int turnCards;
    bool bid, rob, play;
    int clock;  // seconds on the clock; 0 = no clock
};

// The phase bits are tested in a fixed order, so several may be set at once: 0x20000 beats 0x10,
// which beats 0x10000, which beats 0x100. In the second case 0x10, 0x10000 and 0x100 are all set
// and the bidding resumes. Not started also ignores the 7 seconds left and gives the full 15.
TEST_F(SceneRules, RestoreResumesByThePhaseBitsInOrder) {
    const RestoreCase cases[] = {
        {"not started wins and bids on the full clock", GAME_TYPE_CB, 0x20000 | 0x10 | 0x100, 7, 0, 17, true,
         false, false, 15},
        {"bidding with seconds left", GAME_TYPE_CB, 0x10 | 0x10000 | 0x100, 7, 0, 17, true, false, false, 7},
        {"bidding, nothing left: the bid time", GAME_TYPE_CB, 0x10, 0, 0, 17, true, false, false, 15},
        {"robbing", GAME_TYPE_CB, 0x10000 | 0x100, 7, 0, 17, false, true, false, 7},
        {"robbing, nothing left: the bid time", GAME_TYPE_LS, 0x10000, 0, 0, 17, false, true, false, 15},
        {"playing, 20 cards, nothing left: the first-play time", GAME_TYPE_CB, 0x100, 0, 0, 20, false, false,
         true, 20},
        {"playing, nothing left: the play time", GAME_TYPE_CB, 0x100, -3, 0, 17, false, false, true, 12},
        {"another seat's turn: its clock, no buttons", GAME_TYPE_CB, 0x100, 0, 1, 20, false, false, false,
         20},
    };
    // Tracks the mode of the table now standing. It starts as CB because that is what the fixture
    // is expected to have built before the first case.
    enGAME_TYPE built = GAME_TYPE_CB;
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A restore lands on a live table of its mode: a new table only when the mode changes.
        if (c.type != built) {
            // The base SetUp is called instead of the fixture's own, so that build can then make
            // the table in the mode the case asks for. The LS case causes one rebuild and the CB
            // case after it another.
            TearDown();
            UiFixture::SetUp();
            build(c.type);
            built = c.type;
        }
        // The other cases restore onto the table the previous case left, so each restore must also
        // clear the buttons and clock of the phase before.
        restore(c.status, c.clockLeft, c.turnChair, c.turnCards);
        EXPECT_TRUE(table->GetStatus() & CGameScene::kRunning);
        EXPECT_EQ(visible(CGameScene::kTagBid0), c.bid);
        EXPECT_EQ(visible(CGameScene::kTagRob), c.rob);
        EXPECT_EQ(visible(CGameScene::kTagThrow), c.play);
        EXPECT_EQ(table->GetClock()->isVisible(), c.clock > 0);
        // The time is compared only where a clock is expected, since a hidden clock has no
        // meaningful reading.
        if (c.clock > 0) {
            EXPECT_EQ(table->GetClock()->getTime(), c.clock);
        }
    }
}

// Restores a hand in mid-play with a different count for each chair, 15, 9 and 20, so that a
// mix-up between chairs and views shows up at once.
TEST_F(SceneRules, RestoreShowsTheSeatsBottomAndStandingPlay) {
    int ids[3] = {kOwn, kLeft, kRight}, avatars[3] = {1, 2, 3}, voices[3] = {0, 1, 0};
    char names[3][32] = {"me", "left", "right"};
    int own[20], counts[3] = {15, 9, 20}, bottom[3] = {51, 52, 53}, talents[7] = {};
    KorInitChairCards(own, 20);
    for (int i = 0; i < 15; ++i) own[i] = i;
    tagUNITE_TYPE play{};
    // Ids 20 and 33 both leave 7 when divided by 13, so they share a face and make a real pair.
    play.type = Couple;
    play.count = 2;
    play.cards[0] = 20;
    play.cards[1] = 33;
    // Chair 2 (view 2) is the banker and its pair stands; multiplier 2 with one doubling shows "X4".
    table->NTF_GameDXXW(ids, avatars, voices, names, nullptr, 0, 100, 50, 0, 0, 15, 20, 12, 9, 10, 0, -1,
                        0x100, 2, 3, 2, 1, 2, &play, own, counts, bottom, talents);
    CCardManager* cards = table->GetCardManager();
    // The own chair 0 sits at view 1, so its 15 cards are looked up there.
    EXPECT_EQ(cards->GetCardsCount(1), 15);
    EXPECT_EQ(cards->GetCardsCount(0), 9);  // chair 1
    EXPECT_EQ(cards->GetCardsCount(2), 20);
    EXPECT_EQ(table->GetData()->m_Banker, 2);
    // The standing play must be credited to its player. Were the last player the own seat, the
    // turn would be a lead and the pass button would have no place.
    EXPECT_EQ(table->GetData()->m_LastPlayer, 2);
    EXPECT_EQ(cards->GetThrowRow(2)->GetCardsCount(), 2);
    EXPECT_TRUE(visible(CGameScene::kTagPass));  // following the pair on the own turn
    EXPECT_EQ(table->GetData()->m_Multiplier, 2);
    EXPECT_EQ(table->GetData()->m_DoublingExp, 1);
}

// A failed reply, the table's state when it arrives, and whether the table takes it (handled 1) or
// leaves it to others (0).
struct FailCase {
    int waitId, result, status;
    int turn;  // view whose turn it is
    int handled;
    bool backToRoom;
};

// The same wait id may be taken or not depending on status and turn: 4003 in a running hand is
// taken on the own turn, view 1, but not on view 0's. Ids 1999, 2000 and 3999 probe the edges of a
// range that is taken regardless of the turn. The 5005xx results send the player back to the room.
TEST_F(SceneRules, FailedRepliesAreTakenByTheTable) {
    const int running = CGameScene::kRunning, ended = CGameScene::kEnded | CGameScene::kSessionEnded;
    const FailCase cases[] = {
        {2000, 7, 0, -1, 1, false},          {3999, 7, running, -1, 1, false},
        {4001, 500520, running, 0, 1, true}, {4002, 500540, running, 0, 1, true},
        {5001, 500595, 0, -1, 1, true},      {4000, 7, 0, -1, 1, false},
        {4001, 7, 0, -1, 1, false},          {4003, 7, 0, -1, 1, false},
        {4004, 7, 0, -1, 1, false},          {4002, 7, 0, -1, 0, false},
        {4001, 7, running, 0, 0, false},     {4002, 7, ended, -1, 1, false},
        {4005, 7, ended, -1, 1, false},      {3, 7, ended, -1, 0, false},
        {1999, 7, running, 0, 0, false},     {4003, 7, running, 1, 1, false},
        {4003, 7, running, 0, 0, false},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.waitId << "/" << c.result << "/" << c.status);
        // A case that goes back to the room clears the notifier's scene, so the table is
        // registered again before each case. Without this, later cases would see a null scene left
        // over from an earlier one.
        notify->SetGameScene(table);
        table->SetStatus(c.status);
        table->GetData()->m_Turn = c.turn;
        EXPECT_EQ(table->NTF_ResponseFailed(c.waitId, c.result, nullptr, 0), c.handled);
        // Offline there is no room to go back to: the table only stops taking the pushes.
        EXPECT_EQ(notify->GetGameScene() == nullptr, c.backToRoom);
    }
}

// A card's face is its id modulo 13, counted from the two: id 13 gives "2" and id 25 gives "a".
// Ids 52 and 53 are the jokers and fall outside that rule. Singles and pairs name their face
// whether leading or following.
TEST(CardVoices, EveryFaceAndEveryType) {
    const char* const singles[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k", "a"};
    const char* const pairs[13] = {"22", "33",   "44", "55", "66", "77", "88",
                                   "99", "1010", "jj", "qq", "kk", "aa"};
    tagUNITE_TYPE p{};
    p.count = 1;
    for (int face = 1; face <= 13; ++face) {
        p.cards[0] = 13 + face - 1;  // the second suit
        for (bool leading : {true, false}) {
            p.type = Single;
            EXPECT_EQ(CGameScene::CardVoiceName(leading, p), singles[face - 1]) << face;
            p.type = Couple;
            EXPECT_EQ(CGameScene::CardVoiceName(leading, p), pairs[face - 1]) << face;
        }
    }
    // The type is set back to Single because the loop above ends on Couple.
    p.type = Single;
    p.cards[0] = 52;
    EXPECT_EQ(CGameScene::CardVoiceName(false, p), "joke_s");
    p.cards[0] = 53;
    EXPECT_EQ(CGameScene::CardVoiceName(true, p), "joke");
    struct Row {
        unsigned int type;
        const char* leading;
        const char* following;
    };
    // Following a play, most combinations get the common "da"; bombs, rockets and bare planes keep
    // their own voice. The last row is a type with no voice of its own: silent when leading, yet
    // still "da" when following.
    const Row rows[] = {
        {Three, "d30", "da"},
        {Three_1, "d31", "da"},
        {Three_Couple, "d32", "da"},
        {ABT_Single, "shun_zi", "da"},
        {ABT_Couple, "lian_dui", "da"},
        {ABT_Three, "fei_ji", "fei_ji"},
        {ABT_Three_Couple, "fei_ji", "da"},
        {ABT_Three_1, "fei_ji", "da"},
        {Bomb, "boom", "boom"},
        {Four_2, "d42", "da"},
        {Four_2_Couple, "d42", "da"},
        {BOMB_2King, "huo_jian", "huo_jian"},
        {0x80, "", "da"},
    };
    // Any ordinary card will do here, as these voices depend on the type and not on the face.
    p.cards[0] = 3;
    for (const Row& r : rows) {
        p.type = static_cast<int>(r.type);
        EXPECT_EQ(CGameScene::CardVoiceName(true, p), r.leading) << std::hex << r.type;
        EXPECT_EQ(CGameScene::CardVoiceName(false, p), r.following) << std::hex << r.type;
    }
    p.count = 0;
    EXPECT_EQ(CGameScene::CardVoiceName(true, p), "");
}

// The text becomes a printf format, so a wrong conversion would read an argument that was not
// passed. "%%d" is an escaped percent and a plain letter, "%ld" expects a long, "%*d" takes a
// second int and "%n" writes through a pointer. Flags, width and precision are accepted because
// they use up no argument.
TEST(StaminaText, FormatsOnlyWithExactlyOneIntPlaceholder) {
    struct Row {
        const char* text;
        bool ok;
    };
    const Row rows[] = {{"当前体力%d", true}, {"%5d点", true},  {"100%% %i", true}, {"%d%d", false},
                        {"%s", false},        {"%%d", false},   {"%ld", false},     {"%*d", false},
                        {"%n", false},        {"plain", false}, {"", false},        {"%-08.3d!", true}};
    for (const Row& r : rows) EXPECT_EQ(table::HoldsOneIntPlaceholder(r.text), r.ok) << r.text;
    EXPECT_FALSE(table::HoldsOneIntPlaceholder(nullptr));
    EXPECT_EQ(table::FormatOneInt("hp %d", 50), "hp 50");
    // A format that does not pass the check comes back unchanged, with its placeholder still in
    // it.
    EXPECT_EQ(table::FormatOneInt("hp %s", 50), "hp %s");
}

// The kinds string lists the conversions in the order of the arguments, one letter each, so "%s%d"
// fails against "ds" though the set is the same. "%%" counts as none, and "%i" satisfies "d". An
// empty list accepts only text without conversions.
TEST(FormatConversions, AFormatIsUsedOnlyWithExactlyTheConversionsHandedOver) {
    struct Row {
        const char* text;
        const char* kinds;
        bool ok;
    };
    const Row rows[] = {
        {"第%d名%s", "ds", true}, {"%d%%%s", "ds", true}, {"%5d %-10.3s", "ds", true},
        {"%s%d", "ds", false},    {"%d", "ds", false},    {"%d%s%s", "ds", false},
        {"%d%d", "ds", false},    {"%d%ls", "ds", false}, {"%d%*s", "ds", false},
        {"%d分钟", "d", true},    {"%s", "d", false},     {"plain", "", true},
        {"%d", "", false},        {"%i%s", "ds", true},   {"%d%n", "ds", false},
    };
    for (const Row& r : rows) EXPECT_EQ(table::HoldsConversions(r.text, r.kinds), r.ok) << r.text;
    EXPECT_FALSE(table::HoldsConversions(nullptr, "d"));
    EXPECT_FALSE(table::HoldsConversions("%d", nullptr));
    // The percent sign comes in as the string argument, so it is copied out and not read as the
    // start of another conversion.
    EXPECT_EQ(table::FormatIntText("奖池的%d%s", 50, "%"), "奖池的50%");
    EXPECT_EQ(table::FormatIntText("奖池的%s%d", 50, "%"), "奖池的%s%d");
    // A null string argument also returns the format untouched, since "%s" must not be given a
    // null pointer.
    EXPECT_EQ(table::FormatIntText("%d%s", 50, nullptr), "%d%s");
}

TEST_F(SceneRules, BoughtStaminaShowsTheTextOfTheTable) {
    table->RES_BuyDrug(50);
    EXPECT_EQ(table->GetData()->m_HP, 50);
    Toast* toast = dynamic_cast<Toast*>(table->getChildByTag(1003));
    // The assertion stops the test here if the child is missing or of another type, as the next
    // line dereferences the pointer.
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "体力补充成功，当前体力50");
    EXPECT_TRUE(table->played("get_hp"));
}

// A luck card of -1 means no roll. The last argument of start is the chair that bids first; with 0
// the own bid buttons appear once the deal is over.
TEST_F(SceneRules, NoLuckCardDealsStraightIntoTheBidding) {
    start(firstCards(17), -1, 0);
    EXPECT_FALSE(table->getChildByTag(CGameScene::kTagRollLeft));
    EXPECT_EQ(table->GetData()->m_RP, 50);
    advance(4);
    EXPECT_FALSE(table->DealCardIng());
    EXPECT_EQ(ownCount(), 17);
    EXPECT_TRUE(visible(CGameScene::kTagBid0));
}

TEST_F(SceneRules, ABidPushedBeforeTheFirstCardLeavesWaitsForTheDealsEnd) {
    // A server that moves its seats at once answers the start before the deal's short pause is over.
    start(firstCards(17), -1, 1);
    // The gap under test: the dealing bit is not set yet, but DealCardIng already reports a deal.
    // Holding pushes by the bit alone would let this one through and show the buttons too early.
    ASSERT_FALSE(table->GetStatus() & CGameScene::kDealing);
    EXPECT_TRUE(table->DealCardIng());
    tagS_AUCTION_BANKER pass{};
    pass.UserID = kLeft;
    pass.Pass = 1;
    pass.NextChair = 0;
    notify->OnNotifyReceived(221165, &pass, sizeof pass, true);
    // The push is held in the notifier's queue, not applied, until the deal ends and empties the
    // queue.
    EXPECT_EQ(notify->RequestCount(), 1);
    EXPECT_FALSE(visible(CGameScene::kTagBid0));
    advance(4);
    EXPECT_EQ(notify->RequestCount(), 0);
    ASSERT_EQ(ownCount(), 17);
    ASSERT_TRUE(visible(CGameScene::kTagBid0)) << "the own turn the held pass gave";
    // The own bid hides the buttons for good: the auction's start already lies behind.
    table->OnAuction(3);
    // Runs on long enough for a late start of the auction to bring the buttons back, which must
    // not happen.
    advance(2);
    EXPECT_FALSE(visible(CGameScene::kTagBid0));
}

// With luck card 16 every card of its face is held back: the hand starts with 13 cards and
// m_LuckCards with 4. The end of the deal joins them to 17 and empties m_LuckCards, and only then
// may the bidding open.
TEST_F(SceneRules, FourLuckCardsWaitForTheEndOfTheDeal) {
    // All four fives (face index 4: ids 3, 16, 29, 42) and thirteen others.
    std::vector<int> own = {3, 16, 29, 42};
    for (int id : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) own.push_back(id);
    start(own, 16, 0);
    EXPECT_TRUE(table->GetStatus() & CGameScene::kLuckRoll);
    EXPECT_EQ(KorGetCardsCount(table->GetData()->m_Hands[1], 20), 13);
    EXPECT_EQ(KorGetCardsCount(table->GetData()->m_LuckCards, 20), 4);
    advance(1.5f);
    EXPECT_TRUE(table->DealCardIng());
    // In mid-deal the visible hand may hold no more than the 13 ordinary cards, whatever the exact
    // count at this moment.
    EXPECT_LE(ownCount(), 13);
    EXPECT_FALSE(visible(CGameScene::kTagBid0));
    advance(4);
    EXPECT_FALSE(table->DealCardIng());
    EXPECT_EQ(ownCount(), 17);
    EXPECT_EQ(KorGetCardsCount(table->GetData()->m_Hands[1], 20), 17);
    EXPECT_EQ(KorGetCardsCount(table->GetData()->m_LuckCards, 20), 0);
    EXPECT_TRUE(visible(CGameScene::kTagBid0));
    // The curtains still need a moment to open after the cards have joined the hand. Afterwards no
    // node under a roll tag may remain.
    advance(0.5f);
    for (int tag = CGameScene::kTagRoll; tag <= CGameScene::kTagRollRight; ++tag)
        EXPECT_FALSE(table->getChildByTag(tag)) << tag;
}

// A joker has no place among the thirteen faces of the reel, so it is held back as a single luck
// card and joins the hand without a roll.
TEST_F(SceneRules, JokerLuckCardComesWithoutAReel) {
    std::vector<int> own = firstCards(16);
    own.push_back(53);
    start(own, 53, 0);
    EXPECT_EQ(KorGetCardsCount(table->GetData()->m_LuckCards, 20), 1);
    advance(0.5f);
    EXPECT_FALSE(table->getChildByTag(CGameScene::kTagRoll));
    advance(4);
    EXPECT_EQ(ownCount(), 17);
    EXPECT_TRUE(visible(CGameScene::kTagBid0));
}

// Hiding names affects only the other two seats, lettered by view: 0 is A and 2 is B. Their club
// id turns into -1, while the own seat gets back the id passed in.
TEST_F(SceneRules, NeutralNamesHideTheOtherSeats) {
    start(firstCards(17));
    auto name = [this](int view) {
        return static_cast<eng::LabelTTF*>(table->getChildByTag(CGameScene::kTagName0 + view))->getString();
    };
    EXPECT_EQ(name(0), "left");
    table->ShowPlayerInfo(false);
    EXPECT_EQ(name(0), "玩家A");
    EXPECT_EQ(name(2), "玩家B");
    EXPECT_EQ(name(1), "me");
    EXPECT_EQ(table->GetPlayerClubID(0, 7), -1);
    EXPECT_EQ(table->GetPlayerClubID(1, 7), 7);
}

// The status is compared whole, so the running bit must be gone and the session bit, set before
// the end, must survive it.
TEST_F(SceneRules, SessionEndedBeforeTheEndKeepsItsBitAndOpensNoDialog) {
    start(firstCards(17));
    table->SetStatus(table->GetStatus() | CGameScene::kSessionEnded);
    table->NTF_GameWin(false, 0, 0, 100, 50, 0, 0, nullptr, false);
    EXPECT_EQ(table->GetStatus(), CGameScene::kEnded | CGameScene::kSessionEnded);
    EXPECT_EQ(table->GetGameWinDlg(), nullptr);
    EXPECT_FALSE(table->GR_GetDrug());
}

// The counterpart of the test above: without the session bit the same notification opens the
// result dialog.
TEST_F(SceneRules, EndWithoutSessionEndOpensTheDialog) {
    start(firstCards(17));
    table->NTF_GameWin(true, 0, 0, 100, 50, 0, 0, nullptr, true);
    EXPECT_EQ(table->GetStatus(), CGameScene::kEnded);
    EXPECT_NE(table->GetGameWinDlg(), nullptr);
    EXPECT_TRUE(table->played("game_win"));
}

TEST_F(SceneRules, GivingUpAndStaminaWhileAHandRuns) {
    EXPECT_EQ(table->GR_GiveUp(), 0);
    start(firstCards(17));
    EXPECT_EQ(table->GR_GiveUp(), 1);
    EXPECT_FALSE(table->GR_GetDrug());
}

// The same key press is tried twice, so the deal alone explains the difference: ignored while
// cards fly, counted as one leave after.
TEST_F(SceneRules, BackKeyDoesNothingDuringTheDeal) {
    start(firstCards(17));
    advance(0.5f);
    ASSERT_TRUE(table->GetStatus() & CGameScene::kDealing);
    back();
    EXPECT_EQ(table->leaves, 0);
    advance(4);
    back();
    EXPECT_EQ(table->leaves, 1);
}

// An effect is picked by its name and sets the figure instead of adding to it. Luck is capped, so
// 130 becomes 100, while rank_score takes 77 as given.
TEST_F(SceneRules, TriggerOfTheOwnSeatCapsLuckAndMovesTheFigures) {
    start(firstCards(17));
    tagTRIGGER_TALENT t{};
    t.Chair = 0;
    t.Count = 2;
    std::strcpy(t.Effects[0].Name, "rp");
    t.Effects[0].Value = 130;
    std::strcpy(t.Effects[1].Name, "rank_score");
    t.Effects[1].Value = 77;
    table->NTF_TriggerTalent(&t);
    EXPECT_EQ(table->GetData()->m_RP, 100);
    EXPECT_EQ(table->GetData()->m_RankScore, 77);
    // The same message for another chair must leave the own figures alone; otherwise luck would
    // drop to 5.
    t.Chair = 1;
    t.Effects[0].Value = 5;
    table->NTF_TriggerTalent(&t);
    EXPECT_EQ(table->GetData()->m_RP, 100);
}

}  // namespace

namespace {

class SceneRoll : public scenekit::SceneFixture {};

// The roll and the deal may end in either order. Here the roll ends first, and the luck cards must
// wait in m_LuckCards until the deal is done.
TEST_F(SceneRoll, RollStoppedBeforeTheDealEndsWaitsForIt) {
    std::vector<int> own = {3, 16, 29, 42};
    for (int id : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) own.push_back(id);
    start(own, 3, 0);
    advance(0.5f);
    ASSERT_TRUE(table->GetStatus() & CGameScene::kDealing);
    // The reel stops now, long before the deal ends: nothing comes yet.
    table->RP_DealCard(table->getChildByTag(CGameScene::kTagRoll));
    // The roll's bit clears as soon as the reel stops, although the four cards are still held
    // back. The bit therefore does not tell whether they have joined the hand.
    EXPECT_FALSE(table->GetStatus() & CGameScene::kLuckRoll);
    EXPECT_EQ(KorGetCardsCount(table->GetData()->m_LuckCards, 20), 4);
    EXPECT_FALSE(visible(CGameScene::kTagBid0));
    advance(3);
    EXPECT_FALSE(table->DealCardIng());
    EXPECT_EQ(ownCount(), 17);
    EXPECT_TRUE(visible(CGameScene::kTagBid0));
    // The reel's own end, should it still come, brings nothing twice.
    table->RP_DealCard(nullptr);
    EXPECT_EQ(ownCount(), 17);
}

TEST_F(SceneRoll, ReelHasThirteenFacesAndStopsOnTheLuckFace) {
    std::vector<int> own = firstCards(16);
    own.push_back(24);  // the king of the second suit (face index 12), with the first suit's king
    start(own, 24, 0);
    advance(0.3f);
    CRoll* roll = dynamic_cast<CRoll*>(table->getChildByTag(CGameScene::kTagRoll));
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->GetTotalFrames(), 13);
    // Frames count from zero, so the king, id 24, stands on frame 24 modulo 13, which is 11.
    EXPECT_EQ(roll->GetCurFrame(), 11);
}

}  // namespace

namespace {

class SceneBidding : public scenekit::SceneFixture {};

// Follows one auction through the bid, its finish and two robs, checking the bubbles by view and
// the multiplier in the table's data.
TEST_F(SceneBidding, TwoRobsDoubleTwiceAndTheBubblesLingerASecond) {
    start(firstCards(17), -1, 1);
    advance(4);
    ASSERT_FALSE(table->DealCardIng());
    tagS_AUCTION_BANKER bid{};
    bid.UserID = scenekit::kLeft;
    bid.Points = 3;
    // A next chair of -1 says that nobody bids after this, so the finish notification can follow
    // directly.
    bid.NextChair = -1;
    table->NTF_AuctionBanker(&bid);
    EXPECT_STREQ(table->BubbleInfo(0), "g_play_auction3.png");
    tagS_AUCTION_FINISHED end{};
    end.Banker = 1;
    end.Score = 3;
    // The same bit that a restore reads as robbing: the auction ends in the robbing phase, with
    // chair 2 first, and not in play.
    end.Status = 0x10000;
    end.CurrentChair = 2;
    end.BottomCards[0] = 50;
    end.BottomCards[1] = 51;
    end.BottomCards[2] = 49;
    table->NTF_AuctionFinish(&end);
    advance(0.5f);
    EXPECT_NE(table->BubbleInfo(0), nullptr);
    // Together with the half second above this makes 1.1 seconds, just past the one second that a
    // bubble stays.
    advance(0.6f);
    EXPECT_EQ(table->BubbleInfo(0), nullptr);
    // From here on this local hides the fixture's start method within the test. The value is read
    // after the auction, so the check covers the robs alone: twice two gives four times.
    const int start = table->GetData()->m_Multiplier;
    for (int user : {scenekit::kRight, scenekit::kOwn}) {
        tagS_ROB_BANKER rob{};
        rob.UserID = user;
        rob.NextChair = 1;
        table->NTF_RobBanker(&rob);
    }
    EXPECT_EQ(table->GetData()->m_Multiplier, start * 4);
    EXPECT_STREQ(table->BubbleInfo(1), "g_play_robbanker_tip1.png");
}

}  // namespace

namespace {

// Derives from SceneRules to get its restore helper; the separate name makes it a suite of its
// own.
class SceneReconnect : public SceneRules {};

// A restore replaces everything known about the hand. A pass held from before it must be dropped,
// not replayed, or it would act on a state that already includes it.
TEST_F(SceneReconnect, RestoreDuringTheDealDropsTheHeldPushesAndTheDeal) {
    start(firstCards(17), -1, 1);
    advance(0.5f);
    ASSERT_TRUE(table->DealCardIng());
    tagS_AUCTION_BANKER pass{};
    pass.UserID = kLeft;
    pass.Pass = 1;
    pass.NextChair = 0;
    notify->OnNotifyReceived(221165, &pass, sizeof pass, true);
    ASSERT_EQ(notify->RequestCount(), 1);
    restore(0x10, 9, 0, 17);
    EXPECT_EQ(notify->RequestCount(), 0);
    EXPECT_FALSE(table->DealCardIng());
    EXPECT_TRUE(visible(CGameScene::kTagBid0));
    // Time for the dropped deal to have finished, had it still been running. It also takes the
    // restored clock from 9 to 5.
    advance(4);
    // No deal comes back to end: the bidding stands as restored.
    EXPECT_EQ(ownCount(), 17);
    EXPECT_TRUE(visible(CGameScene::kTagBid0));
    EXPECT_EQ(table->GetClock()->getTime(), 5);
}

// An applier that notes the mode's records each start, restore and end of a hand came with.
class NotingState : public CTableState {
public:
    using CTableState::CTableState;
    using CTableState::OnHandEnd;
    // The pointer is noted before the base runs, so the list keeps the order of the calls even if
    // the base were to enter again.
    Outcome OnStart(const Hand& hand, int luckCard) override {
        seen.push_back(hand.records);
        return CTableState::OnStart(hand, luckCard);
    }
    Outcome OnRestore(const Hand& hand, const Progress& progress) override {
        seen.push_back(hand.records);
        return CTableState::OnRestore(hand, progress);
    }
    // Overriding one overload hides the base's others of the same name, which is why the using
    // declaration above names OnHandEnd.
    Outcome OnHandEnd(const HandEnd& end) override {
        seen.push_back(end.records);
        return CTableState::OnHandEnd(end);
    }
    // Borrowed pointers, compared by address; null marks a call that came without records.
    std::vector<const ModeRecords*> seen;
};

class NotingTable : public scenekit::TestTable {
public:
    NotingTable(enGAME_TYPE type, CGameNotify* notify) : TestTable(type, notify) {}
    // Takes effect only when the scene creates its state after construction: a base constructor
    // would not reach this override, and the initializer of noting would reset the pointer
    // afterwards.
    CTableState* CreateTableState(CGameData& data) override {
        noting = new NotingState(data);
        return noting;
    }
    using CGameScene::EnterWith;
    // A second pointer to the state handed to the scene, kept for reading its list.
    NotingState* noting = nullptr;
};

class SceneEntries : public SceneRules {
protected:
    // Bypasses the inherited fixture's SetUp so that the one table built is a NotingTable, which
    // makes the downcast below valid.
    void SetUp() override {
        UiFixture::SetUp();
        build<NotingTable>(GAME_TYPE_CB);
        noting = static_cast<NotingTable*>(table);
    }
    NotingTable* noting = nullptr;
};

// Records passed to EnterWith belong to the first applier call made inside it and are used up by
// that call. A nested or later entry must see null, or one hand's records would be applied to
// another.
TEST_F(SceneEntries, AModesRecordsReachTheOneApplierCallOfTheEntryTheyCameWith) {
    const CTableState::ModeRecords records;
    const CTableState::ModeRecords* none = nullptr;
    noting->EnterWith(records, [&] { start(firstCards(17)); });
    noting->EnterWith(records, [&] { restore(0x100, 5, 0, 17); });
    // A local array has no defined content, so every slot is filled before the hands are passed
    // on.
    int cards[3][kMaxHandCards];
    for (auto& hand : cards)
        for (int& id : hand) id = -1;
    noting->EnterWith(records, [&] { table->NTF_GameWin(true, 0, 0, 100, 50, 0, 0, cards, false); });
    // Entered without records, or by the entry the first one ran into: none.
    start(firstCards(17));
    // Two starts under one set of records: the first takes them, the second finds none.
    noting->EnterWith(records, [&] {
        start(firstCards(17));
        start(firstCards(17));
    });
    const std::vector<const CTableState::ModeRecords*> want = {&records, &records, &records,
                                                               none,     &records, none};
    // Compares the whole list, so a missing, extra or reordered applier call fails as surely as a
    // wrong pointer.
    EXPECT_EQ(noting->noting->seen, want);
}

}  // namespace
