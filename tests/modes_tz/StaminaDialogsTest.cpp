// Tests of the Challenge's stamina dialogs on a table: the waiting dialog and the potion dialog.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/ParticleSystem.h"
#include "engine/text/LabelBMFont.h"
#include "game/modes/tz/dialogs/CDlgBuyHPEx.h"
#include "game/modes/tz/dialogs/CDlgHPHeal.h"
#include "game/table/CProcess.h"
#include "game/ui/CTabManager.h"
#include "tests/modes_tz/DialogHostFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using GameTZ::CDlgBuyHPEx;
using GameTZ::CDlgHPHeal;

// Drives the two stamina dialogs through taps and stepped frames on a fake table, then compares
// their labels, bar and stack and what the table was asked for. Each of the two fixtures has an
// `open` that creates a dialog, puts it on the table without an entrance and steps two frames
// before a test looks at it. The table outlives the dialogs within a test, so the looping tests
// that open dialogs on it close the layers and step on before the next case, and reset the
// counters they compare.
class HealDialog : public tzdialogs::DialogHostFixture {
protected:
    // The stamina is set after the dialog is on the table, and the two frames then let it take
    // effect. The tests count on the level's `HandHP` being 5, so 4 is one point short of a hand.
    CDlgHPHeal* open(int secondsPerPoint, int stamina) {
        const GameTZ::tagLEVEL_INFO l = level();
        GameTZ::tagROOM_INFO room{};
        room.HPSeconds = secondsPerPoint;
        room.LowHP = 10;
        CDlgHPHeal* dlg = CDlgHPHeal::create(&l, &room);
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        table->AddTopLayer(dlg, CTopLayer::kEntranceNone, nullptr, true);
        dlg->UpdateCurHP(stamina);
        steps(2);
        return dlg;
    }
    static bool flameShown(CDlgHPHeal* dlg) {
        eng::Node* flame = dlg->getChildByTag(CDlgHPHeal::kTagFlame);
        return flame && flame->isVisible();
    }
};

TEST_F(HealDialog, ShowsWhatAHandNeedsAndThePointsEachMinute) {
    // The rate is 60 divided by the seconds per point, in whole points: 30 gives 2, 1 gives 60,
    // and 120 gives 0 because the half point is dropped. Zero and negative seconds must read as 0,
    // where a bare division would fail on 0 and turn -4 into -15.
    struct Case {
        int seconds;
        const char* perMinute;
    } cases[] = {{120, "每分钟恢复0点体力"},
                 {30, "每分钟恢复2点体力"},
                 {0, "每分钟恢复0点体力"},
                 {-4, "每分钟恢复0点体力"},
                 {1, "每分钟恢复60点体力"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CDlgHPHeal* dlg = open(c.seconds, 4);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgHPHeal::kTagPerMinute)), c.perMinute);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgHPHeal::kTagNeeded)),
                  "您闯关下一局,需要体力5点,请耐心等待恢复体力");
        EXPECT_EQ(dlg->GetBar()->GetMaxValue(), 40);
        table->CloseAllLayer(true);
        steps(30);
    }
    // Missing level and room data must yield no dialog, so callers have to check the result of
    // `create`.
    EXPECT_EQ(CDlgHPHeal::create(nullptr, nullptr), nullptr);
}

TEST_F(HealDialog, TheFlameBurnsWhileTheStaminaIsShortOfAHand) {
    CDlgHPHeal* dlg = open(60, 4);
    ASSERT_NE(dlg, nullptr);
    // The limit is the 5 points of a hand: 4 burns, exactly 5 does not. The order goes down and up
    // again so that the flame has to come back after being hidden, not just go out once.
    struct Step {
        int stamina;
        bool flame;
    } steps_[] = {{4, true}, {5, false}, {0, true}, {40, false}, {2, true}};
    // Indexed by stamina, 0 to the bar's maximum of 40, hence 41 places. Places are filled just
    // for the steps with a flame: 0, 2 and 4.
    float x[41] = {};
    for (const Step& s : steps_) {
        SCOPED_TRACE(s.stamina);
        dlg->UpdateCurHP(s.stamina);
        EXPECT_EQ(dlg->GetBar()->GetProcessValue(), s.stamina);
        EXPECT_EQ(flameShown(dlg), s.flame);
        if (s.flame) x[s.stamina] = dlg->getChildByTag(CDlgHPHeal::kTagFlame)->getPositionX();
    }
    // At the bar's filled end: further right for more stamina.
    EXPECT_LT(x[0], x[2]);
    EXPECT_LT(x[2], x[4]);
}

