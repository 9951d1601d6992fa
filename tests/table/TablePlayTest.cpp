// Tests of the play phase's state changes: the two correction fixtures and the doubling exponent.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/rules/KorCards.h"
#include "game/table/CTablePlay.h"

namespace {

// Thirteen ids to a suit, starting with the two: face 1 is a two and face 13 an ace. card(4, 2) is
// 2 * 13 + 3 = 29, a five. The ids 52 and 53 lie past the suits and make the rocket.
int card(int face, int suit) {
    return suit * 13 + face - 1;
}

tagTHROW_CARDS throwOf(std::vector<int> ids) {
    CSKTable rules;
    tagTHROW_CARDS t{};
    rules.IsValidCards(ids.data(), static_cast<int>(ids.size()), &t.Unite);
    // The zeroed slots after the play would read as card 0, a real two, so they are marked empty
    // with -1.
    for (int i = t.Unite.count; i < 64; ++i) t.Unite.cards[i] = -1;
    return t;
}

// The own hand sits at view 1 and holds eleven cards: four fives, four nines, the rocket's two and
// a queen.
class TablePlay : public ::testing::Test {
protected:
    void SetUp() override {
        data = CGameData::create(1, 0, nullptr, nullptr);
        // The test keeps its own reference until TearDown, where the release comes before the pool
        // is drained.
        data->retain();
        std::vector<int> hand;
        for (int s = 0; s < 4; ++s) hand.push_back(card(4, s));  // four fives
        for (int s = 0; s < 4; ++s) hand.push_back(card(8, s));  // four nines
        hand.push_back(52);
        hand.push_back(53);
        hand.push_back(card(11, 0));
        // Empties all twenty slots first, so the nine behind the eleven cards count as no card.
        KorInitChairCards(data->m_Hands[1], 20);
        std::copy(hand.begin(), hand.end(), data->m_Hands[1]);
    }
    void TearDown() override {
        data->release();
        eng::AutoreleasePool::current().drain();
    }
    bool holds(int id) const { return KorHaveCardID(id, data->m_Hands[1], 20) != 0; }
    int handCount() const { return KorGetCardsCount(data->m_Hands[1], 20); }

