// The Challenge table's decisions one at a time: the daily task's "go", the give-up question, the skill
// cards and the cards they need, the skill tab, the top bar's skill card and the tabs of the upgrade dialog.
#include <gtest/gtest.h>

#include <climits>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/table/CDlgUnlockSkill.h"
#include "game/modes/tz/table/CDlgUseSkill.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/modes/tz/table/CLayerGameInfoEx.h"
#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/table/CSprSkillCost.h"
#include "game/modes/tz/table/CTabSkill.h"
#include "game/ui/CTabManager.h"
#include "game/session/Global.h"
#include "game/ui/widgets/NumberLabel.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace GameTZ;

// One row for TaskIsHere: the task's text, the level being played and the answer expected.
struct TaskCase {
    const char* content;
    int level;
    bool here;
};

TEST(ChallengeTableRules, TheDailyTaskIsHereUnlessItNamesAnotherLevel) {
    // A text without a level marker, even an empty one, counts as here. A marker ties the task to
    // its level, so %tz_level2% is true at 2 and false at 3. The %tz_level12% row at level 1
    // guards against prefix matches: "tz_level1" also begins "tz_level12", so the closing percent
    // sign has to take part in the match. In the last row the second marker alone is enough.
    const TaskCase cases[] = {
        {"win 3 hands in the Challenge", 2, true},
        {"", 1, true},
        {"clear %tz_level2%", 2, true},
        {"clear %tz_level2%", 3, false},
        {"clear %tz_level1%", 1, true},
        {"clear %tz_level12%", 1, false},
        {"clear %tz_level1% or %tz_level4%", 4, true},
    };
    for (const TaskCase& c : cases)
        EXPECT_EQ(CGameSceneEx::TaskIsHere(c.content, c.level), c.here)
            << c.content << " at level " << c.level;
    // A null text is treated like one without a marker, so the pointer has to be tested before it
    // is searched.
    EXPECT_TRUE(CGameSceneEx::TaskIsHere(nullptr, 1));
}

// The whole sentence is compared, and a cost of 0 gets the same wording rather than a special
// case.
TEST(ChallengeTableRules, TheGiveUpQuestionNamesTheCost) {
    EXPECT_EQ(CGameSceneEx::GiveUpQuestion(48), "亲,本次认输将扣除48点体力,确定认输?");
    EXPECT_EQ(CGameSceneEx::GiveUpQuestion(0), "亲,本次认输将扣除0点体力,确定认输?");
}

struct CardsCase {
    int skill;
    // Unused slots are filled with -1, while n says how many are selected. Card 0 is a real card,
    // as the row for skill 5 with {0, -1, -1} shows.
    int cards[3];
    int n;
    bool valid;
};

TEST(ChallengeTableRules, SkillsOneAndFiveNeedExactlyOneSelectedCard) {
    // Skills 1 and 5 are tried with zero, one and two cards, and only one card passes. The rows
    // for 2, 3 and 4 show that the rule must not spread to them: 4 passes with none and with two.
    const CardsCase cases[] = {
        {1, {-1, -1, -1}, 0, false}, {1, {7, -1, -1}, 1, true}, {1, {7, 9, -1}, 2, false},
        {5, {-1, -1, -1}, 0, false}, {5, {0, -1, -1}, 1, true}, {5, {7, 9, -1}, 2, false},
        {4, {-1, -1, -1}, 0, true},  {4, {7, 9, -1}, 2, true},  {2, {7, -1, -1}, 1, true},
        {3, {-1, -1, -1}, 0, true},
    };
    for (const CardsCase& c : cases)
        EXPECT_EQ(CDlgUseSkill::ValidateUseSkill(c.skill, c.cards, c.n), c.valid)
            << "skill " << c.skill << " with " << c.n << " cards";
}

class SkillWidgets : public uitest::UiFixture {
protected:
    // The base fixture is set up first, then the frames go into the shared cache before a test
    // creates its widgets.
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_tz_skill.plist");
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_tz_game.plist");
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_tz_room.plist");
    }
};

