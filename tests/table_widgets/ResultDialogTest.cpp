// Tests of the base result dialog stacked on a table as the end of a hand stacks it: buttons dead until
// the result is set, the back key (nothing while hidden; a silent leave that keeps the dialog), the
// press sound of a tapped button, and a mode's own continue handler being what the button calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/table/CDlgGameResult.h"
#include "game/table/CGameScene.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/table_dialogs/TableFixture.h"

namespace {

// A mode's dialog that continues in its own way.
class OwnContinue : public CDlgGameResult {
public:
    static OwnContinue* create() {
        OwnContinue* d = new OwnContinue();
        if (!d->init()) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
    void OnBtnContinue(eng::Ref*) override { ++own; }
    int own = 0;
};

class ResultDialog : public dialogstest::TableFixture {
protected:
    // Stacked and locked as the table does at the end of a hand.
    template <typename T>
    T* stack(T* dlg) {
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        dlg->setTag(CGameScene::kTagResult);
        table->AddTopLayer(dlg, 1, nullptr, true);
        dlg->LockLayer(true);
        advance(0.5f);
        return dlg;
    }
    bool stacked(CTopLayer* dlg) const {
        const auto& s = table->getStack();
        return std::find(s.begin(), s.end(), dlg) != s.end();
    }
};

TEST_F(ResultDialog, ButtonsAreDeadUntilTheResultIsSet) {
    CDlgGameResult* dlg = stack(CDlgGameResult::create());
    ASSERT_NE(dlg, nullptr);
    for (MyMenuItemSprite* b : {dlg->GetLeaveButton(), dlg->GetHealButton(), dlg->GetContinueButton()}) {
        EXPECT_FALSE(b->isEnabled());
        tapNode(b);
    }
    steps(30);
    EXPECT_EQ(table->leaves, 0);
    EXPECT_EQ(table->continues, 0);
    EXPECT_EQ(sound.presses, 0);
    EXPECT_TRUE(stacked(dlg));
    EXPECT_EQ(table->GetBuyHPDlg(), nullptr);

    dlg->SetGameResult(true);
    tapNode(dlg->GetLeaveButton());
    EXPECT_EQ(table->leaves, 1);
    EXPECT_EQ(sound.presses, 1);
    tapNode(dlg->GetContinueButton());
    EXPECT_EQ(table->continues, 1);
    EXPECT_EQ(sound.presses, 2);
}

TEST_F(ResultDialog, BackKeyLeavesSilentlyOnlyWhileShownAndTheDialogStays) {
    CDlgGameResult* dlg = stack(CDlgGameResult::create());
    ASSERT_NE(dlg, nullptr);
    dlg->SetGameResult(false);
    dlg->setVisible(false);
    back();
    steps(30);
    EXPECT_EQ(table->leaves, 0);
    EXPECT_TRUE(stacked(dlg));

    dlg->setVisible(true);
    back();
    steps(30);
    EXPECT_EQ(table->leaves, 1);
    EXPECT_EQ(sound.presses, 0);
    EXPECT_TRUE(stacked(dlg));
    EXPECT_FALSE(dlg->isClosing());
    // Once unlocked the back key still does not close it.
    dlg->LockLayer(false);
    back();
    steps(30);
    EXPECT_EQ(table->leaves, 2);
    EXPECT_TRUE(stacked(dlg));
}

TEST_F(ResultDialog, HealClosesTheDialogAndOpensTheStaminaDialog) {
    CDlgGameResult* dlg = stack(CDlgGameResult::create());
    ASSERT_NE(dlg, nullptr);
    dlg->SetGameResult(true);
    tapNode(dlg->GetHealButton());
    EXPECT_EQ(sound.presses, 1);
    EXPECT_FALSE(stacked(dlg));
    steps(2);
    EXPECT_NE(table->GetBuyHPDlg(), nullptr);
}

TEST_F(ResultDialog, ContinueButtonCallsTheModesOwnHandler) {
    OwnContinue* dlg = stack(OwnContinue::create());
    ASSERT_NE(dlg, nullptr);
    dlg->SetGameResult(true);
    tapNode(dlg->GetContinueButton());
    EXPECT_EQ(dlg->own, 1);
    EXPECT_EQ(table->continues, 0);
    EXPECT_TRUE(stacked(dlg));
}

TEST_F(ResultDialog, BannerDropsInAfterAPauseAndLandsAboveTheCentre) {
    CDlgGameResult* dlg = stack(CDlgGameResult::create());
    ASSERT_NE(dlg, nullptr);
    dlg->SetGameResult(false);
    eng::Node* banner = dlg->getChildByTag(CDlgGameResult::kTagBanner);
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->getPosition(), VisibleRect::top());
    advance(0.25f);
    EXPECT_FALSE(banner->isVisible());
    advance(0.1f);
    EXPECT_TRUE(banner->isVisible());
    advance(0.6f);
    const eng::Point landing = VisibleRect::center() + eng::Point(0, 181);
    EXPECT_NEAR(banner->getPositionX(), landing.x, 0.01f);
    EXPECT_NEAR(banner->getPositionY(), landing.y, 0.01f);
    // A second result replaces the banner instead of stacking another.
    dlg->SetGameResult(true);
    int banners = 0;
    for (eng::Node* child : dlg->getChildren()) banners += child->getTag() == CDlgGameResult::kTagBanner;
    EXPECT_EQ(banners, 1);
}

}  // namespace