    CGameData* data = nullptr;
    CTablePlay play;
};

TEST_F(TablePlay, BombCorrectedToABombCountsOnce) {
    tagTHROW_CARDS fives = throwOf({card(4, 0), card(4, 1), card(4, 2), card(4, 3)});
    tagTHROW_CARDS nines = throwOf({card(8, 0), card(8, 1), card(8, 2), card(8, 3)});
    ASSERT_EQ(fives.Unite.type, static_cast<int>(Bomb));
    // The flag after the play marks it as shown early, before the server has spoken; then come the
    // view that plays and the view whose turn follows.
    EXPECT_TRUE(play.OnThrow(*data, fives, true, 1, 2).shown);
    EXPECT_EQ(data->m_DoublingExp, 1);
    EXPECT_FALSE(holds(card(4, 0)));
    // The server answers with other cards. The fives return, 7 + 4 = 11, then the nines leave, 11
    // - 4 = 7. The exponent drops to 0 with the first bomb and rises to 1 with the second.
    CTablePlay::Outcome o = play.OnThrow(*data, nines, false, 1, 2);
    EXPECT_TRUE(o.restored);
    EXPECT_TRUE(o.shown);
    EXPECT_EQ(data->m_DoublingExp, 1);
    EXPECT_TRUE(holds(card(4, 3)));
    EXPECT_FALSE(holds(card(8, 3)));
    EXPECT_EQ(handCount(), 7);
    EXPECT_EQ(data->m_CurrentPlay.value, nines.Unite.value);
    EXPECT_EQ(data->m_LastPlayer, 1);
    EXPECT_EQ(data->m_Turn, 2);
}

TEST_F(TablePlay, ConfirmedBombCountsOnceAndCorrectedToAPairNotAtAll) {
    tagTHROW_CARDS fives = throwOf({card(4, 0), card(4, 1), card(4, 2), card(4, 3)});
    play.OnThrow(*data, fives, true, 1, 2);
    // The same cards come back from the server, so the play is only confirmed: nothing leaves the
    // hand twice and the bomb is not counted again.
    CTablePlay::Outcome o = play.OnThrow(*data, fives, false, 1, 2);
    EXPECT_TRUE(o.confirmed);
    EXPECT_FALSE(o.restored);
    EXPECT_EQ(data->m_DoublingExp, 1);
    EXPECT_EQ(handCount(), 7);

    tagTHROW_CARDS nines = throwOf({card(8, 0), card(8, 1), card(8, 2), card(8, 3)});
    tagTHROW_CARDS pair = throwOf({card(8, 0), card(8, 1)});
    play.OnThrow(*data, nines, true, 1, 0);
    EXPECT_EQ(data->m_DoublingExp, 2);
    // The early bomb had raised the exponent from 1 to 2. A pair is no bomb, so its share is taken
    // back, and two of the four nines stay in the hand.
    play.OnThrow(*data, pair, false, 1, 0);
    EXPECT_EQ(data->m_DoublingExp, 1);
    EXPECT_TRUE(holds(card(8, 2)));
    EXPECT_FALSE(holds(card(8, 1)));
}

TEST_F(TablePlay, ServerMadeOwnPlayLeavesTheHandAndJoinsNothing) {
    // Another seat's play stands: its cards must never reach the own hand.
    tagTHROW_CARDS other = throwOf({card(13, 2), card(13, 3)});
    play.OnThrow(*data, other, false, 0, 1);
    EXPECT_EQ(handCount(), 11);
    tagTHROW_CARDS rocket = throwOf({52, 53});
    ASSERT_EQ(rocket.Unite.type, static_cast<int>(BOMB_2King));
    // No early play is waiting, so the server's version takes its cards straight from the hand, 11
    // - 2 = 9. The rocket raises the exponent just as a bomb does.
    CTablePlay::Outcome o = play.OnThrow(*data, rocket, false, 1, 2);
    EXPECT_TRUE(o.shown);
    EXPECT_FALSE(o.restored);
    EXPECT_EQ(handCount(), 9);
    EXPECT_FALSE(holds(52));
    EXPECT_FALSE(holds(card(13, 2)));
    EXPECT_EQ(data->m_DoublingExp, 1);
}

TEST_F(TablePlay, OtherSeatsBombsCountAndPassesClearTheTrick) {
    tagTHROW_CARDS kings = throwOf({card(12, 0), card(12, 1), card(12, 2), card(12, 3)});
    const int multiplier = data->m_Multiplier;
    play.OnThrow(*data, kings, false, 2, 0);
    EXPECT_EQ(data->m_DoublingExp, 1);
    EXPECT_EQ(data->m_Multiplier, multiplier);  // bombs raise the exponent, not the multiplier
    EXPECT_EQ(handCount(), 11);
    // A pass names the next view and whether a new round begins. Without a new round the standing
    // play and its player remain; with one both are cleared.
    play.OnPass(*data, 1, false);
    EXPECT_EQ(data->m_LastPlayer, 2);
    play.OnPass(*data, 2, true);
    EXPECT_EQ(data->m_LastPlayer, -1);
    EXPECT_EQ(data->m_CurrentPlay.type, 0);
    EXPECT_EQ(data->m_Turn, 2);
    // An early play is only ever the own seat's.
    EXPECT_FALSE(play.OnThrow(*data, kings, true, 0, 1).shown);
}

TEST_F(TablePlay, RefusedEarlyPlayGoesBackWithTheStandingPlayAndTheTurn) {
    tagTHROW_CARDS other = throwOf({card(13, 2), card(13, 3)});
    play.OnThrow(*data, other, false, 0, 1);
    // A copy, because the early play below overwrites m_CurrentPlay and the refusal must bring
    // back exactly these values.
    const tagUNITE_TYPE standing = data->m_CurrentPlay;
    tagTHROW_CARDS fives = throwOf({card(4, 0), card(4, 1), card(4, 2), card(4, 3)});
    play.OnThrow(*data, fives, true, 1, 2);
    EXPECT_EQ(handCount(), 7);
    EXPECT_EQ(data->m_DoublingExp, 1);

    // The refusal undoes everything the early play did: four cards return, the exponent falls from
    // 1 to 0, and the aces of view 0 stand again with the turn at view 1.
    EXPECT_TRUE(play.OnRefused(*data));
    EXPECT_FALSE(play.HasEarlyPlay());
    EXPECT_EQ(handCount(), 11);
    EXPECT_TRUE(holds(card(4, 3)));
    EXPECT_EQ(data->m_DoublingExp, 0);
    EXPECT_EQ(data->m_CurrentPlay.type, standing.type);
    EXPECT_EQ(data->m_CurrentPlay.value, standing.value);
    EXPECT_EQ(data->m_LastPlayer, 0);
    EXPECT_EQ(data->m_Turn, 1);
    // Nothing shown early: a second refusal (of a pass, say) has nothing to put back.
    EXPECT_FALSE(play.OnRefused(*data));
    EXPECT_EQ(handCount(), 11);
}

}  // namespace