TEST_F(SkillWidgets, ATabWithoutUsesIsDisabledWithoutItsBadge) {
    tagSKILL_BASE_INFO base{};
    base.SkillID = 3;
    CTabSkill* tab = CTabSkill::create(&base);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetSkillID(), 3);
    EXPECT_FALSE(tab->isEnabled());
    // Badge and count exist from the start and are merely hidden, so they can be fetched by tag
    // even at zero uses.
    EXPECT_FALSE(tab->getChildByTag(CTabSkill::kTagBadge)->isVisible());
    EXPECT_FALSE(tab->getChildByTag(CTabSkill::kTagCount)->isVisible());
    // The count drives the enabled state in both directions: 2 switches the tab on, and going back
    // to 0 switches it off again.
    tab->SetLeftCount(2);
    EXPECT_TRUE(tab->isEnabled());
    EXPECT_TRUE(tab->getChildByTag(CTabSkill::kTagBadge)->isVisible());
    EXPECT_EQ(static_cast<eng::LabelTTF*>(tab->getChildByTag(CTabSkill::kTagCount))->getString(), "2");
    tab->SetLeftCount(0);
    EXPECT_FALSE(tab->isEnabled());
}

TEST_F(SkillWidgets, TheTopBarCardStandsAtOnceOrFliesThere) {
    CLayerGameInfoEx* bar = CLayerGameInfoEx::create();
    ASSERT_NE(bar, nullptr);
    runRoot(bar);
    // Skill 0 means no card, so none is created.
    bar->SetSkillCard(0, eng::Point(0, 0));
    EXPECT_EQ(bar->GetSkillCard(), nullptr);
    // A start point of (0, 0) means no flight: the card is at its resting place and scale as soon
    // as the call returns.
    bar->SetSkillCard(2, eng::Point(0, 0));
    ASSERT_NE(bar->GetSkillCard(), nullptr);
    EXPECT_EQ(bar->GetSkillCard()->getPosition(), eng::Point(164, 48));
    EXPECT_FLOAT_EQ(bar->GetSkillCard()->getScale(), 0.22f);
    // Any other start point, here (300, 200), makes the card fly, so it must not be at rest yet.
    bar->SetSkillCard(4, eng::Point(300, 200));
    EXPECT_NE(bar->GetSkillCard()->getPosition(), eng::Point(164, 48));
    // The flight has to end within these 0.4 seconds; a longer one would fail the checks below.
    advance(0.4f);
    EXPECT_EQ(bar->GetSkillCard()->getPosition(), eng::Point(164, 48));
    EXPECT_FLOAT_EQ(bar->GetSkillCard()->getScale(), 0.22f);
    // Reset hides the card but keeps it, so GetSkillCard still returns it.
    bar->Reset();
    EXPECT_FALSE(bar->GetSkillCard()->isVisible());
}

