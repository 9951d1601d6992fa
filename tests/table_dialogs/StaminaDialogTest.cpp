// Tests of the stamina dialog stacked on a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LabelTTF.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/ui/CTabManager.h"
#include "game/ui/IGame.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/table_dialogs/TableFixture.h"

namespace {

// Opens the stamina dialog on the recording table, reads it back through child tags and drives it
// by touch. A purchase runs in two halves. The buy button ends in the table's GR_BuyDrug, which
// only records the offer, and the test then plays the reply by calling OnBuyDrugOK itself. Offers
// must be set through SetDrugInfo before buy() can tap a tab, and the wealth that prices are
// checked against is global, so a test that buys sets it first.
class StaminaDialog : public dialogstest::TableFixture {
protected:
    // The last argument is the stamina that Continue waits for: with 20 held and 30 needed the
    // button starts disabled, and a new total of 50 enables it. The two frames let the stacked
    // layer start running before a test touches it.
    CDlgBuyHP* open(int payType, int hp, int maxHp, int needed) {
        CDlgBuyHP* dlg = CDlgBuyHP::create(payType, hp, maxHp, needed);
        EXPECT_NE(dlg, nullptr);
        table->AddTopLayer(dlg, CTopLayer::kEntranceNone, nullptr, true);
        steps(2);
        return dlg;
    }
    static std::string stamina(CDlgBuyHP* dlg) {
        auto* l = dynamic_cast<eng::LabelTTF*>(dlg->getChildByTag(CDlgBuyHP::kTagStamina));
        return l ? l->getString() : "<none>";
    }
    // A missing item counts as disabled, so a false result does not prove that the button exists.
    static bool enabled(CDlgBuyHP* dlg, int tag) {
        eng::MenuItem* item = dlg->MenuItem(tag);
        return item && item->isEnabled();
    }
    // Picks offer i by touch, then the buy button.
    void buy(CDlgBuyHP* dlg, int i) {
        // A failed ASSERT here returns from this helper only and the test carries on, which is why
        // the purchase test asserts the size of bought before reading its first entry.
        tapNode(dlg->GetTabManager()->GetTab(i));
        ASSERT_EQ(dlg->GetTabManager()->GetSelectTabIndex(), i);
        // The button is disabled while nothing is selected, so this also proves that the tap on
        // the tab enabled it.
        ASSERT_TRUE(enabled(dlg, CDlgBuyHP::kTagBuy));
        tapNode(dlg->MenuItem(CDlgBuyHP::kTagBuy));
    }
};

TEST_F(StaminaDialog, PurchaseEnablesContinueAndShowsTheNewStamina) {
    setWealth(100, 0);
    CDlgBuyHP* dlg = open(CDlgBuyHP::kPayDiamond, 20, 100, 30);
    EXPECT_EQ(stamina(dlg), "20/100");
    EXPECT_FALSE(enabled(dlg, CDlgBuyHP::kTagContinue));
    EXPECT_FALSE(enabled(dlg, CDlgBuyHP::kTagBuy));

    // Each pair is stamina, then price: {30, 12} gives 30 stamina for 12 diamonds.
    tagDRUG_INFO offers[3] = {{10, 5}, {30, 12}, {60, 20}};
    dlg->SetDrugInfo(offers, 3);
    buy(dlg, 1);
    ASSERT_EQ(table->bought.size(), 1u);
    EXPECT_EQ(table->bought[0].Stamina, 30);
    EXPECT_EQ(table->bought[0].Price, 12);

    // The argument is the new total, not the gain: 20 held plus 30 bought is 50. The remembered
    // offer comes back, its price is taken from the wealth (100 - 12 = 88), and 50 covers the
    // needed 30.
    tagDRUG_INFO answered = dlg->OnBuyDrugOK(50);
    EXPECT_EQ(answered.Price, 12);
    EXPECT_EQ(stamina(dlg), "50/100");
    EXPECT_TRUE(enabled(dlg, CDlgBuyHP::kTagContinue));
    EXPECT_EQ(Global::instance()->GetWealth().Diamond, 88);
    auto* label = dynamic_cast<eng::LabelTTF*>(dlg->getChildByTag(CDlgBuyHP::kTagStamina));
    // The 88 diamonds left still cover the first offer's price of 5, so the label keeps its green
    // part. The gold test below shows the opposite case.
    EXPECT_EQ(label->getColor().g, 255);

    // Continue closes the dialog and asks the table for the next hand.
    tapNode(dlg->MenuItem(CDlgBuyHP::kTagContinue));
    EXPECT_EQ(table->continues, 1);
    EXPECT_TRUE(table->getStack().empty());
}

TEST_F(StaminaDialog, OffersSpreadOverTheViewWithSeparatorsBetween) {
    // Separators stand only between neighbouring tabs, so n tabs have n - 1 of them. Twelve offers
    // are cut to ten tabs and therefore nine separators.
    struct Case {
        int n, tabs, separators;
    } cases[] = {{3, 3, 2}, {1, 1, 0}, {12, 10, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        CDlgBuyHP* dlg = CDlgBuyHP::create(CDlgBuyHP::kPayDiamond, 0, 100, 0);
        ASSERT_NE(dlg, nullptr);
        tagDRUG_INFO offers[12] = {};
        dlg->SetDrugInfo(offers, c.n);
        EXPECT_EQ(dlg->GetTabManager()->GetTabCount(), c.tabs);
        EXPECT_EQ(dlg->GetOfferCount(), c.tabs);
        int separators = 0;
        // Separators have consecutive tags, and the scan runs to the maximum rather than to the
        // expected count so that surplus ones are counted too.
        for (int i = 0; i < CDlgBuyHP::kMaxOffers; ++i)
            separators += dlg->getChildByTag(CDlgBuyHP::kTagSeparator0 + i) != nullptr;
        EXPECT_EQ(separators, c.separators);
    }

    CDlgBuyHP* dlg = CDlgBuyHP::create(CDlgBuyHP::kPayDiamond, 0, 100, 0);
    tagDRUG_INFO offers[3] = {};
    dlg->SetDrugInfo(offers, 3);
    // Positions are compared relative to the middle of the view, so the check holds wherever the
    // view lies.
    const float q = dlg->GetViewPosition().x + dlg->GetViewSize().width / 2;
    // The column width is cut to whole units before it is multiplied. A view 700 wide would give
    // 233, with tabs at -233, 0 and 233 from the middle and separators at -116.5 and 116.5.
    const int a = static_cast<int>(dlg->GetViewSize().width) / 3;
    // Centred whatever the number of offers (two of a Versus room level would otherwise fall off the left).
    const float tabs[3] = {-1, 0, 1}, splits[2] = {-0.5f, 0.5f};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(dlg->GetTabManager()->GetTab(i)->getPositionX() - q, tabs[i] * a) << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(dlg->getChildByTag(CDlgBuyHP::kTagSeparator0 + i)->getPositionX() - q, splits[i] * a)
            << i;

    // New offers replace the old ones rather than joining them.
    dlg->SetDrugInfo(offers, 2);
    // Going from three offers to two must also remove the second separator, since two tabs have a
    // single gap.
    EXPECT_EQ(dlg->GetTabManager()->GetTabCount(), 2);
    EXPECT_EQ(dlg->getChildByTag(CDlgBuyHP::kTagSeparator0 + 1), nullptr);
}

TEST_F(StaminaDialog, EmptyOfferListLaysOutNothing) {
    CDlgBuyHP* dlg = open(CDlgBuyHP::kPayDiamond, 20, 100, 0);
    // One real element gives a valid pointer for the zero and negative counts, so those calls test
    // the count alone. The null array comes with a positive count to test the pointer alone.
    tagDRUG_INFO none[1] = {};
    dlg->SetDrugInfo(none, 0);
    dlg->SetDrugInfo(nullptr, 4);
    dlg->SetDrugInfo(none, -3);
    EXPECT_EQ(dlg->GetTabManager()->GetTabCount(), 0);
    EXPECT_EQ(dlg->getChildByTag(CDlgBuyHP::kTagSeparator0), nullptr);
    EXPECT_EQ(dlg->getChildByTag(CDlgBuyHP::kTagOffers), nullptr);
    EXPECT_FALSE(enabled(dlg, CDlgBuyHP::kTagBuy));
    // The handler is called directly because a disabled button would not pass a tap on. It has to
    // cope with having no selection by itself.
    dlg->OnBtnBuy(nullptr);
    EXPECT_TRUE(table->bought.empty());
}

TEST_F(StaminaDialog, GoldShortOfTheFirstOfferTurnsTheLabelRed) {
    // 85 gold covers both offers at first. Buying the second leaves 85 - 10 = 75, which is less
    // than the first offer's 80, and that turns the label red.
    setWealth(0, 85);
    CDlgBuyHP* dlg = open(CDlgBuyHP::kPayGold, 20, 100, 0);
    tagDRUG_INFO offers[2] = {{50, 80}, {10, 10}};
    dlg->SetDrugInfo(offers, 2);
    buy(dlg, 1);
    ASSERT_EQ(table->bought.size(), 1u);
    dlg->OnBuyDrugOK(30);
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 75);
    auto* label = dynamic_cast<eng::LabelTTF*>(dlg->getChildByTag(CDlgBuyHP::kTagStamina));
    EXPECT_EQ(label->getColor().r, 255);
    EXPECT_EQ(label->getColor().g, 0);
    EXPECT_EQ(label->getColor().b, 0);
}

TEST_F(StaminaDialog, MoneyShortAsksInsteadOfBuying) {
    // Three diamonds do not cover the price of 10, yet buy() still finds the button enabled: the
    // money is checked on the press, not on the selection.
    setWealth(3, 0);
    CDlgBuyHP* dlg = open(CDlgBuyHP::kPayDiamond, 20, 100, 0);
    tagDRUG_INFO offers[1] = {{50, 10}};
    dlg->SetDrugInfo(offers, 1);
    buy(dlg, 0);
    EXPECT_TRUE(table->bought.empty());
    // An index of -1 means that no offer is remembered, so a later reply would have nothing to
    // apply.
    EXPECT_EQ(dlg->GetBoughtIndex(), -1);
    EXPECT_EQ(dlg->getStack().size(), 1u);  // the must-answer dialog
}

TEST_F(StaminaDialog, MoneyShortConfirmedOpensTheShopOfThePayType) {
    testkit::FakeSceneFactory factory;
    IGame::get()->m_pGameDelegate = &factory;
    // Declared after the factory, so it is destroyed first and clears the global delegate while
    // the factory still exists. It also runs when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { IGame::get()->m_pGameDelegate = nullptr; }
    } restore;
    for (int payType : {CDlgBuyHP::kPayDiamond, CDlgBuyHP::kPayGold}) {
        CDlgBuyHP* dlg = open(payType, 20, 100, 0);
        // Calling the handler directly skips the question and its button, in keeping with the zero
        // press sounds expected at the end.
        dlg->OnBtnMoneyLowOK(nullptr, 0);
        ASSERT_EQ(dlg->getStack().size(), 1u);
        EXPECT_EQ(dlg->getStack()[0]->getEntranceKind(), CTopLayer::kEntranceSlide);
        EXPECT_TRUE(dlg->getStack()[0]->wantsMask());
        // Clears the table and gives the closing layers time to finish, so the second pay type
        // starts without leftovers from the first.
        table->CloseAllLayer(true);
        steps(30);
    }
    // The order follows the loop: diamonds ask for "pay", gold for "shop(1)".
    EXPECT_EQ(factory.asked, (std::vector<std::string>{"pay", "shop(1)"}));
    EXPECT_EQ(sound.presses, 0);
}

