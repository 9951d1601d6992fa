// The coach screen of the desktop game headless against the test web service and the lobby server in their
// serve modes, as a new player at the mouse meets it: the hall's coach button, the talent guide followed
// through to the talent dialog, the list with a detail, three coaches in the merge slots, a main coach and a
// material on the strengthen tab, a draw stopped on the drawn coach, and the close back to the hall.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/coach/CaochMoveInfo.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/coach/CoachWidgets.h"
#include "game/lobby/coach/LearnTalentLayer.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";
// The draw strip's qualities come from this seed, so that the photograph of the stopped strip is the same
// in every run.
constexpr long kStripSeed = 20150301;

using ddztest::settle;

// The guide standing over the layer, once its picture can be pressed; null otherwise.
GuideLayer* guideOver(BaseLayer* layer) {
    if (!layer || layer->getStack().empty()) return nullptr;
    auto* guide = dynamic_cast<GuideLayer*>(layer->getStack().back());
    return guide && DesktopDriver::pressable(guide->getCircleButton()) ? guide : nullptr;
}

// A click on the guide's picture, delivered by the next frame: the guide closes and its step runs (the next
// guide, if any, is stacked on the same frame).
void pressGuide(DesktopDriver& driver, GuideLayer*& guide) {
    driver.click(guide->getCircleButton());
    guide = nullptr;
    driver.frame();
}

// The list item of the coach with that id; null when the list has none.
MenuCoach* listItem(CoachLayer* screen, int coachId) {
    for (int i = 0; MenuCoach* item = screen->getListItem(i); ++i)
        if (item->getCoachInfo() && item->getCoachInfo()->CoachID == coachId) return item;
    return nullptr;
}

// The coach whose card fills the slot, 0 for an empty slot.
int inSlot(CaochMoveInfo* move) {
    CoachItem* card = move ? move->getSlotItem() : nullptr;
    return card && card->getCoachInfo() ? card->getCoachInfo()->CoachID : 0;
}

class CoachDesktop : public ::testing::Test {
protected:
    void golden(const std::string& name) { ddztest::expectGoldenFrame("desktop", name); }
};

