// Tests of the Challenge's shared rules: stars, treasure boxes, the clear reward's counters, the give-up
// cost, stamina recovery, the potion purchase check and the skill cards' selection.
#include <gtest/gtest.h>

#include "game/modes/tz/core/ChallengeRules.h"
#include "game/ui/CTab.h"

namespace {

using namespace GameTZ;

TEST(ChallengeRules, Stars) {
    tagLEVEL_INFO level{};
    level.StarRankScore = 100;
    level.StarHP = 60;
    level.StarComboWins = 3;
    // Value-initialised, so fields the cases don't set stay zero; one player record is reused,
    // with all three compared fields overwritten per case.
    tagPLAYER_INFO p{};
    struct Case {
        int rank, hp, best;
        // Expected result for kinds 0, 1 and 2: rank score, HP and best streak, each compared with
        // its own mark. Case 500/10/9 passes the first and third, so its count is 2.
        int kinds[3];
        int count;
    } cases[] = {
        {100, 60, 3, {1, 1, 1}, 3},  // every mark met exactly: not below counts
        {99, 59, 2, {0, 0, 0}, 0},
        {0, 0, 3, {0, 0, 1}, 1},  // only the streak
        {500, 10, 9, {1, 0, 1}, 2},
    };
    for (const Case& c : cases) {
        p.RankScore = c.rank;
        p.HP = c.hp;
        p.MaxComboWins = c.best;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(CalcStarFlag(&p, &level, k), c.kinds[k]) << c.rank << " kind " << k;
        // Kind -1 asks for the number of stars instead of a single one; any other kind outside 0
        // to 2 has to give 0, as the next two checks pin down.
        EXPECT_EQ(CalcStarFlag(&p, &level, -1), c.count) << c.rank;
        EXPECT_EQ(CalcStarFlag(&p, &level, 3), 0);
        EXPECT_EQ(CalcStarFlag(&p, &level, -2), 0);
    }
    EXPECT_EQ(CalcStarFlag(nullptr, &level, -1), 0);
}

TEST(ChallengeRules, BoxSteps) {
    struct Case {
        int wins, perBox, index;
        float scale;
        const char* lit;
    } cases[] = {
        {0, 5, 0, 0.5f, "g_tz_game_comb_win_box0e.png"},   {4, 5, 0, 0.5f, "g_tz_game_comb_win_box0e.png"},
        {5, 5, 1, 0.6f, "g_tz_game_comb_win_box0e.png"},   {9, 5, 1, 0.6f, "g_tz_game_comb_win_box0e.png"},
        {10, 5, 2, 0.5f, "g_tz_game_comb_win_box1e.png"},  {40, 5, 7, 0.6f, "g_tz_game_comb_win_box3e.png"},
        {400, 5, 7, 0.6f, "g_tz_game_comb_win_box3e.png"}, {12, 0, 0, 0.5f, "g_tz_game_comb_win_box0e.png"},
        {-3, 5, 0, 0.5f, "g_tz_game_comb_win_box0e.png"},
    };
    for (const Case& c : cases) {
        // The index is wins divided by wins per box, rounded down and held within 0 to 7: 9/5
        // gives 1, while 40/5 would be 8 and stays at 7. Negative wins or a step of 0 give 0, so
        // the division must be guarded.
        EXPECT_EQ(GetBoxIndex(c.wins, c.perBox), c.index) << c.wins << "/" << c.perBox;
        // Two indexes share one picture: the even one is drawn at 0.5, the odd one at 0.6, and the
        // picture number is half the index. Index 7 is therefore box3 at 0.6.
        EXPECT_FLOAT_EQ(GetBoxScale(c.wins, c.perBox), c.scale) << c.wins << "/" << c.perBox;
        EXPECT_EQ(GetBoxSprName(c.wins, c.perBox, true), c.lit) << c.wins << "/" << c.perBox;
    }
    // The last argument only picks the ending, e when lit and d when not; 10 wins is still index
    // 2, hence box1.
    EXPECT_EQ(GetBoxSprName(10, 5, false), "g_tz_game_comb_win_box1d.png");
}

TEST(ChallengeRules, NextBoxAndTip) {
    EXPECT_EQ(GetNextBoxWins(7, 5, false), 10);
    // An exact multiple stays the target until its box is opened, yet 0 wins must point to 5, not
    // 0.
    EXPECT_EQ(GetNextBoxWins(10, 5, false), 10);
    EXPECT_EQ(GetNextBoxWins(10, 5, true), 15);  // the box of 10 wins was opened
    EXPECT_EQ(GetNextBoxWins(0, 5, false), 5);
    EXPECT_EQ(GetNextBoxWins(3, 0, false), 0);
    // 2147483000 is itself a multiple of 1000, so the opened box asks for 2147484000, which an int
    // cannot hold; the result stops at the int maximum.
    EXPECT_EQ(GetNextBoxWins(2147483000, 1000, true), 2147483647);
    EXPECT_EQ(GetBoxTipLength(15, 20), 35);
    EXPECT_EQ(GetBoxTipWidth(15, 20), 1004);
    EXPECT_EQ(GetBoxTipLength(20, 20), 40);
    // The earlier lengths are plain sums, 15 + 20 = 35, but here 5 + 50 = 55 comes out as 50.
    EXPECT_EQ(GetBoxTipLength(5, 50), 50);
}

TEST(ChallengeRules, ClearRewardCounters) {
    // Final 120 over mark 100: 120 per second, green from 100 on.
    tagValue v;
    v.Final = 120;
    v.Mark = 100;
    EXPECT_FALSE(v.Update(0.5f));
    EXPECT_FLOAT_EQ(v.Shown, 60.0f);
    EXPECT_FALSE(v.IsGreen());
    EXPECT_FALSE(v.Update(0.35f));
    EXPECT_FLOAT_EQ(v.Shown, 102.0f);
    EXPECT_TRUE(v.IsGreen());
    // This step would reach 162 and is cut to 120. It still returns false: Update reports true on
    // the call after the final value was reached, so the last number gets its own update.
    EXPECT_FALSE(v.Update(0.5f));
    EXPECT_FLOAT_EQ(v.Shown, 120.0f);  // never past the final value
    EXPECT_TRUE(v.Update(0.1f));
    // Final 80 under mark 100: 0.8 marks a second, white at the end.
    tagValue w;
    w.Final = 80;
    w.Mark = 100;
    EXPECT_FALSE(w.Update(0.5f));
    EXPECT_FLOAT_EQ(w.Shown, 40.0f);
    EXPECT_FALSE(w.Update(0.5f));
    EXPECT_FLOAT_EQ(w.Shown, 80.0f);
    EXPECT_TRUE(w.Update(0.1f));
    EXPECT_FALSE(w.IsGreen());
    // A final 0 is done at once; green only against a mark of 0 or less.
    tagValue z;
    z.Mark = 10;
    EXPECT_TRUE(z.Update(0.1f));
    EXPECT_FALSE(z.IsGreen());
    tagValue zz;
    EXPECT_TRUE(zz.Update(0.1f));
    EXPECT_TRUE(zz.IsGreen());
    // A final below the start shows at once.
    tagValue neg;
    neg.Final = -5;
    neg.Mark = 10;
    // The jump to -5 also counts as a step, so completion is reported one call later.
    EXPECT_FALSE(neg.Update(0.1f));
    EXPECT_TRUE(neg.Update(0.1f));
    EXPECT_FLOAT_EQ(neg.Shown, -5.0f);
}

TEST(ChallengeRules, GiveUpCost) {
    struct Case {
        int base, bid, bombs;
        bool banker;
        // Cost is base times bid, doubled per bomb, again for the banker and again for skill 2;
        // skill 3 makes it 0. For 3, 2 and 2 bombs: 6 * 4 = 24, banker 48, with skill 2 96.
        int skill, cost;
    } cases[] = {
        {3, 2, 2, true, 0, 48},          {3, 2, 2, true, 2, 96},  {3, 2, 2, true, 3, 0},
        {3, 2, 2, false, 0, 24},         {1, 1, 0, false, -1, 1}, {1, 3, 1, false, 1, 6},
        {5, 3, 60, true, 2, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GiveUpCost(c.base, c.bid, c.bombs, c.banker, c.skill), c.cost)
            << c.base << " " << c.bid << " " << c.bombs << " " << c.banker << " " << c.skill;
}

TEST(ChallengeRules, PointsPerMinute) {
    // Whole division of 60 by the argument: 60/120 rounds down to 0, 60/6 is 10. Zero and negative
    // arguments give 0 without dividing.
    EXPECT_EQ(PointsPerMinute(120), 0);
    EXPECT_EQ(PointsPerMinute(30), 2);
    EXPECT_EQ(PointsPerMinute(6), 10);
    EXPECT_EQ(PointsPerMinute(0), 0);
    EXPECT_EQ(PointsPerMinute(-4), 0);
}

TEST(ChallengeRules, PotionPurchaseCheckOrder) {
    // Both lambdas count into this one variable by reference, which shows whether the price
    // callback ran at all.
    int priceChecks = 0;
    const auto allows = [&priceChecks] {
        ++priceChecks;
        return true;
    };
    const auto refuses = [&priceChecks] {
        ++priceChecks;
        return false;
    };
    // No purchases left answers before any price check, whatever the stamina.
    EXPECT_EQ(ValidBuyDrug(0, 10, 50, allows), -1);
    EXPECT_EQ(ValidBuyDrug(0, 90, 50, allows), -1);
    EXPECT_EQ(priceChecks, 0);
    // The stamina equal to the mark is not below it.
    EXPECT_EQ(ValidBuyDrug(2, 50, 50, allows), -2);
    EXPECT_EQ(priceChecks, 0);
    EXPECT_EQ(ValidBuyDrug(2, 49, 50, allows), 1);
    EXPECT_EQ(ValidBuyDrug(2, 49, 50, refuses), 0);
    // One call each for the last two checks, the only ones that got past the purchase and stamina
    // tests.
    EXPECT_EQ(priceChecks, 2);
}

TEST(ChallengeRules, SkillCardSelection) {
    // -1 marks an empty slot, so the length passed stays 2 whatever the number of cards selected.
    const int none[] = {-1, -1};
    const int one[] = {7, -1};
    const int two[] = {7, 8};
    for (int skill = 1; skill <= 5; ++skill) {
        // Skills 1 and 5 take exactly one card, refusing none and two; skills 2 to 4 accept any of
        // the three selections.
        const bool needsOne = skill == 1 || skill == 5;
        EXPECT_EQ(ValidateSkillCards(skill, none, 2), !needsOne) << skill;
        EXPECT_TRUE(ValidateSkillCards(skill, one, 2)) << skill;
        EXPECT_EQ(ValidateSkillCards(skill, two, 2), !needsOne) << skill;
    }
    // A null array of length 0 counts as no card selected: refused for skill 1, accepted for skill
    // 4.
    EXPECT_FALSE(ValidateSkillCards(1, nullptr, 0));
    EXPECT_TRUE(ValidateSkillCards(4, nullptr, 0));
}

TEST(ChallengeRules, OffersAsThePotionDialogShowsThem) {
    // Three different numbers expose swapped fields: the second must land in Stamina and the third
    // in Price.
    const tagDRUG_INFO info = ToDrugInfo({9, 30, 18});
    EXPECT_EQ(info.Stamina, 30);
    EXPECT_EQ(info.Price, 18);
}

}  // namespace