TEST_F(StaminaDialog, BackKeyAndCloseLeaveTheTable) {
    CDlgBuyHP* dlg = open(CDlgBuyHP::kPayDiamond, 20, 100, 0);
    back();
    // The table's OnGameLeave only counts here, so the dialog stays open and the same instance can
    // be used for the close button next.
    EXPECT_EQ(table->leaves, 1);
    ASSERT_EQ(table->getStack().size(), 1u);
    EXPECT_FALSE(dlg->isClosing());
    dlg->OnBtnClose(dlg);
    EXPECT_EQ(table->leaves, 2);
    // The back key and the close handler together make a single press sound.
    EXPECT_EQ(sound.presses, 1);
    // A tap beside the dialog does not close it.
    tap(eng::Point(2, 2));
    EXPECT_FALSE(dlg->isClosing());
}

TEST_F(StaminaDialog, PurchaseReplyWithoutARememberedOfferChangesNothing) {
    setWealth(100, 0);
    CDlgBuyHP* dlg = open(CDlgBuyHP::kPayDiamond, 20, 100, 30);
    tagDRUG_INFO offers[2] = {{30, 12}, {60, 20}};
    dlg->SetDrugInfo(offers, 2);
    // No buy() came before, so there is no remembered offer. Had the reply been applied, 80 would
    // have passed the needed 30 and enabled Continue, so each check below would notice it.
    tagDRUG_INFO answered = dlg->OnBuyDrugOK(80);
    EXPECT_EQ(answered.Stamina, 0);
    EXPECT_EQ(answered.Price, 0);
    EXPECT_EQ(dlg->GetHP(), 20);
    EXPECT_EQ(stamina(dlg), "20/100");
    EXPECT_EQ(Global::instance()->GetWealth().Diamond, 100);
    EXPECT_FALSE(enabled(dlg, CDlgBuyHP::kTagContinue));
}

}  // namespace
