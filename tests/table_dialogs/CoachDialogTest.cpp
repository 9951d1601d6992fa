// Tests of the coach choice dialog stacked on a scene root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/table/coach/CMenuTalent.h"
#include "game/table/dialogs/CCoachItem.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/ui/CMenuLayer.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "tests/support/GoldenFrame.h"
#include "tests/table_dialogs/DialogsFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace {

// Opens CDlgSetCoach on a scene root and checks how grid, selection and detail panel follow from a
// few calls. SetGrid makes the cells, open or locked, SetCoachInfos puts records into them by
// index, and a tap or SetCurCoachID selects one and fills the panel. That order matters, since a
// record without a cell is dropped and its id can't be selected. Start and Save hand the selected
// record to the listener and close the dialog; the listener notes each call as text, so a test can
// compare what was reported and in what order.
struct Listener : CDlgSetCoachListener {
    void DlgSetCoachSave(tagCOACH_INFO* c) override { calls.push_back("save:" + std::to_string(c->CoachID)); }
    void DlgSetCoachStart(tagCOACH_INFO* c) override {
        calls.push_back("start:" + std::to_string(c->CoachID));
    }
    std::vector<std::string> calls;
};

std::string text(eng::Node* parent, int tag) {
    eng::Node* n = parent->getChildByTag(tag);
    if (auto* l = dynamic_cast<eng::LabelTTF*>(n)) return l->getString();
    if (auto* b = dynamic_cast<eng::LabelBMFont*>(n)) return b->getString();
    return "<none>";
}

class CoachDialog : public dialogstest::DialogsFixture {
protected:
    void SetUp() override {
        DialogsFixture::SetUp();
        root = runRoot(uitest::Root::create());
        // The listener is handed over by address and is a member of the fixture, so it stays valid
        // through the whole test. The pointer kept in dlg is not retained here.
        dlg = CDlgSetCoach::create(&listener, GAME_TYPE_CB);
        ASSERT_NE(dlg, nullptr);
        root->AddTopLayer(dlg, CTopLayer::kEntranceNone, nullptr, true);
        steps(2);
    }
    // n coaches with ids 11, 12, ...
    void fill(int open, int total, int n) {
        // The grid comes first, because records are placed into cells that already exist.
        dlg->SetGrid(open, total);
        records.clear();
        for (int i = 0; i < n; ++i) records.push_back(coach({coachtest::kEveryMode}, 11 + i));
        // data() is taken after the loop, because a growing vector may move its elements.
        dlg->SetCoachInfos(records.data(), n);
    }
    // Taps the centre of a cell in world coordinates, so the touch meets the same clipping as a
    // player's. The function returns void because ASSERT_NE requires it, and a failed assertion
    // leaves this helper, not the calling test.
    void tapCell(int slot) {
        CCoachItem* cell = dlg->GetCell(slot);
        ASSERT_NE(cell, nullptr);
        tap(cell->convertToWorldSpace(
            eng::Point(cell->getContentSize().width / 2, cell->getContentSize().height / 2)));
    }
    bool panelEmpty() {
        eng::MenuItem* item = dlg->MenuItem(CDlgSetCoach::kTagCoach);
        return item && !item->isVisible() && text(dlg, CDlgSetCoach::kTagName).empty();
    }

    uitest::Root* root = nullptr;
    Listener listener;
    CDlgSetCoach* dlg = nullptr;
    std::vector<tagCOACH_INFO> records;
};

TEST_F(CoachDialog, GridOfNineHasTwoRowsWithTheLastFiveLocked) {
    EXPECT_EQ(dlg->GetGameType(), GAME_TYPE_CB);
    dlg->SetGrid(4, 9);
    // Cells are squares of side s, as many to a row as kColumns says. With six columns, nine cells
    // need two rows, so content and view are both 2 * s high.
    const float s = dlg->GetTableView()->getViewSize().width / CDlgSetCoach::kColumns;
    EXPECT_FLOAT_EQ(dlg->GetTableView()->getContentSize().height, 2 * s);
    EXPECT_FLOAT_EQ(dlg->GetTableView()->getViewSize().height, 2 * s);
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(dlg->GetCell(i), nullptr) << i;
        // Slots below the open count are free: 0 to 3 are open, 4 to 8 locked.
        EXPECT_EQ(dlg->GetCell(i)->IsLocked(), i >= 4) << i;
    }
    EXPECT_EQ(dlg->GetCell(9), nullptr);
    // Cell 6 opens the second row from the top.
    EXPECT_FLOAT_EQ(dlg->GetCell(6)->getPositionX(), s / 2);
    EXPECT_FLOAT_EQ(dlg->GetCell(6)->getPositionY(), s / 2);
    // y grows upwards, so the first row has the higher centre: 1.5 * s against s / 2 for the
    // second.
    EXPECT_FLOAT_EQ(dlg->GetCell(0)->getPositionY(), 1.5f * s);

    CCoachItem* kept = dlg->GetCell(3);
    dlg->SetGrid(6, 9);
    EXPECT_EQ(dlg->GetCell(3), kept);
    EXPECT_TRUE(dlg->GetCell(4)->IsLocked());  // an existing cell stays as it was
}

