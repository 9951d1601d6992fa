// Tests of the own hand's choices: touch-range completion, the four-of-a-kind guard, hints, no-bigger.
#include <gtest/gtest.h>

#include <vector>

#include "game/rules/CSKTable.h"
#include "game/table/CHandChooser.h"

namespace {

// Card id of a face index (1 = two, 2 = three ... 13 = ace) in a suit.
int card(int face, int suit) {
    // Inverse of the id % 13 used below: a king of suit 1 is card(12, 1) = 13 + 11 = 24, and 24 %
    // 13 = 11 gives back the face index less one.
    return suit * 13 + face - 1;
}

// Lets the rules engine describe the cards, so tests never fill in a play by hand. A default
// tagUNITE_TYPE, by contrast, stands for leading, with nothing to beat.
tagUNITE_TYPE playOf(std::vector<int> ids) {
    CSKTable rules;
    tagUNITE_TYPE play{};
    rules.IsValidCards(ids.data(), static_cast<int>(ids.size()), &play);
    return play;
}

// The two vectors run in parallel: selected[i] belongs to ids[i], so both must keep the same
// length.
struct Hand {
    std::vector<int> ids;
    std::vector<char> selected;
    // Members are initialised in declaration order, so ids must stay declared before selected: its
    // size is read after v has been moved from.
    explicit Hand(std::vector<int> v) : ids(std::move(v)), selected(ids.size(), 0) {}
    int index(int id) const {
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        return -1;
    }
    // Ends a range and keeps the chooser's selection; answers the toggled count.
    int range(CHandChooser& c, int start, int end, const tagUNITE_TYPE& current) {
        // The fixed buffers limit a Hand to 20 cards. The chooser reads one and fills the other,
        // and copying the result back lets successive ranges build on each other.
        bool before[20] = {}, after[20] = {};
        for (std::size_t i = 0; i < ids.size(); ++i) before[i] = selected[i];
        int n = c.OnRangeEnded(ids.data(), before, static_cast<int>(ids.size()), start, end, current, after);
        for (std::size_t i = 0; i < ids.size(); ++i) selected[i] = after[i];
        return n;
    }
    // Cards come out in hand order, not in the order they were picked, so expected lists must
    // follow the hand.
    std::vector<int> chosen() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (selected[i]) out.push_back(ids[i]);
        return out;
    }
};

TEST(HandChooser, LeadingDragOverARunSelectsIt) {
    CHandChooser c;
    Hand h({card(2, 0), card(3, 1), card(4, 2), card(5, 3), card(6, 0), card(13, 1)});
    // An empty play means the own hand leads. Indices 0 to 4 hold three to seven; the ace at index
    // 5 lies outside the drag.
    EXPECT_EQ(h.range(c, 0, 4, tagUNITE_TYPE{}), 5);
    EXPECT_EQ(h.chosen(), (std::vector<int>{card(2, 0), card(3, 1), card(4, 2), card(5, 3), card(6, 0)}));
    // The same drag again unselects it.
    EXPECT_EQ(h.range(c, 4, 0, tagUNITE_TYPE{}), 5);
    EXPECT_TRUE(h.chosen().empty());
}

TEST(HandChooser, FollowingAPairATapCompletesThePair) {
    CHandChooser c;
    Hand h({card(9, 0), card(9, 1), card(5, 2), card(11, 3)});
    tagUNITE_TYPE pairOfFours = playOf({card(3, 0), card(3, 1)});
    ASSERT_EQ(pairOfFours.type, static_cast<int>(Couple));
    // Equal start and end make a tap. The count is 1 although two cards end up selected, so it
    // does not measure the completed selection.
    EXPECT_EQ(h.range(c, 0, 0, pairOfFours), 1);
    EXPECT_EQ(h.chosen(), (std::vector<int>{card(9, 0), card(9, 1)}));
}

