// Tests of the clear-reward dialog and the star tip on a table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/dialogs/CDlgClearReward.h"
#include "game/modes/tz/dialogs/CDlgHPHeal.h"
#include "game/modes/tz/dialogs/CSprStarTip.h"
#include "tests/modes_tz/DialogHostFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using GameTZ::CDlgClearReward;

// Checks how a cleared level's result is shown and its reward claimed, and how the star tip marks
// the same three conditions: rank score, stamina and win streak. The tests open the dialog on the
// fixture's table, move time on by hand and read the labels, colours and star nodes by tag.
// Counting comes first, with a star for each mark reached; a claim then goes out to the table, and
// the answer is played by calling RES_GetClearReward directly. The sample reward here is built
// afresh with the same content on each call, so the claim test can compare what was sent with a
// second copy.
GameTZ::tagCLEAR_REWARD reward() {
    GameTZ::tagCLEAR_REWARD r;
    // Clears the whole record, because the claim test compares it byte by byte with memcmp.
    std::memset(&r, 0, sizeof r);
    r.Reserved1[0] = 7;  // sent back as it came
    r.First = {5, 300, 0, 40, 0};
    r.Second = {0, 0, 2, 60, 9};
    return r;
}

class ClearReward : public tzdialogs::DialogHostFixture {
protected:
    // The reward is local to this call and callers may pass temporaries for the player and level,
    // so the dialog must not use these pointers after Show returns.
    CDlgClearReward* open(const GameTZ::tagPLAYER_INFO& p, const GameTZ::tagLEVEL_INFO& l) {
        const GameTZ::tagCLEAR_REWARD r = reward();
        CDlgClearReward* dlg = CDlgClearReward::Show(table, &p, &l, &r);
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    // Each row takes two tags in a row: the label at kTagRow0 + 2 * i and its star one above. Row
    // 0 is the rank score, row 1 the stamina, row 2 the streak.
    static std::string row(CDlgClearReward* dlg, int i) {
        return text(dlg->getChildByTag(CDlgClearReward::kTagRow0 + 2 * i));
    }
    // Only pure green (0, 255, 0) counts; a missing label is reported as not green.
    static bool green(CDlgClearReward* dlg, int i) {
        eng::Node* label = dlg->getChildByTag(CDlgClearReward::kTagRow0 + 2 * i);
        return label && label->getColor().r == 0 && label->getColor().g == 255 && label->getColor().b == 0;
    }
    // A row's star is created when the mark is met, so its presence alone is the answer.
    static bool rowStar(CDlgClearReward* dlg, int i) {
        return dlg->getChildByTag(CDlgClearReward::kTagRow0 + 2 * i + 1) != nullptr;
    }
};

// A counter climbs at its final value per second, so each positive value arrives after 1 s
// whatever its size: 120 shows 60 after half a second and 80 shows 40. The largest int checks that
// the count does not overflow on the way: its half, 1073741823.5, is shown as 1073741824.
TEST_F(ClearReward, CountersClimbToTheFinalValueAndTurnGreenAtTheMark) {
    struct Case {
        int final, mark;
        const char* half;  // after 0.5 s
        bool halfGreen;
        const char* whole;  // after 1 s
        bool wholeGreen;
    } cases[] = {
        {120, 100, "60 / 100", false, "120 / 100", true},  // the final value per second: 1 s
        {80, 100, "40 / 100", false, "80 / 100", false},   // 0.8 marks per second, white at 80
        {0, 100, "0 / 100", false, "0 / 100", false},      // nothing to count
        {0, 0, "0 / 0", true, "0 / 0", true},              // the mark itself is met
        {-5, 0, "-5 / 0", false, "-5 / 0", false},         // below zero: shown at once
        {INT_MAX, 0, "1073741824 / 0", true, "2147483647 / 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        GameTZ::tagPLAYER_INFO p = player();
        GameTZ::tagLEVEL_INFO l = level();
        p.RankScore = c.final;
        l.StarRankScore = c.mark;
        CDlgClearReward* dlg = open(p, l);
        ASSERT_NE(dlg, nullptr);
        // Before any time has passed each case reads 0, the negative one included; -5 appears with
        // the first step.
        EXPECT_EQ(row(dlg, 0), eng::boundedFormat("0 / %d", c.mark));
        steps(1, 0.5f);
        EXPECT_EQ(row(dlg, 0), c.half);
        EXPECT_EQ(green(dlg, 0), c.halfGreen);
        steps(1, 0.5f);
        EXPECT_EQ(row(dlg, 0), c.whole);
        EXPECT_EQ(green(dlg, 0), c.wholeGreen);
        EXPECT_EQ(rowStar(dlg, 0), c.wholeGreen);
        // 2.5 s in all, by when the whole dialog must have stopped counting, not just the row
        // under test.
        steps(3, 0.5f);
        EXPECT_FALSE(dlg->IsCounting());
        table->CloseAllLayer(true);
        // Gives the closed dialog time to go before the next case opens its own on the same table.
        steps(30);
    }
}

// The cleared level's reward as the player sees it once the counting has ended: two of the three stars
// won, and the two reward blocks under the claim button.
TEST_F(ClearReward, GoldenCountedWithTwoStars) {
    // The values and marks are all set here, so the picture does not hang on the fixture's
    // defaults: rank score 120 of 100 and stamina 30 of 20 are met, a streak of 1 of 3 is not.
    GameTZ::tagPLAYER_INFO p = player();
    GameTZ::tagLEVEL_INFO l = level();
    p.RankScore = 120;
    l.StarRankScore = 100;
    p.HP = 30;
    l.StarHP = 20;
    p.MaxComboWins = 1;
    l.StarComboWins = 3;
    // As the server gives it: two amounts a block, one row each.
    GameTZ::tagCLEAR_REWARD r{};
    r.First = {0, 2000, 0, 200, 0};
    r.Second = {10, 0, 2, 0, 0};
    CDlgClearReward* dlg = CDlgClearReward::Show(table, &p, &l, &r);
    ASSERT_NE(dlg, nullptr);
    steps(180);
    // A counter still moving would make the picture depend on the frame it was taken in, so the
    // test stops here instead of comparing.
    ASSERT_FALSE(dlg->IsCounting());
    ddztest::expectGoldenFrame("modes_tz", "clear_reward");
}

TEST_F(ClearReward, StarsWonFillThePlacesInTheOrderTheyAreWon) {
    // Marks: rank score 100, stamina 20, streak 3. The stamina row reaches its mark first (0.67 s), the rank
    // row second (0.83 s); the streak of 1 never does.
    GameTZ::tagPLAYER_INFO p = player();
    p.RankScore = 120;
    p.HP = 30;
    p.MaxComboWins = 1;
    CDlgClearReward* dlg = open(p, level());
    ASSERT_NE(dlg, nullptr);
    // At 0.7 s the stamina counter is at 30 * 0.7 = 21, past its mark of 20, while the rank score
    // is at 84 of 100. The first place is lit although the star belongs to row 1: places follow
    // the order of winning, not the order of rows.
    steps(1, 0.7f);
    EXPECT_EQ(dlg->GetReachedCount(), 1);
    EXPECT_TRUE(shows(dlg->getChildByTag(CDlgClearReward::kTagStarWon0), "g_clear_star_smalle.png"));
    EXPECT_EQ(dlg->getChildByTag(CDlgClearReward::kTagStarWon0 + 1), nullptr);
    EXPECT_TRUE(rowStar(dlg, 1));
    EXPECT_FALSE(rowStar(dlg, 0));
    // At 0.9 s the rank score has reached 108, so row 0 lights the second place, which uses the
    // big star.
    steps(1, 0.2f);
    EXPECT_TRUE(shows(dlg->getChildByTag(CDlgClearReward::kTagStarWon0 + 1), "g_clear_star_bige.png"));
    steps(10, 0.5f);
    EXPECT_FALSE(dlg->IsCounting());
    EXPECT_EQ(dlg->GetReachedCount(), 2);
    EXPECT_EQ(dlg->getChildByTag(CDlgClearReward::kTagStarWon0 + 2), nullptr);
    EXPECT_TRUE(rowStar(dlg, 0));
    EXPECT_FALSE(rowStar(dlg, 2));
    EXPECT_EQ(row(dlg, 2), "1 / 3");

    // All three: the right place lights too, mirrored, and every star has grown to full size.
    table->CloseAllLayer(true);
    steps(30);
    // Exactly the mark: a streak of 3 is enough for the third star.
    p.MaxComboWins = 3;
    dlg = open(p, level());
    ASSERT_NE(dlg, nullptr);
    advance(2.5f);
    auto* right = dynamic_cast<eng::Sprite*>(dlg->getChildByTag(CDlgClearReward::kTagStarWon0 + 2));
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(shows(right, "g_clear_star_smalle.png"));
    // The right place shares the small picture with the first one, so only the flip tells them
    // apart.
    EXPECT_TRUE(right->isFlipX());
    EXPECT_FLOAT_EQ(right->getScale(), 1);
    EXPECT_EQ(right->getPosition(), dlg->getChildByTag(CDlgClearReward::kTagStarRight)->getPosition());
}

TEST_F(ClearReward, ClaimSendsTheRewardBackAndCollectsOnce) {
    // A known figure to compare with after the reply, which must leave it unchanged.
    Global::instance()->UserInfo->Exp = 500;
    CDlgClearReward* dlg = open(player(), level());
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->MenuItem(CDlgClearReward::kTagClaim)->isEnabled());
    ASSERT_NE(dlg->getChildByTag(CDlgClearReward::kTagBlock0), nullptr);
    ASSERT_NE(dlg->getChildByTag(CDlgClearReward::kTagBlock1), nullptr);

    tapNode(dlg->MenuItem(CDlgClearReward::kTagClaim));
    ASSERT_EQ(table->claims.size(), 1u);
    const GameTZ::tagCLEAR_REWARD sent = reward();
    // The whole record has to come back unchanged, the reserved bytes included.
    EXPECT_EQ(std::memcmp(&table->claims[0], &sent, sizeof sent), 0);

    dlg->RES_GetClearReward();
    EXPECT_FALSE(dlg->MenuItem(CDlgClearReward::kTagClaim)->isEnabled());
    EXPECT_EQ(sound.effects, (std::vector<std::string>{"get_gold", "get_diamond_medal"}));
    // The table applied the server's totals, experience included: the dialog adds none of its own.
    EXPECT_EQ(Global::instance()->UserInfo->Exp, 500);
    // A repeated reply must not collect again: the sounds stay at two, and a tap on the disabled
    // button sends no second claim.
    dlg->RES_GetClearReward();
    EXPECT_EQ(sound.effects.size(), 2u);
    tapNode(dlg->MenuItem(CDlgClearReward::kTagClaim));
    EXPECT_EQ(table->claims.size(), 1u);

    // The close has two stages: after 0.5 s the reward block is gone but the dialog still stands,
    // and by 1.6 s it is closing and off the table's stack.
    advance(0.5f);
    EXPECT_EQ(dlg->getChildByTag(CDlgClearReward::kTagBlock0), nullptr);
    EXPECT_FALSE(dlg->isClosing());
    advance(1.1f);
    EXPECT_TRUE(dlg->isClosing());
    EXPECT_TRUE(table->getStack().empty());
}

TEST_F(ClearReward, ShowClosesWhatStandsOverTheTable) {
    const GameTZ::tagLEVEL_INFO l = level();
    GameTZ::tagROOM_INFO room{};
    // Another dialog is put up first, so the stack of one below proves that Show removed it rather
    // than adding to it.
    table->AddTopLayer(GameTZ::CDlgHPHeal::create(&l, &room), CTopLayer::kEntranceNone, nullptr, true);
    CDlgClearReward* dlg = open(player(), l);
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(table->getStack().size(), 1u);
    EXPECT_EQ(table->getStack()[0], dlg);
    EXPECT_EQ(dlg->getTag(), CDlgClearReward::kTableTag);
    EXPECT_EQ(CDlgClearReward::Find(table), dlg);
    // Without a player and a reward Show gives null, and it does so without closing the dialog
    // already open.
    EXPECT_EQ(CDlgClearReward::Show(table, nullptr, &l, nullptr), nullptr);
    EXPECT_EQ(table->getStack().size(), 1u);
}

TEST_F(ClearReward, TheSheetGoesWithTheDialogThatLoadedIt) {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The order matters: the first round ends with the sheet unloaded, so the second round's own
    // load is what makes it preloaded.
    for (bool preloaded : {false, true}) {
        SCOPED_TRACE(preloaded);
        if (preloaded) frames->addSpriteFramesWithFile("g_clear_reward.plist");
        open(player(), level());
        EXPECT_TRUE(frames->isSheetLoaded("g_clear_reward.plist"));
        table->CloseAllLayer(true);
        advance(1);
        // The pool may still hold the closed dialog, and the sheet is let go only with the dialog
        // itself.
        eng::AutoreleasePool::current().drain();
        // A sheet that was there before the dialog must outlive it, since others may be using it.
        EXPECT_EQ(frames->isSheetLoaded("g_clear_reward.plist"), preloaded);
    }
}

class StarTip : public tzdialogs::DialogHostFixture {};

// The label texts quote the marks of level(): rank score 100, stamina 20 and a streak of 3. The
// cases then sit at those marks or just below them, such as 99 and 100, to show that reaching a
// mark is enough.
TEST_F(StarTip, RowsLightForTheConditionsMet) {
    GameTZ::tagLEVEL_INFO l = level();
    GameTZ::CSprStarTip* tip = GameTZ::CSprStarTip::create(&l);
    ASSERT_NE(tip, nullptr);
    table->addChild(tip);
    EXPECT_EQ(text(tip->getChildByTag(GameTZ::CSprStarTip::kTagLabel0)), "通关时排位分不低于100分");
    EXPECT_EQ(text(tip->getChildByTag(GameTZ::CSprStarTip::kTagLabel0 + 1)), "通关时体力不低于20点");
    EXPECT_EQ(text(tip->getChildByTag(GameTZ::CSprStarTip::kTagLabel0 + 2)), "最高连胜超过3连胜");
    EXPECT_EQ(tip->getContentSize(), eng::Size(405, 130));

    struct Case {
        int rankScore, hp, best;
        bool met[3];
    } cases[] = {
        {99, 19, 3, {false, false, true}},  // only the streak, at its mark
        {100, 20, 2, {true, true, false}},
        {500, 0, 9, {true, false, true}},
        {0, 0, 0, {false, false, false}},
    };
    // One tip serves all cases, so an update must also put out what the last one lit: the streak
    // star is on in the first case and off in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rankScore);
        GameTZ::tagPLAYER_INFO p = player();
        p.RankScore = c.rankScore;
        p.HP = c.hp;
        p.MaxComboWins = c.best;
        tip->UpdatePlayerInfo(&p);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(shows(tip->getChildByTag(GameTZ::CSprStarTip::kTagStar0 + k),
                              c.met[k] ? "reward_stare.png" : "reward_stard.png"));
            const eng::Color3B colour = tip->getChildByTag(GameTZ::CSprStarTip::kTagLabel0 + k)->getColor();
            // Red and blue are enough to tell a met row in green from an unmet one in white.
            EXPECT_EQ(colour.r, c.met[k] ? 0 : 255);
            EXPECT_EQ(colour.b, c.met[k] ? 0 : 255);
        }
    }
    // No record: nothing is met.
    tip->UpdatePlayerInfo(nullptr);
    EXPECT_TRUE(shows(tip->getChildByTag(GameTZ::CSprStarTip::kTagStar0 + 2), "reward_stard.png"));
    // The texts are made from the level's marks, so without a level there is no tip.
    EXPECT_EQ(GameTZ::CSprStarTip::create(nullptr), nullptr);
}

}  // namespace