TEST_F(HealDialog, ButtonsBuyOrLeave) {
    enum Press { kBuy, kLeave, kBack };
    struct Case {
        Press press;
        bool tableSells;
        int drugLists, leaves;
        bool closes;
    } cases[] = {
        {kBuy, true, 1, 0, true},
        // A hand is running: the table sells nothing and the dialog stays.
        {kBuy, false, 1, 0, false},
        {kLeave, true, 0, 1, true},
        {kBack, true, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        // The table is shared by the cases, so its counters start from zero here. The sound
        // counter is not reset; its difference is taken instead.
        table->drugLists = table->leaves = 0;
        table->drugAnswer = c.tableSells;
        CDlgHPHeal* dlg = open(60, 3);
        ASSERT_NE(dlg, nullptr);
        // A closed dialog goes at once (it has no exit animation): keep it for the checks.
        eng::RefPtr<CDlgHPHeal> keep;
        keep.reset(dlg);
        const int presses = sound.presses;
        if (c.press == kBuy) tapNode(dlg->MenuItem(CDlgHPHeal::kTagOK));
        if (c.press == kLeave) tapNode(dlg->MenuItem(CDlgHPHeal::kTagCancel));
        if (c.press == kBack) back();
        EXPECT_EQ(table->drugLists, c.drugLists);
        EXPECT_EQ(table->leaves, c.leaves);
        EXPECT_EQ(dlg->isClosing(), c.closes);
        EXPECT_EQ(table->getStack().empty(), c.closes);
        // Both buttons make one press sound; the back key leaves like the cancel button but
        // silently.
        EXPECT_EQ(sound.presses - presses, c.press == kBack ? 0 : 1);
        table->CloseAllLayer(true);
        steps(30);
    }
}

TEST_F(HealDialog, ShowOpensItOnTheTableWhereFindFindsIt) {
    const GameTZ::tagLEVEL_INFO l = level();
    GameTZ::tagROOM_INFO room{};
    EXPECT_EQ(CDlgHPHeal::Find(table), nullptr);
    CDlgHPHeal* dlg = CDlgHPHeal::Show(table, &l, &room, 3);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->getTag(), CDlgHPHeal::kTableTag);
    EXPECT_EQ(CDlgHPHeal::Find(table), dlg);
    EXPECT_EQ(dlg->GetBar()->GetProcessValue(), 3);
    // A refused `Show` must leave the table as it was: the stack still holds the one dialog opened
    // before.
    EXPECT_EQ(CDlgHPHeal::Show(table, nullptr, &room, 3), nullptr);
    EXPECT_EQ(table->getStack().size(), 1u);
}

TEST_F(HealDialog, GoldenWithTheFlame) {
    const GameTZ::tagLEVEL_INFO l = level();
    GameTZ::tagROOM_INFO room{};
    room.HPSeconds = 30;
    // `open` would not do here: it steps two frames, and the flame could emit particles before it
    // is seeded. A stamina of 3, below the 5 of a hand, makes the flame burn.
    CDlgHPHeal* dlg = CDlgHPHeal::create(&l, &room);
    ASSERT_NE(dlg, nullptr);
    table->AddTopLayer(dlg, CTopLayer::kEntranceNone, nullptr, true);
    dlg->UpdateCurHP(3);
    auto* flame = dynamic_cast<eng::ParticleSystem*>(dlg->getChildByTag(CDlgHPHeal::kTagFlame));
    ASSERT_NE(flame, nullptr);
    // Seeded before its first particle, so that the frame is the same on every run.
    flame->setSeed(18);
    steps(40);
    ddztest::expectGoldenFrame("modes_tz", "hp_heal");
}