TEST(HandChooser, AnotherCardSelectedTheEngineReplacesUnlessFaceHeldFour) {
    tagUNITE_TYPE pairOfFours = playOf({card(3, 0), card(3, 1)});
    {
        CHandChooser c;
        Hand h({card(12, 0), card(12, 1), card(12, 2), card(6, 3)});
        h.selected[3] = 1;
        EXPECT_EQ(h.range(c, 0, 0, pairOfFours), 1);
        std::vector<int> got = h.chosen();
        ASSERT_EQ(got.size(), 2u);  // the seven is dropped for a pair of kings
        // Only faces are compared, since any two of the three kings make a valid answer.
        EXPECT_EQ(got[0] % 13, card(12, 0) % 13);
        EXPECT_EQ(got[1] % 13, card(12, 0) % 13);
    }
    {
        CHandChooser c;
        Hand h({card(12, 0), card(12, 1), card(12, 2), card(12, 3), card(6, 3)});
        h.selected[4] = 1;
        EXPECT_EQ(h.range(c, 0, 0, pairOfFours), 1);
        // With all four kings held the tap adds just the touched one, and the seven stays
        // selected.
        EXPECT_EQ(h.chosen(), (std::vector<int>{card(12, 0), card(6, 3)}));  // plain toggle
    }
}

TEST(HandChooser, TapOffTheCardsUnselectsAllAndForgetsHints) {
    CHandChooser c;
    Hand h({card(9, 0), card(10, 1), card(11, 2)});
    h.selected = {1, 0, 1};
    tagUNITE_TYPE single = playOf({card(2, 0)});
    int out[20];
    // Hints must exist first, or the final check for -1 would prove nothing about clearing them.
    ASSERT_GT(c.OnTipCards(&single, h.ids.data(), 3, out, 20), 0);
    ASSERT_GE(c.GetHints()[0], 0);
    EXPECT_EQ(h.range(c, -1, -1, single), 0);
    EXPECT_TRUE(h.chosen().empty());
    EXPECT_EQ(c.GetHints()[0], -1);
}

TEST(HandChooser, HintsCycleAndWrap) {
    CHandChooser c;
    std::vector<int> hand = {card(9, 0), card(11, 1), card(11, 2)};
    tagUNITE_TYPE single = playOf({card(2, 0)});
    std::vector<int> firsts;
    // Identical calls give different answers because the chooser remembers its place between them.
    // Faces are recorded as 8 for the ten and 10 for the queens, and which comes first is left
    // open.
    for (int i = 0; i < 4; ++i) {
        int out[20];
        int k = c.OnTipCards(&single, hand.data(), 3, out, 20);
        ASSERT_EQ(k, 1) << i;
        firsts.push_back(out[0] % 13);
    }
    // Two faces beat a three: the hints alternate between them and wrap.
    EXPECT_NE(firsts[0], firsts[1]);
    EXPECT_EQ(firsts[0], firsts[2]);
    EXPECT_EQ(firsts[1], firsts[3]);
    // Twos rank above queens despite having the lowest ids, so the hand's only pair yields no
    // hint.
    tagUNITE_TYPE highPair = playOf({card(1, 0), card(1, 1)});  // a pair of twos
    int out[20];
    EXPECT_EQ(c.OnTipCards(&highPair, hand.data(), 3, out, 20), 0);
}

TEST(HandChooser, HaveNoBigger) {
    CHandChooser c;
    std::vector<int> hand = {card(9, 0), card(11, 1)};
    EXPECT_FALSE(c.HaveNoBigger(tagUNITE_TYPE{}, hand.data(), 2));  // leading
    // Face index 8 is a nine, which both the ten and the queen beat.
    EXPECT_FALSE(c.HaveNoBigger(playOf({card(8, 0)}), hand.data(), 2));
    EXPECT_TRUE(c.HaveNoBigger(playOf({card(1, 0)}), hand.data(), 2));
    // No cards at all answers false, even against a two that nothing here could beat.
    EXPECT_FALSE(c.HaveNoBigger(playOf({card(1, 0)}), hand.data(), 0));  // empty hand
    int out[20];
    EXPECT_EQ(c.OnAutoThrowCards(nullptr, hand.data(), 2, out, 20), 0);
    tagUNITE_TYPE eight = playOf({card(8, 0)});
    EXPECT_GE(c.OnAutoThrowCards(&eight, hand.data(), 2, out, 20), 0);
}

}  // namespace