TEST_F(CoachDialog, CurrentCoachIdSelectsItsCellOnly) {
    fill(6, 6, 3);
    // The ids are 11, 12 and 13. An unknown id selects nothing, leaves the panel empty and gives a
    // coach record with id 0.
    dlg->SetCurCoachID(99);
    EXPECT_EQ(dlg->GetSelectedSlot(), -1);
    EXPECT_TRUE(panelEmpty());
    EXPECT_EQ(dlg->GetCurCoachInfo().CoachID, 0);

    dlg->SetCurCoachID(12);
    EXPECT_EQ(dlg->GetSelectedSlot(), 1);
    EXPECT_EQ(dlg->GetCurCoachInfo().CoachID, 12);
    EXPECT_EQ(text(dlg, CDlgSetCoach::kTagName), "教练");
    EXPECT_TRUE(dlg->MenuItem(CDlgSetCoach::kTagCoach)->isVisible());
    EXPECT_EQ(text(dlg, CDlgSetCoach::kTagRecover), "运气回复 7");
    EXPECT_EQ(text(dlg, CDlgSetCoach::kTagRecoverBonus), "(+3)");
    EXPECT_EQ(text(dlg, CDlgSetCoach::kTagDouble), "运气翻倍 15%");
    EXPECT_EQ(text(dlg, CDlgSetCoach::kTagDoubleBonus), "");  // no doubling bonus
    auto* talent = dynamic_cast<CMenuTalent*>(dlg->MenuItem(CDlgSetCoach::kTagTalent0));
    ASSERT_NE(talent, nullptr);
    ASSERT_NE(talent->GetTalentInfo(), nullptr);
    EXPECT_EQ(talent->GetTalentInfo()->ID, coachtest::kEveryMode);
}

TEST_F(CoachDialog, QualityNameCarriesTheRareMark) {
    // With the same quality 5, Rare 2 adds the mark and Rare 1 does not, and neither does Rare 0
    // on quality 1.
    struct Case {
        int quality, rare;
        const char* shown;
    } cases[] = {{5, 2, "传奇·稀有"}, {5, 1, "传奇"}, {1, 0, "普通"}};
    dlg->SetGrid(3, 3);
    for (int i = 0; i < 3; ++i) {
        tagCOACH_INFO c = coach({}, 20 + i);
        c.Quality = cases[i].quality;
        c.Rare = cases[i].rare;
        records.push_back(c);
    }
    dlg->SetCoachInfos(records.data(), 3);
    for (int i = 0; i < 3; ++i) {
        dlg->SetCurCoachID(20 + i);
        EXPECT_EQ(text(dlg, CDlgSetCoach::kTagQuality), cases[i].shown);
    }
}

TEST_F(CoachDialog, TapSelectsOnceAndAgainChangesNothing) {
    fill(6, 6, 2);
    tapCell(1);
    ASSERT_EQ(dlg->GetSelectedSlot(), 1);
    EXPECT_EQ(sound.presses, 1);
    // A second tap on the selected cell must neither clear the selection nor add another frame.
    tapCell(1);
    EXPECT_EQ(dlg->GetSelectedSlot(), 1);
    int frames = 0;
    // The frames are counted over all children, because getChildByTag would return one match and
    // miss a duplicate.
    for (eng::Node* n : dlg->GetCell(1)->GetCoachItem()->getChildren())
        frames += n->getTag() == CMenuCoach::kTagSelect;
    EXPECT_EQ(frames, 1);

    tapCell(0);
    EXPECT_EQ(dlg->GetSelectedSlot(), 0);
    EXPECT_EQ(dlg->GetCell(1)->GetCoachItem()->getChildByTag(CMenuCoach::kTagSelect), nullptr);
}

TEST_F(CoachDialog, StartWithoutSelectionToastsAndStaysOpen) {
    fill(6, 6, 2);
    dlg->OnBtnStart(dlg);
    auto* toast = dynamic_cast<Toast*>(dlg->getChildByTag(ui::kTagToast));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "请先选择一个教练");
    EXPECT_FLOAT_EQ(toast->getDuration(), CDlgSetCoach::kToastSeconds);
    // Save without a selection is refused like Start: no call to the listener and no closing.
    dlg->OnBtnSave(nullptr);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FALSE(dlg->isClosing());

    dlg->SetCurCoachID(12);
    dlg->OnBtnStart(dlg);
    // Comparing the whole vector also shows that the two refused presses left no call behind.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"start:12"});
    EXPECT_TRUE(dlg->isClosing());
}

TEST_F(CoachDialog, SaveReportsTheChoiceAndCloses) {
    fill(6, 6, 2);
    dlg->SetCurCoachID(11);
    dlg->OnBtnSave(nullptr);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"save:11"});
    EXPECT_TRUE(dlg->isClosing());
}

