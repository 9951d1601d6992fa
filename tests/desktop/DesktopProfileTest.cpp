// The profile of the desktop game headless against the test web service and the lobby server in their serve
// modes, as a player at the mouse meets it: the hall's head picture, the profile with the service's role
// information and cups, the edit-role button to the portrait carousel, its right arrow, and its cancel back
// to the hall.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "game/lobby/MainScene.h"
#include "game/session/Global.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/TourProfileSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";

using ddztest::settle;

class ProfileDesktop : public ::testing::Test {
protected:
    void golden(const std::string& name) { ddztest::expectGoldenFrame("desktop", name); }
};

// One process, one host (the application is made once per process). The goldens guard against change; each
// was looked at when it was made.
TEST_F(ProfileDesktop, TheHallsHeadPictureTheProfileTheCarouselAndBack) {
    const ddztest::ScratchDir dir("ddz_desktop_profile");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;

        // The head picture: the profile with the service's record (club 3, worth 900, one role change and two
        // name changes left, two cups).
        RoleLayer* profile = ddztest::profileFromHead(driver, hall);
        ASSERT_NE(profile, nullptr) << "the head picture opened no profile with its information";
        EXPECT_EQ(profile->getFrom(), FROM_TYPE_LOBBY);
        EXPECT_EQ(profile->getCupCount(), 2);
        EXPECT_EQ(Global::instance()->UserInfo->ClubID, 3);
        EXPECT_TRUE(DesktopDriver::pressable(profile->getEditName()));
        golden("profile");

        // The edit-role button: the carousel with the user's role in front.
        const int role = Global::instance()->UserInfo->AvatarID;
        RoleSelectScene* carousel = ddztest::carouselFromProfile(driver, profile);
        ASSERT_NE(carousel, nullptr) << "the edit-role button opened no carousel";
        EXPECT_FALSE(carousel->isCreateMode());
        EXPECT_EQ(carousel->getCurrRomeID(), role);
        if (eng::Node* falling = carousel->GetCardDrop()) falling->setVisible(false);
        golden("carousel");
        if (eng::Node* falling = carousel->GetCardDrop()) falling->setVisible(true);

        // The right arrow turns one step; cancel returns to the hall with the role unchanged.
        driver.click(carousel->MenuItem(RoleSelectScene::kTagArrowRight));
        ASSERT_TRUE(driver.stepUntil(
            [] { return rolering::ring().moveCount == 0 && rolering::ring().movePart == 72; }, 200));
        EXPECT_NE(carousel->getCurrRomeID(), role);
        driver.click(carousel->MenuItem(RoleSelectScene::kTagCancel));
        ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() && !driver.find<RoleSelectScene>(); }, 600))
            << "the carousel's cancel did not lead back to the hall";
        EXPECT_EQ(Global::instance()->UserInfo->AvatarID, role);
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
