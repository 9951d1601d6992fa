// The coach screen's merge tab by injected touches on stepped frames, with the coach service's answers
// on the fake transport: the slots, the button, what pressing merge asks, an answer's effect on the
// list and slots, and the merge tutorial.
#include "engine/text/LabelTTF.h"
#include "tests/lobby/CoachTabsFixture.h"

namespace halltest {
namespace {

using L = CoachLayer;

class CoachMergeTab : public CoachTabsTest {
protected:
    // Three coaches of Quality 2 (1, 2, 3), one of Quality 3 (4), a legendary one (5) and one in use (6).
    CoachLayer* openMerge() {
        CoachLayer* layer = open({{1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 5}, {6, 2, 1, 1}});
        if (layer) tab(L::kTabMerge);
        return layer;
    }
    std::string cost() const {
        auto* label =
            dynamic_cast<eng::LabelTTF*>(screen->getPage(L::kTabMerge)->getChildByTag(L::kTagJoinCost));
        return label ? label->getString() : "<none>";
    }
    bool buttonEnabled() const { return screen->getJoinButton() && screen->getJoinButton()->isEnabled(); }
};

TEST_F(CoachMergeTab, SlotsFillInOrderAndATouchedOutMainSlotIsFilledFirst) {
    ASSERT_NE(openMerge(), nullptr);
    ASSERT_EQ(screen->getCurrentTab(), L::kTabMerge);
    choose(1);
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMain), 1);
    EXPECT_FALSE(item(1)->isVisible()) << "the list item is hidden while its coach sits in a slot";
    // Only coaches of the main coach's quality stay selectable, never a legendary one or one in use.
    EXPECT_TRUE(item(2)->isCoachEnabled());
    EXPECT_FALSE(item(4)->isCoachEnabled());
    EXPECT_FALSE(item(5)->isCoachEnabled());
    EXPECT_FALSE(item(6)->isCoachEnabled());
    choose(2);
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMaterial1), 2);
    // The main coach touched out of its slot: its item comes back, and the next coach goes to the main slot.
    tap(centreOf(card(L::kTabMerge, L::kSlotMain)));
    advance(0.1f);
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMain), 0);
    EXPECT_TRUE(item(1)->isVisible());
    choose(3);
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMain), 3);
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMaterial1), 2);
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMaterial2), 0);
    // Both taken out: every eligible coach is selectable again.
    tap(centreOf(card(L::kTabMerge, L::kSlotMain)));
    tap(centreOf(card(L::kTabMerge, L::kSlotMaterial1)));
    advance(0.1f);
    EXPECT_EQ(screen->getJoinSlots()->count(), 0u);
    EXPECT_TRUE(item(4)->isCoachEnabled());
    EXPECT_FALSE(item(5)->isCoachEnabled());
}

TEST_F(CoachMergeTab, TheButtonAndTheCostComeWithThreeCoachesOfOneQuality) {
    ASSERT_NE(openMerge(), nullptr);
    EXPECT_FALSE(buttonEnabled());
    choose(1);
    choose(2);
    EXPECT_FALSE(buttonEnabled()) << "two slots filled";
    EXPECT_EQ(cost(), "");
    choose(3);
    EXPECT_TRUE(buttonEnabled());
    EXPECT_EQ(cost(), "花费：40");
    // Switching tabs empties every slot.
    tab(L::kTabDetail);
    EXPECT_EQ(screen->getJoinSlots()->count(), 0u);
    EXPECT_TRUE(item(1)->isVisible());
}

TEST_F(CoachMergeTab, PressingMergeAsksInOrderOrSendsAtOnce) {
    struct Row {
        int medal, rare, stars;
        const char* dialog;  // nullptr: the request goes at once
    } const rows[] = {
        {39, 2, 9, "勋章不足，是否立即前往商城购买？"},
        {40, 2, 9, "材料教练含有稀有教练，确定合成？"},
        {40, 1, 3, "材料教练星级高于主教练，确定合成？"},
        {40, 1, 2, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "medal " << row.medal << ", rare " << row.rare << ", stars " << row.stars);
        ASSERT_NE(open({{1, 2}, {2, 2}, {3, 2, row.rare, 0, row.stars}}), nullptr);
        tab(L::kTabMerge);
        Global::instance()->UserInfo->Medal = row.medal;
        choose(1);
        choose(2);
        choose(3);
        const int before = requests("/Coach/JoinCoach");
        if (!row.dialog) answer("/Coach/JoinCoach", coachObject({1, 3}));
        tap(centreOf(screen->getJoinButton()));
        advance(0.1f);
        if (row.dialog) {
            EXPECT_EQ(dialog(), row.dialog);
            EXPECT_EQ(requests("/Coach/JoinCoach"), before);
            if (row.medal >= 40) {
                confirm();
                EXPECT_EQ(requests("/Coach/JoinCoach"), before + 1) << "the OK merges";
            }
        } else {
            EXPECT_EQ(dialog(), "<none>");
            EXPECT_EQ(requests("/Coach/JoinCoach"), before + 1);
            EXPECT_NE(lastRequest("/Coach/JoinCoach").find("mainCoachID=1&subCoachID1=2&subCoachID2=3"),
                      std::string::npos);
        }
        advance(1.5f);
        screen->CloseLayer();
        advance(1);
    }
    EXPECT_EQ(factory.count("shop(2)"), 0) << "the medal shop is asked only by the OK";
}