TEST_F(CoachDialog, RecordsBeyondTheCellsAreIgnored) {
    // Five records, ids 11 to 15, meet two cells, which take 11 and 12. Id 14 has no cell and so
    // can't be selected.
    fill(2, 2, 5);
    EXPECT_EQ(dlg->GetCell(2), nullptr);
    EXPECT_EQ(dlg->GetCell(1)->GetCoachInfo().CoachID, 12);
    dlg->SetCurCoachID(14);
    EXPECT_EQ(dlg->GetSelectedSlot(), -1);
    // Counts from the server are bounded, a negative one lays out nothing.
    dlg->SetGrid(0, -5);
    dlg->SetGrid(0, 1 << 30);
    // The huge total is cut to kMaxCells, so the last cell has the index kMaxCells - 1.
    EXPECT_EQ(dlg->GetCell(CDlgSetCoach::kMaxCells), nullptr);
    EXPECT_NE(dlg->GetCell(CDlgSetCoach::kMaxCells - 1), nullptr);
}

TEST_F(CoachDialog, CellsScrolledOutOfTheViewCannotBeHit) {
    fill(18, 18, 18);
    // Three rows in a two-row view: the third is below the view, clipped.
    const eng::Rect view = dlg->GetTableView()->getViewRect();
    // Six to a row, 18 cells make three rows, and slot 12 is the first of the third.
    CCoachItem* hidden = dlg->GetCell(12);
    const eng::Point below = hidden->convertToWorldSpace(
        eng::Point(hidden->getContentSize().width / 2, hidden->getContentSize().height / 2));
    ASSERT_FALSE(view.containsPoint(below));
    tapCell(12);
    EXPECT_EQ(dlg->GetSelectedSlot(), -1);
    // The tap on the clipped cell must not count as a wish to leave the dialog either.
    EXPECT_FALSE(dlg->isClosing());

    // Scrolled to the end, the third row shows and the first is out of sight.
    dlg->GetTableView()->setContentOffset(eng::Point(0, 0), false);
    steps(1);
    // Offset 0 lines up the lower edges of content and view, so rows two and three show. Slot 0
    // now lies above the view and its tap is ignored, while slot 12 takes one.
    tapCell(0);
    EXPECT_EQ(dlg->GetSelectedSlot(), -1);
    tapCell(12);
    EXPECT_EQ(dlg->GetSelectedSlot(), 12);
}

TEST_F(CoachDialog, TipsOpenOnlyForACoachOrATalent) {
    eng::MenuItem* coachItem = dlg->MenuItem(CDlgSetCoach::kTagCoach);
    // Slot 6 is the last of the seven talent slots. It stays empty below too, because the coach
    // used there has a single talent.
    eng::MenuItem* emptyTalent = dlg->MenuItem(CDlgSetCoach::kTagTalent0 + 6);
    dlg->OnBtnCoachDown(coachItem);
    EXPECT_EQ(dlg->getChildByTag(CDlgSetCoach::kTagCoachTip), nullptr);

    fill(6, 6, 1);
    dlg->SetCurCoachID(11);
    dlg->OnBtnCoachDown(coachItem);
    EXPECT_NE(dlg->getChildByTag(CDlgSetCoach::kTagCoachTip), nullptr);
    dlg->OnBtnCoachUp(coachItem);
    EXPECT_EQ(dlg->getChildByTag(CDlgSetCoach::kTagCoachTip), nullptr);

    dlg->OnBtnTalentDown(emptyTalent);
    EXPECT_EQ(dlg->getChildByTag(CDlgSetCoach::kTagTalentTip), nullptr);
    dlg->OnBtnTalentDown(dlg->MenuItem(CDlgSetCoach::kTagTalent0));
    EXPECT_NE(dlg->getChildByTag(CDlgSetCoach::kTagTalentTip), nullptr);
    // The release handler takes a null sender: it removes whichever talent tip is open.
    dlg->OnBtnTalentUp(nullptr);
    EXPECT_EQ(dlg->getChildByTag(CDlgSetCoach::kTagTalentTip), nullptr);
}

}  // namespace

namespace {

// The dialog as a player meets it: a coach of every talent slot selected among locked and open places.
TEST_F(CoachDialog, GoldenACoachOfSevenTalents) {
    // Six open places of nine with three records give all three kinds of cell in one picture:
    // filled, open but empty, and locked.
    dlg->SetGrid(6, 9);
    records.clear();
    for (int i = 0; i < 3; ++i) {
        tagCOACH_INFO c = coach({coachtest::kEveryMode, coachtest::kLargeTalent, coachtest::kLargeTalent2,
                                 coachtest::kChallengeOnly, coachtest::kVersusOnly, coachtest::kEveryMode,
                                 coachtest::kLargeTalent},
                                11 + i);
        c.Quality = 1 + i;
        // Just the first coach, the one selected below, gets the Rare value that adds the mark to
        // the quality name.
        c.Rare = i == 0 ? 2 : 0;
        c.PowerRpDouble = 4;
        records.push_back(c);
    }
    dlg->SetCoachInfos(records.data(), 3);
    dlg->SetCurCoachID(11);
    // Steps well past the selection, so the picture shows a settled dialog.
    steps(30);
    ddztest::expectGoldenFrame("table_dialogs", "coach_dialog");
}

}  // namespace