// One process, one host (the application is made once per process). The goldens guard against change; each
// was looked at when it was made.
TEST_F(CoachDesktop, TheHallsCoachButtonEveryTabAndBack) {
    const ddztest::ScratchDir dir("ddz_desktop_coach");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;

        // The coach button; the screen asks for the capacity, then the list.
        driver.click(hall->MenuItem(MainScene::kTagCoach));
        CoachLayer* screen = nullptr;
        GuideLayer* guide = nullptr;
        // The serve-mode service answers its defaults and takes no scripts: its user has TriggerStatus 0,
        // level 3 and 2000 gold, so the list's reply opens the talent guide, which a new player follows
        // through by clicks: the first coach, then its first talent, then the dialog's upgrade.
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                screen = driver.find<CoachLayer>();
                return screen && screen->isLoaded() && (guide = guideOver(screen)) != nullptr;
            },
            2000))
            << "the coach screen showed no talent guide";
        ASSERT_EQ(screen->getCoachList().size(), 7u);
        ASSERT_TRUE(settle(driver, 20));
        pressGuide(driver, guide);
        ASSERT_TRUE(driver.stepUntil([&] { return (guide = guideOver(screen)) != nullptr; }, 100))
            << "the guide did not go on to the talent";
        ASSERT_TRUE(settle(driver, 20));
        pressGuide(driver, guide);
        LearnTalentLayer* talents = nullptr;
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                talents = driver.find<LearnTalentLayer>();
                return (guide = guideOver(talents)) != nullptr;
            },
            100))
            << "the talent dialog opened without its guide";
        CCoachInfo* coach = talents->getCoach();
        ASSERT_NE(coach, nullptr);
        const int learnt = coach->TotalLearnStar;
        ASSERT_TRUE(settle(driver, 20));  // the dialog's entrance has settled
        pressGuide(driver, guide);
        ASSERT_TRUE(driver.stepUntil([&] { return coach->TotalLearnStar == learnt + 1; }, 200))
            << "the guided upgrade was not answered";
        // The upgrade's wealth carries a higher title than the login's: the game tells the player of it
        // over the dialog, and "知道了" closes it.
        UpPriceTitleLayer* title = nullptr;
        eng::MenuItem* know = nullptr;
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                title = driver.find<UpPriceTitleLayer>();
                know = DesktopDriver::findIn<eng::MenuItem>(title);
                return DesktopDriver::pressable(know);
            },
            200))
            << "no new title told";
        ASSERT_TRUE(settle(driver, 20));
        driver.click(know);
        ASSERT_TRUE(driver.stepUntil([&] { return !driver.find<UpPriceTitleLayer>(); }, 100));
        ASSERT_TRUE(settle(driver, 40));  // the success toast has gone
        EXPECT_TRUE(talents->getStack().empty());
        golden("coach_talent");

        // The dialog's close: the list with the guided coach's detail.
        driver.click(talents->getCloseButton());
        talents = nullptr;
        ASSERT_TRUE(driver.stepUntil([&] { return !driver.find<LearnTalentLayer>(); }, 100));
        ASSERT_TRUE(settle(driver, 20));
        EXPECT_EQ(screen->getCurrentTab(), CoachLayer::kTabDetail);
        EXPECT_EQ(screen->getCurrentCoach(), coach);
        EXPECT_TRUE(screen->getStack().empty());
        golden("coach_detail");

        // The merge tab: the three coaches of Quality 3, the first the main one.
        driver.click(screen->getTabItem(CoachLayer::kTabMerge));
        ASSERT_TRUE(settle(driver, 10));
        ASSERT_EQ(screen->getCurrentTab(), CoachLayer::kTabMerge);
        for (int id : {3, 4, 5}) {
            MenuCoach* item = listItem(screen, id);
            ASSERT_NE(item, nullptr) << "coach " << id;
            driver.click(item);
            ASSERT_TRUE(settle(driver, 10));
        }
        EXPECT_EQ(inSlot(screen->getJoinCaochMoveInfo(CoachLayer::kSlotMain)), 3);
        EXPECT_EQ(inSlot(screen->getJoinCaochMoveInfo(CoachLayer::kSlotMaterial1)), 4);
        EXPECT_EQ(inSlot(screen->getJoinCaochMoveInfo(CoachLayer::kSlotMaterial2)), 5);
        ASSERT_TRUE(settle(driver, 20));
        EXPECT_TRUE(screen->getJoinButton()->isEnabled());
        golden("coach_merge");

        // The strengthen tab: legendary coach 8 the main one, 9 (never strengthened) the material.
        driver.click(screen->getTabItem(CoachLayer::kTabStreng));
        ASSERT_TRUE(settle(driver, 10));
        ASSERT_EQ(screen->getCurrentTab(), CoachLayer::kTabStreng);
        for (int id : {8, 9}) {
            MenuCoach* item = listItem(screen, id);
            ASSERT_NE(item, nullptr) << "coach " << id;
            driver.click(item);
            ASSERT_TRUE(settle(driver, 10));
        }
        EXPECT_EQ(inSlot(screen->getStrengCaochMoveInfo(CoachLayer::kSlotMain)), 8);
        EXPECT_EQ(inSlot(screen->getStrengCaochMoveInfo(CoachLayer::kSlotMaterial1)), 9);
        ASSERT_TRUE(settle(driver, 20));
        EXPECT_TRUE(screen->getStrengButton()->isEnabled());
        golden("coach_streng");

        // The draw tab on a seeded strip; the draw button buys the draw goods, the strip spins until the
        // reply's coach stands in its middle cell, and the congratulation's OK leaves the strip to be seen.
        screen->setDrawSeed(kStripSeed);
        driver.click(screen->getTabItem(CoachLayer::kTabDraw));
        ASSERT_TRUE(driver.stepUntil([&] { return DesktopDriver::pressable(screen->getDrawButton()); }, 200))
            << "the draw tab has no draw button";
        ASSERT_TRUE(settle(driver, 10));
        driver.click(screen->getDrawButton());
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                return screen->getDrawState() == CoachLayer::kDrawFinished && driver.mustDialog() &&
                       DesktopDriver::pressable(driver.mustDialog()->MenuItem(InfoDialog::kTagOk));
            },
            2000))
            << "the strip did not stop on a drawn coach";
        ASSERT_NE(screen->getDrawnCoach(), nullptr);
        EXPECT_EQ(screen->getDrawnCoach()->CoachID, 10);
        EXPECT_EQ(screen->getDrawOffset(), -screen->getDrawTarget());
        driver.click(driver.mustDialog()->MenuItem(InfoDialog::kTagOk));
        ASSERT_TRUE(driver.stepUntil([&] { return driver.mustDialog() == nullptr; }, 100));
        ASSERT_TRUE(settle(driver, 20));
        golden("coach_draw");

        // The close button: the hall alone again.
        driver.click(screen->getCloseButton());
        screen = nullptr;
        ASSERT_TRUE(driver.stepUntil(
            [&] { return driver.hall() && driver.hall()->getStack().empty() && !driver.find<CoachLayer>(); },
            200))
            << "closing the coach screen did not lead to the hall";
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