TEST_F(CoachMergeTab, ASuccessReplacesTheMainCoachAndRemovesTheMaterials) {
    ASSERT_NE(openMerge(), nullptr);
    choose(1);
    choose(2);
    choose(3);
    answer("/Coach/JoinCoach", coachObject({1, 3, 2}));
    tap(centreOf(screen->getJoinButton()));
    advance(0.5f);
    EXPECT_EQ(listIds().size(), 6u) << "the list changes when the animation ends";
    advance(0.8f);
    std::vector<int> ids = listIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 4, 5, 6}));
    CCoachInfo* merged = nullptr;
    for (CCoachInfo* coach : screen->getCoachList())
        if (coach->CoachID == 1) merged = coach;
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Quality, 3) << "the answer's record, not the old one";
    EXPECT_EQ(merged->Rare, 2);
    EXPECT_EQ(screen->getCurrentCoach(), merged);
    // The main coach stays in its slot with the new record, its new list item hidden; the materials are gone.
    ASSERT_NE(card(L::kTabMerge, L::kSlotMain), nullptr);
    EXPECT_EQ(card(L::kTabMerge, L::kSlotMain)->getCoachInfo(), merged);
    EXPECT_FALSE(item(1)->isVisible());
    EXPECT_EQ(screen->getJoinCaochMoveInfo(L::kSlotMain)->getListItem(), item(1));
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMaterial1), 0);
    EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMaterial2), 0);
    EXPECT_EQ(item(2), nullptr);
    // Now of Quality 3: only Quality 3 coaches can join it.
    EXPECT_TRUE(item(4)->isCoachEnabled());
    EXPECT_FALSE(item(6)->isCoachEnabled());
    EXPECT_EQ(toastOf(screen), "合成教练完成！");
    EXPECT_FALSE(buttonEnabled());
}

TEST_F(CoachMergeTab, AFailureLeavesSlotsAndListAndMarksTheMergeProposed) {
    struct Row {
        bool network;
    } const rows[] = {{false}, {true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.network ? "no answer" : "a refusal");
        ASSERT_NE(openMerge(), nullptr);
        Global::instance()->UserInfo->TriggerStatus = 8;
        choose(1);
        choose(2);
        choose(3);
        if (!row.network) refuse("/Coach/JoinCoach", "合成失败了");
        tap(centreOf(screen->getJoinButton()));
        advance(0.5f);
        EXPECT_EQ(listIds().size(), 6u);
        EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMain), 1);
        EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMaterial1), 2);
        EXPECT_EQ(inSlot(L::kTabMerge, L::kSlotMaterial2), 3);
        EXPECT_TRUE(buttonEnabled());
        EXPECT_EQ(screen->getPage(L::kTabMerge)->getChildByTag(L::kTagJoinLightning), nullptr);
        EXPECT_NE(dialog(), "<none>");
        if (!row.network) {
            EXPECT_NE(dialog().find("合成失败了"), std::string::npos);
        }
        EXPECT_EQ(Global::instance()->UserInfo->TriggerStatus, 8 | 2) << "set here, not sent";
        EXPECT_EQ(requests("UpdateTriggerStatus"), 0);
        closeDialog();
        screen->CloseLayer();
        advance(1);
    }
}

// A new player with three ordinary coaches of one quality he can pay for: the tutorial leads through the
// tab, the three slots and the button, and explains the result.
TEST_F(CoachMergeTab, TheTutorialLeadsThroughTheFirstMerge) {
    Global::instance()->UserInfo->TriggerStatus = 8;
    ASSERT_NE(open({{1, 2}, {2, 2}, {3, 2}, {4, 3}}), nullptr);
    EXPECT_EQ(screen->getMergeGuideQuality(), 2);
    answer("/Coach/JoinCoach", coachObject({1, 3}));
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(::testing::Message() << "step " << step + 1);
        GuideLayer* tip = guide();
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(tip->getCircleButton(), nullptr);
        tap(centreOf(tip->getCircleButton()));
        advance(0.3f);
        if (step == 0) {
            EXPECT_EQ(screen->getCurrentTab(), L::kTabMerge);
        }
        if (step >= 1 && step <= 3) {
            EXPECT_EQ(screen->getJoinSlots()->count(), static_cast<unsigned>(step));
        }
    }
    EXPECT_EQ(requests("/Coach/JoinCoach"), 1) << "the last step presses merge";
    advance(1.2f);
    // The result's explanation, once: the bit is set locally.
    GuideLayer* result = guide();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->getLeftButton(), nullptr);
    EXPECT_TRUE(Global::instance()->UserInfo->TriggerStatus & 2);
}

}  // namespace
}  // namespace halltest
