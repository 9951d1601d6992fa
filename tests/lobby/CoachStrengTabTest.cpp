// The coach screen's strengthen tab by injected touches on stepped frames: who may be chosen, the preview
// on the page, what pressing strengthen asks, an answer's effect, and the rule panel while its button is
// held.
#include <algorithm>

#include "engine/text/LabelTTF.h"
#include "tests/lobby/CoachTabsFixture.h"

namespace halltest {
namespace {

using L = CoachLayer;

// The helpers read the strengthen page of the current screen, so they may be called only after
// open has succeeded.
class CoachStrengTab : public CoachTabsTest {
protected:
    // A missing label gives a text of its own, so a test that expects an empty label cannot pass
    // because the label is absent.
    std::string label(int tag) const {
        auto* text = dynamic_cast<eng::LabelTTF*>(screen->getPage(L::kTabStreng)->getChildByTag(tag));
        return text ? text->getString() : "<none>";
    }
    // A missing arrow counts as hidden, so a false result does not tell the two apart.
    bool arrow(int tag) const {
        eng::Node* node = screen->getPage(L::kTabStreng)->getChildByTag(tag);
        return node && node->isVisible();
    }
    bool buttonEnabled() const { return screen->getStrengButton() && screen->getStrengButton()->isEnabled(); }
};

// Each row opens its own screen. The limit of 5 and the shares behind the preview texts come from
// the fixture, so only the main coach's PowerCount changes between rows.
TEST_F(CoachStrengTab, OnlyLegendaryCoachesAndThePreviewBelowAndAtTheLimit) {
    struct Row {
        int powerCount;
        const char *recoveryBonus, *doublingBonus;
        bool arrows, enabled;
    } const rows[] = {
        {1, "+2", "+3%", true, true},
        {5, "+2(满)", "+3%(满)", false, false},  // at the limit even with a material chosen
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "PowerCount " << row.powerCount);
        CoachRow main{1, 5};
        main.powerCount = row.powerCount;
        main.powerMedal = 100;
        ASSERT_NE(open({main, {2, 5}, {3, 4}}), nullptr);
        tab(L::kTabStreng);
        EXPECT_FALSE(item(3)->isCoachEnabled()) << "Quality 4 is not for this tab";
        // Touches the disabled item all the same: the main slot must stay empty, which also leaves
        // it free for coach 1 below.
        choose(3);
        EXPECT_EQ(inSlot(L::kTabStreng, L::kSlotMain), 0);
        choose(1);
        // The fixture sends a base of 20 and a quality share of 4, hence 24; the doubling is 10 +
        // 5.
        EXPECT_EQ(label(L::kTagRecoverPreview), "24");
        EXPECT_EQ(label(L::kTagDoublePreview), "15%");
        EXPECT_EQ(label(L::kTagRecoverPreviewBonus), row.recoveryBonus);
        EXPECT_EQ(label(L::kTagDoublePreviewBonus), row.doublingBonus);
        EXPECT_EQ(label(L::kTagStrengCost), "花费：100");
        EXPECT_EQ(arrow(L::kTagRecoverArrow), row.arrows);
        EXPECT_EQ(arrow(L::kTagDoubleArrow), row.arrows);
        // Checked between the two choices, because at the limit the button stays disabled
        // afterwards as well and only this row order separates the reasons.
        EXPECT_FALSE(buttonEnabled()) << "no material yet";
        choose(2);
        EXPECT_EQ(inSlot(L::kTabStreng, L::kSlotMaterial1), 2);
        EXPECT_EQ(buttonEnabled(), row.enabled);
        // The bonus stands 5 points right of its value.
        eng::Node* value = screen->getPage(L::kTabStreng)->getChildByTag(L::kTagDoublePreview);
        eng::Node* bonus = screen->getPage(L::kTabStreng)->getChildByTag(L::kTagDoublePreviewBonus);
        EXPECT_FLOAT_EQ(bonus->getPositionX(), value->getPositionX() + value->getContentSize().width + 5);
        // The screen is closed and a second stepped before the next row stacks a new one over the
        // same hall.
        screen->CloseLayer();
        advance(1);
    }
}

// Takes the order of the checks through the real button: a refusal only shows a dialog, a question
// sends nothing until OK is pressed, and a material that raises neither is sent at once. The main
// coach has the fixture's default of 2 stars, so 3 stars ask and 2 do not.
TEST_F(CoachStrengTab, PressingStrengthenChecksInOrder) {
    struct Row {
        int flag, medal, powerCount, rare, stars;
        const char* dialog;  // nullptr: sent at once
        bool confirms;
    } const rows[] = {
        {1, 0, 1, 2, 9, "指导中的教练不能当做材料教练！", false},  // refused before the medals
        {0, 99, 1, 2, 9, "勋章不足，是否立即前往商城购买？", false},
        {0, 100, 1, 2, 9, "材料教练含有强化教练，确定强化？", true},  // before the rarity
        {0, 100, 0, 2, 9, "材料教练含有稀有教练，确定强化？", true},
        {0, 100, 0, 1, 3, "材料教练星级高于主教练，确定强化？", true},
        {0, 100, 0, 1, 2, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
        // The values after the id are quality, rarity, flag and stars; the flag comes before the
        // stars, unlike in the rows above.
        CoachRow main{1, 5}, material{2, 5, row.rare, row.flag, row.stars};
        main.powerMedal = 100;
        material.powerCount = row.powerCount;
        ASSERT_NE(open({main, material}), nullptr);
        tab(L::kTabStreng);
        // Replaces the 300 medals of the fixture's login, and must happen before the press, which
        // compares them with the cost of 100.
        Global::instance()->UserInfo->Medal = row.medal;
        choose(1);
        // A coach in use stays selectable on this tab: only the press refuses it.
        screen->addStrengCoach(item(2));
        ASSERT_EQ(inSlot(L::kTabStreng, L::kSlotMaterial1), 2);
        // The transport keeps counting across the rows, so each row compares with the count before
        // its own press.
        const int before = requests("/Coach/PowerCoach");
        // Queued before the press, so that a request finds its answer whether it goes out at once
        // or after the confirmation.
        answer("/Coach/PowerCoach", coachObject(main));
        tap(centreOf(screen->getStrengButton()));
        advance(0.1f);
        if (row.dialog) {
            EXPECT_EQ(dialog(), row.dialog);
            EXPECT_EQ(requests("/Coach/PowerCoach"), before);
            if (row.confirms) {
                confirm();
                EXPECT_EQ(requests("/Coach/PowerCoach"), before + 1);
            }
        } else {
            EXPECT_EQ(requests("/Coach/PowerCoach"), before + 1);
            // The main coach must come first in the request: swapped ids would use up the wrong
            // coach.
            EXPECT_NE(lastRequest("/Coach/PowerCoach").find("mainCoachID=1&subCoachID=2"), std::string::npos);
        }
        // Leaves an accepted answer time to take effect before the screen closes; the success test
        // below sees the list changed after 1.3 seconds.
        advance(1.5f);
        screen->CloseLayer();
        advance(1);
    }
}

// The answer carries the main coach with its new PowerCount. The limit is 5, so 2 ends with a
// toast and 5 with the dialog about the highest attributes.
TEST_F(CoachStrengTab, ASuccessReplacesTheMainCoachAndRemovesTheMaterial) {
    struct Row {
        int newPowerCount;
        const char* said;  // a toast below the limit, a dialog at it
    } const rows[] = {{2, "强化教练完成！"}, {5, "恭喜，您的教练已经强化到最高属性！"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "PowerCount after " << row.newPowerCount);
        CoachRow fresh{2, 5};
        fresh.powerCount = 0;  // a material never strengthened: no question
        ASSERT_NE(open({{1, 5}, fresh, {3, 5}}), nullptr);
        tab(L::kTabStreng);
        choose(1);
        choose(2);
        // The answer differs from the old record in rarity as well as PowerCount.
        CoachRow after{1, 5, 2};
        after.powerCount = row.newPowerCount;
        answer("/Coach/PowerCoach", coachObject(after));
        tap(centreOf(screen->getStrengButton()));
        advance(0.5f);
        // Half a second after the press the material is still listed; the list changes only during
        // the next 0.8 seconds.
        EXPECT_EQ(listIds().size(), 3u);
        advance(0.8f);
        std::vector<int> ids = listIds();
        // Sorted because only the membership is tested here, not the place the new record takes in
        // the list.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{1, 3}));
        ASSERT_NE(card(L::kTabStreng, L::kSlotMain), nullptr);
        EXPECT_EQ(card(L::kTabStreng, L::kSlotMain)->getCoachInfo()->PowerCount, row.newPowerCount);
        // Compares pointers: the current coach must be the very record shown in the slot, not the
        // replaced one or a copy.
        EXPECT_EQ(screen->getCurrentCoach(), card(L::kTabStreng, L::kSlotMain)->getCoachInfo());
        EXPECT_EQ(inSlot(L::kTabStreng, L::kSlotMaterial1), 0);
        // The main coach stays in its slot after the change, so the list item rebuilt or kept for
        // it must remain hidden.
        EXPECT_FALSE(item(1)->isVisible());
        EXPECT_EQ(screen->getPage(L::kTabStreng)->getChildByTag(L::kTagStrengAnimation), nullptr);
        EXPECT_TRUE(toastOf(screen) == row.said || dialog() == row.said);
        // Does nothing but step some frames when the row ended with a toast.
        closeDialog();
        screen->CloseLayer();
        advance(1);
    }
}

// A refused request must cost the player nothing: both coaches stay listed and in their slots, the
// animation is gone, and the button can be pressed again without choosing anew.
TEST_F(CoachStrengTab, AFailureLeavesListAndSlotsAndEnablesTheButton) {
    CoachRow fresh{2, 5};
    fresh.powerCount = 0;
    ASSERT_NE(open({{1, 5}, fresh}), nullptr);
    tab(L::kTabStreng);
    choose(1);
    choose(2);
    refuse("/Coach/PowerCoach", "强化不了");
    tap(centreOf(screen->getStrengButton()));
    advance(0.5f);
    EXPECT_EQ(listIds().size(), 2u);
    EXPECT_EQ(inSlot(L::kTabStreng, L::kSlotMain), 1);
    EXPECT_EQ(inSlot(L::kTabStreng, L::kSlotMaterial1), 2);
    EXPECT_TRUE(buttonEnabled());
    // Searches for the service's message inside the dialog, so any text around it does not matter.
    EXPECT_NE(dialog().find("强化不了"), std::string::npos);
    EXPECT_EQ(screen->getPage(L::kTabStreng)->getChildByTag(L::kTagStrengAnimation), nullptr);
}

TEST_F(CoachStrengTab, TheRulePanelShowsWhileItsButtonIsHeld) {
    ASSERT_NE(open({{1, 5}}), nullptr);
    tab(L::kTabStreng);
    MyMenuItemSprite* rule = nullptr;
    // The rule button is recognised by its release selector. If several buttons had one, the last
    // in the menu would be taken.
    for (eng::Node* child : screen->getPage(L::kTabStreng)->GetMenu()->getChildren())
        if (auto* button = dynamic_cast<MyMenuItemSprite*>(child); button && button->getReleaseSelector())
            rule = button;
    ASSERT_NE(rule, nullptr);
    // Only the beginning of a touch is sent, so the button counts as held until the matching end
    // below.
    touchBegin(centreOf(rule));
    ASSERT_NE(screen->getChildByTag(L::kTagRulePanel), nullptr);
    // The rule lines have consecutive tags on the screen itself, so first + 3 is the fourth line.
    auto* last = dynamic_cast<eng::LabelTTF*>(screen->getChildByTag(L::kTagRuleLineFirst + 3));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getString(), "请慎重操作哦。");
    touchEnd(centreOf(rule));
    EXPECT_EQ(screen->getChildByTag(L::kTagRulePanel), nullptr);
    // The lines are not children of the panel, so their removal is checked separately from the
    // panel's.
    EXPECT_EQ(screen->getChildByTag(L::kTagRuleLineFirst), nullptr);
}

}  // namespace
}  // namespace halltest