TEST_F(SkillWidgets, TheSkillDialogLaysItsTabsOutAndCountsAUse) {
    CRoomDataEx room;
    for (int id = 1; id <= 5; ++id) {
        tagSKILL_BASE_INFO base{};
        base.SkillID = id;
        room.m_SkillBases.push_back(base);
    }
    CDlgUseSkill* dlg = CDlgUseSkill::create(&room, nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    runRoot(dlg);
    tagPLAYER_INFO player{};
    // SkillCount is indexed by skill ID minus one: these two lines give skill 1 two uses and skill
    // 4 one, which is why only those tabs are enabled below.
    player.SkillCount[0] = 2;
    player.SkillCount[3] = 1;
    dlg->SetSkillIDs(&player);
    EXPECT_TRUE(dlg->IsShown());
    const float cx = dlg->getContentSize().width / 2;
    for (int id = 1; id <= 5; ++id) {
        CTabSkill* tab = dlg->GetTab(id);
        ASSERT_NE(tab, nullptr);
        // Tabs are 160 apart with skill 3 in the centre: ID 1 lands at cx - 320, ID 3 at cx and ID
        // 5 at cx + 320.
        EXPECT_FLOAT_EQ(tab->getPositionX(), cx + (id - 1) * 160 - 320);
        EXPECT_FLOAT_EQ(tab->getScale(), 0.7f);
        EXPECT_EQ(tab->isEnabled(), id == 1 || id == 4);
    }
    EXPECT_EQ(dlg->GetHint(), CDlgUseSkill::kHint);
    dlg->UseSkill(1);
    EXPECT_EQ(dlg->GetTab(1)->GetLeftCount(), 1);
    // The uses are the server's: a count at the bottom of int stays there.
    player.SkillCount[2] = INT_MIN;
    dlg->SetSkillIDs(&player);
    // Taking one from INT_MIN would overflow a signed int, which is undefined in C++, so the use
    // must leave the count alone.
    dlg->UseSkill(3);
    EXPECT_EQ(dlg->GetTab(3)->GetLeftCount(), INT_MIN);
    // SetSkillIDs has now run three times on one dialog; repeated calls must refresh the five
    // tabs, not add more.
    dlg->SetSkillIDs(&player);
    EXPECT_EQ(dlg->GetTabs()->GetTabCount(), 5) << "the tabs are made once";
}

TEST_F(SkillWidgets, TheUpgradeDialogShowsEachSkillsState) {
    // Level 5 and 300 gold are the values the requirements below are measured against, so they are
    // set before SetSkillInfo.
    Global::instance()->UserInfo->LevelID = 5;
    Global::instance()->UserInfo->Gold = 300;
    CRoomDataEx room;
    CDlgUnlockSkill* dlg = CDlgUnlockSkill::create();
    ASSERT_NE(dlg, nullptr);
    dlg->SetRoom(&room, nullptr);
    runRoot(dlg);
    tagSKILL_INFO skills[4] = {};
    // Read by column: skill 1 needs level 0, which marks it as fully upgraded; skill 2 needs 8,
    // above 5; skill 3 needs 3 and 100 gold, both met; skill 4 meets the level but costs 500
    // against 300.
    const int needLevel[4] = {0, 8, 3, 3};
    const int price[4] = {100, 100, 100, 500};
    for (int i = 0; i < 4; ++i) {
        skills[i].SkillID = i + 1;
        skills[i].UseCount = 1;
        skills[i].NeedLevel = needLevel[i];
        skills[i].Price = price[i];
    }
    dlg->SetSkillInfo(skills, 4);
    // Fully upgraded; a level too high; upgradable; too little gold.
    auto label = [&](int i) {
        // The dynamic_cast gives null for a missing child as well as for one that is not a label,
        // so the ASSERT_NE checks catch both.
        return dynamic_cast<eng::LabelTTF*>(dlg->getChildByTag(CDlgUnlockSkill::kTagNeedLabel0 + i));
    };
    ASSERT_NE(label(0), nullptr);
    EXPECT_EQ(label(0)->getString(), "已升满");
    ASSERT_NE(label(1), nullptr);
    EXPECT_EQ(label(1)->getString(), "LV.8可升级");
    EXPECT_EQ(label(1)->getColor(), eng::Color3B(255, 0, 0));
    // The cost is shown once the level suffices, even when the gold does not; for skill 4 only the
    // button tells the difference.
    EXPECT_NE(dlg->getChildByTag(CDlgUnlockSkill::kTagCost0 + 2), nullptr);
    EXPECT_NE(dlg->getChildByTag(CDlgUnlockSkill::kTagCost0 + 3), nullptr);
    const bool enabled[4] = {false, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg->MenuItem(CDlgUnlockSkill::kTagLevelUp0 + i)->isEnabled(), enabled[i])
            << "skill " << i + 1;
    // A button's tag minus kButtonToTab gives the tag of its tab. The index here counts from 0,
    // whereas the use dialog's GetTab is given skill IDs 1 to 5.
    EXPECT_EQ(dlg->MenuItem(CDlgUnlockSkill::kTagLevelUp0 + 2)->getTag() - CDlgUnlockSkill::kButtonToTab,
              dlg->GetTab(2)->getTag());
}

}  // namespace