class PotionDialog : public tzdialogs::DialogHostFixture {
protected:
    // Offers are pairs of stamina and price: 30 points for 12 diamonds, 60 points for 20. The
    // maximum stamina is 100.
    CDlgBuyHPEx* open(int stamina, int purchasesLeft) {
        CDlgBuyHPEx* dlg = CDlgBuyHPEx::create(CDlgBuyHP::kPayDiamond, stamina, 100, purchasesLeft, level());
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        table->AddTopLayer(dlg, CTopLayer::kEntranceNone, nullptr, true);
        tagDRUG_INFO offers[2] = {{30, 12}, {60, 20}};
        dlg->SetDrugInfo(offers, 2);
        steps(2);
        return dlg;
    }
    // The tab is tapped first because the buy button acts on the selected offer. A failed
    // assertion here leaves this helper alone, not the calling test, so the buy tap is skipped and
    // the caller's own checks still run.
    void buy(CDlgBuyHPEx* dlg, int i) {
        tapNode(dlg->GetTabManager()->GetTab(i));
        ASSERT_EQ(dlg->GetTabManager()->GetSelectTabIndex(), i);
        tapNode(dlg->MenuItem(CDlgBuyHP::kTagBuy));
    }
    // A missing label gives a text that no expected count equals, so the comparison fails readably
    // instead of dereferencing null.
    static std::string count(CDlgBuyHPEx* dlg) {
        auto* label = dynamic_cast<eng::LabelBMFont*>(dlg->getChildByTag(CDlgBuyHPEx::kTagDrugCount));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(PotionDialog, ChallengeChecksComeBeforeThePrice) {
    // The level's potion mark is 50; the second offer costs 20 diamonds.
    struct Case {
        int purchasesLeft, stamina, diamonds;
        int answer;
    } cases[] = {
        {0, 10, 0, CDlgBuyHPEx::kNoPurchasesLeft},    // before the price: no money either
        {0, 60, 100, CDlgBuyHPEx::kNoPurchasesLeft},  // before the stamina check too
        {-1, 10, 100, CDlgBuyHPEx::kNoPurchasesLeft},
        {1, 50, 100, CDlgBuyHPEx::kHPNotLow},  // the mark itself is not below it
        {2, 80, 0, CDlgBuyHPEx::kHPNotLow},
        {1, 49, 100, 1},
        {1, 49, 19, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purchasesLeft << " " << c.stamina << " " << c.diamonds);
        setWealth(c.diamonds, 0);
        CDlgBuyHPEx* dlg =
            CDlgBuyHPEx::create(CDlgBuyHP::kPayDiamond, c.stamina, 100, c.purchasesLeft, level());
        ASSERT_NE(dlg, nullptr);
        // The check is called directly, without a table, and its answer tells which rule refused
        // first. With 2 purchases left, stamina 80 and no diamonds, the stamina rule answers
        // before the price. At stamina 49, 100 diamonds give 1 and 19, one short of the price,
        // give 0.
        EXPECT_EQ(dlg->ValidBuyDrugEx(tagDRUG_INFO{60, 20}), c.answer);
    }
}

TEST_F(PotionDialog, EachRefusalTellsWhyAndSendsNothing) {
    struct Case {
        int purchasesLeft, stamina, diamonds;
        // An empty text differs from null: it means that the purchase went out and no message was
        // shown.
        const char* told;  // null: the shared dialog's money-low question
        size_t bought;
    } cases[] = {
        {0, 10, 0, "本次挑战恢复体力次数已用完!", 0},
        {1, 50, 100, "亲,只有体力小于50点才能恢复体力哦,继续挑战吧", 0},
        {1, 20, 5, nullptr, 0},
        {1, 20, 100, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        table->bought.clear();
        setWealth(c.diamonds, 0);
        // `open` takes the stamina first, the reverse of the order in the case table.
        CDlgBuyHPEx* dlg = open(c.stamina, c.purchasesLeft);
        ASSERT_NE(dlg, nullptr);
        buy(dlg, 1);
        EXPECT_EQ(table->bought.size(), c.bought);
        if (c.told) {
            EXPECT_EQ(infoText(dlg), c.told);
        } else {
            // The money question is a layer on the dialog's own stack, not on the table's, so the
            // size is asserted before its text is searched.
            ASSERT_EQ(dlg->getStack().size(), 1u);
            EXPECT_NE(infoText(dlg).find("钻石不足"), std::string::npos);
        }
        if (c.bought) {
            EXPECT_EQ(table->bought[0].Price, 20);
        }
        table->CloseAllLayer(true);
        steps(30);
    }
}

TEST_F(PotionDialog, APurchaseCostsOneOfThePurchasesLeft) {
    setWealth(100, 0);
    CDlgBuyHPEx* dlg = open(20, 2);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(count(dlg), "2");
    EXPECT_EQ(dlg->GetLevel().HandHP, 5);

    // A reply with no purchase of this dialog behind it changes nothing.
    dlg->OnBuyDrugOK(70);
    EXPECT_EQ(dlg->GetDrugCount(), 2);
    EXPECT_EQ(dlg->GetHP(), 20);

    buy(dlg, 0);
    ASSERT_EQ(table->bought.size(), 1u);
    // The argument is the new stamina total, not the points gained: 20 plus the offer's 30 would
    // be 50, yet the dialog must show 45. The returned offer is the one the purchase was made
    // with, so its price is 12 and 100 diamonds become 88.
    const tagDRUG_INFO answered = dlg->OnBuyDrugOK(45);
    EXPECT_EQ(answered.Price, 12);
    EXPECT_EQ(dlg->GetDrugCount(), 1);
    EXPECT_EQ(count(dlg), "1");
    EXPECT_EQ(dlg->GetHP(), 45);
    EXPECT_EQ(Global::instance()->GetWealth().Diamond, 88);

    // Stamina 45 is still below the mark of 50, so a second purchase is allowed. The reply of 48
    // stays below it too, which leaves the used-up count as the reason for the next refusal.
    buy(dlg, 0);
    dlg->OnBuyDrugOK(48);
    EXPECT_EQ(count(dlg), "0");
    // None left: the next press is told so before any price check.
    buy(dlg, 0);
    EXPECT_EQ(table->bought.size(), 2u);
    EXPECT_EQ(infoText(dlg), "本次挑战恢复体力次数已用完!");

    // The table's count from the server wins.
    dlg->SetDrugCount(3);
    EXPECT_EQ(count(dlg), "3");
}

TEST_F(PotionDialog, OffersAreCentredWhateverTheirNumber) {
    for (int n : {1, 2, 3, 4}) {
        SCOPED_TRACE(n);
        CDlgBuyHPEx* dlg = CDlgBuyHPEx::create(CDlgBuyHP::kPayDiamond, 20, 100, 1, level());
        ASSERT_NE(dlg, nullptr);
        tagDRUG_INFO offers[4] = {{10, 1}, {20, 2}, {30, 3}, {40, 4}};
        dlg->SetDrugInfo(offers, n);
        const float q = dlg->GetViewPosition().x + dlg->GetViewSize().width / 2;
        // The spacing is in whole pixels: the width is cut to an integer and divided as one, so a
        // width of 500 with 3 offers gives 166. Offsets from the centre are then -166, 0 and 166,
        // with separators at -83 and 83. One offer stands on the centre and has no separator.
        const int a = static_cast<int>(dlg->GetViewSize().width) / n;
        for (int i = 0; i < n; ++i)
            EXPECT_FLOAT_EQ(dlg->GetTabManager()->GetTab(i)->getPositionX() - q, (i - (n - 1) / 2.0f) * a)
                << i;
        // Each separator halfway between its two offers.
        for (int i = 0; i + 1 < n; ++i)
            EXPECT_FLOAT_EQ(dlg->getChildByTag(CDlgBuyHP::kTagSeparator0 + i)->getPositionX() - q,
                            (i + 0.5f - (n - 1) / 2.0f) * a)
                << i;
    }
}

// The potion list as the player sees it: the Challenge's two offers, the second chosen.
TEST_F(PotionDialog, GoldenTwoOffers) {
    CDlgBuyHPEx* dlg = open(20, 2);
    ASSERT_NE(dlg, nullptr);
    // The second offer is tapped before the 40 frames, so the captured frame shows it as the
    // chosen one.
    tapNode(dlg->GetTabManager()->GetTab(1));
    steps(40);
    ddztest::expectGoldenFrame("modes_tz", "potion_list");
}

}  // namespace
