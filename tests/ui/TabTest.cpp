// Tab rows: selection rules, the owner's notice, the text-tab touch flow and the potion mark.
#include <gtest/gtest.h>

#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "game/ui/CTab.h"
#include "game/ui/CTabManager.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace uitest {
namespace {

// Checks rows of tabs held by a CTabManager: which tab is chosen, when it is disabled and what the
// owner hears. The fixture lays three text tabs on an Owner root whose onTab records each notice,
// so seen shows both the order and the number of selections. Tests choose a tab by index or by
// injected touches, and both ways end in the same notice. The potion tab is examined alone,
// without a manager.
class Owner : public Root {
public:
    static Owner* create() { return eng::createAutoreleased<Owner>(); }
    void onTab(eng::Ref* tab) { seen.push_back(tab); }
    std::vector<eng::Ref*> seen;
};

class Tabs : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("top.plist");
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game_heal.plist");
        owner = runRoot(Owner::create());
        tabs = CTabManager::create(owner, callfuncO_selector(Owner::onTab));
        owner->addChild(tabs);
        for (int k = 0; k < 3; ++k) {
            CTabRank* tab = CTabRank::create("tz_tab_day0_", 1.0f);
            ASSERT_NE(tab, nullptr);
            // With this anchor the position is the lower left corner, which centreOf relies on
            // when it adds half the size.
            tab->setAnchorPoint(eng::Point(0, 0));
            tab->setPosition(200.0f * k, 500);
            tabs->InsertTab(tab);
        }
    }
    eng::Point centreOf(int k) {
        eng::Node* t = tabs->GetTab(k);
        return eng::Point(t->getPositionX() + t->getContentSize().width / 2,
                          t->getPositionY() + t->getContentSize().height / 2);
    }
    Owner* owner = nullptr;
    CTabManager* tabs = nullptr;
};

TEST_F(Tabs, SelectionRulesAndTheOwnersNotice) {
    EXPECT_EQ(tabs->GetTabCount(), 3);
    EXPECT_EQ(tabs->GetSelectTab(), nullptr);
    EXPECT_EQ(tabs->SetSelectTab(1), tabs->GetTab(1));
    EXPECT_FALSE(tabs->GetTab(1)->isEnabled());
    EXPECT_EQ(tabs->SetSelectTab(1), tabs->GetTab(1)) << "a reselection";
    EXPECT_EQ(owner->seen, (std::vector<eng::Ref*>{tabs->GetTab(1), tabs->GetTab(1)}));
    // An index past the end returns null but keeps the selection and sends no notice, while -1
    // clears the selection, enables the old tab and sends a null one. Hence three notices in
    // total.
    EXPECT_EQ(tabs->SetSelectTab(3), nullptr) << "not a tab";
    EXPECT_EQ(tabs->GetSelectTabIndex(), 1);
    EXPECT_EQ(tabs->SetSelectTab(-1), nullptr);
    EXPECT_EQ(tabs->GetSelectTabIndex(), -1);
    EXPECT_TRUE(tabs->GetTab(1)->isEnabled());
    EXPECT_EQ(owner->seen.back(), nullptr);
    EXPECT_EQ(owner->seen.size(), 3u);
}

TEST_F(Tabs, TouchingATextTabSelectsAndDisablesItAndFreesThePrevious) {
    tabs->SetSelectTab(0);
    // Press and lift go into separate steps so that the pressed look can be checked between them.
    director->injectTouchBegan(0, centreOf(2));
    director->step(0);
    auto* tab = static_cast<CTabRank*>(tabs->GetTab(2));
    EXPECT_TRUE(tab->getSelectedImage()->isVisible()) << "the press shows the select look";
    director->injectTouchEnded(0, centreOf(2));
    director->step(0);
    EXPECT_EQ(tabs->GetSelectTabIndex(), 2);
    EXPECT_FALSE(tab->isEnabled());
    EXPECT_TRUE(tab->getDisabledImage()->isVisible());
    EXPECT_TRUE(tabs->GetTab(0)->isEnabled());
    tap(centreOf(2));  // a disabled tab cannot be pressed again
    // One notice from SetSelectTab(0) and one from the touch; the tap on the disabled tab adds
    // none.
    EXPECT_EQ(owner->seen.size(), 2u);
}

TEST_F(Tabs, RowWithoutOwnerChangesTheSelectionSilently) {
    CTabManager* lone = CTabManager::create(nullptr, nullptr);
    lone->InsertTab(CTab::create("tab_normal.png", ""));
    EXPECT_NE(lone->SetSelectTab(0), nullptr);
    EXPECT_EQ(lone->GetSelectTabIndex(), 0);
}

TEST_F(Tabs, PotionTabGetsOneMarkAndStaysEnabled) {
    tagDRUG_INFO info{30, 5};
    CTabDrug* tab = CTabDrug::create(1, &info);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getDrugInfo().Price, 5);
    tab->setSelected(true);
    // Selecting twice must not add a second mark. Unlike a text tab, this one stays enabled while
    // selected.
    tab->setSelected(true);
    int marks = 0;
    for (eng::Node* c : tab->getChildren()) marks += c->getTag() == CTabDrug::kTagMark;
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(tab->isEnabled());
    tab->setSelected(false);
    EXPECT_EQ(tab->getChildByTag(CTabDrug::kTagMark), nullptr);
}

}  // namespace
}  // namespace uitest
