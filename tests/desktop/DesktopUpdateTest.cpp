// The in-app updater of the desktop game headless against the test web service in its serve mode with an
// optional update offered, as a player at the mouse meets it: the updater over the start screen, the download
// held at a quarter and photographed, released, checked and handed to the logged install, then cancel and the
// hall.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/StartScene.h"
#include "game/lobby/update/CUpdateLayer.h"
#include "game/session/CurlDown.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "sdk/javaside/DesktopJavaSide.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

using ddztest::settle;

// 4 MiB offered, held after its first MiB: the bar at a quarter and "1.00MB/4.00MB" in every run.
const char* const kOffer = "optional,size=4194304,held=1048576";

// One process, one host (the application is made once per process, as on a phone). The golden guards against
// change; it was looked at when it was made.
TEST(DesktopUpdate, AnOptionalUpdateDownloadsChecksIsInstalledAndCancelLeadsToTheHall) {
    const ddztest::ScratchDir dir("ddz_desktop_update");
    ddztest::DesktopServices services(dir.path(), ddztest::ModeServers().offerUpdate(kOffer));
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    const std::string web = "http://127.0.0.1:" + std::to_string(services.webPort());
    DesktopHost host;
    ASSERT_TRUE(services.startGame(host, dir.file("data")));
    CUpdateLayer::setRetryPause(0);
    DesktopDriver driver(host, 0.05f);
    eng::LogCapture log;

    CUpdateLayer* updater = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            updater = driver.find<CUpdateLayer>();
            return updater && DesktopDriver::pressable(updater->downloadButton());
        },
        400))
        << "the offer opened no updater";
    EXPECT_FALSE(updater->isForced());
    ASSERT_TRUE(settle(driver, 20));

    driver.click(updater->downloadButton());
    ASSERT_TRUE(driver.stepUntil([&] { return updater->getPercent() >= 25.0; }, 2000, 20000))
        << "the download did not reach its held share";
    ASSERT_TRUE(settle(driver, 5));
    EXPECT_DOUBLE_EQ(updater->getPercent(), 25.0);
    EXPECT_EQ(updater->getProgressText(), "1.00MB/4.00MB");
    ddztest::expectGoldenFrame("desktop", "updater_download");

    // The rest of the package; the check passes and the desktop's installer is asked (and logs it).
    // (A GET of its own: a size probe would set the length the running download measures its share by.)
    auto* release = new CurlDown(web + "/dl/release/go", dir.path() + "/", "released.txt");
    release->autorelease();
    EXPECT_TRUE(release->download());
    const std::string package = updater->getDownloadDirectory() + "download.apk";
    ASSERT_TRUE(
        driver.stepUntil([&] { return log.contains("java side: initallApk " + package); }, 2000, 20000))
        << "the package was not handed to the installer";
    ASSERT_TRUE(driver.stepUntil([&] { return DesktopDriver::pressable(updater->leftButton()); }, 100));
    EXPECT_EQ(updater->getNoticeText(), "");
    EXPECT_DOUBLE_EQ(updater->getPercent(), 100.0);
    EXPECT_EQ(updater->getProgressText(), "");
    const std::vector<std::string> asked = host.javaSide()->requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "initallApk " + package);

    // Cancel: the updater closes and the start screen loads on into the hall.
    driver.click(updater->leftButton());
    updater = nullptr;
    ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() != nullptr; }, 2000))
        << "cancel did not lead to the hall";
    EXPECT_EQ(driver.find<CUpdateLayer>(), nullptr);
    CUpdateLayer::setRetryPause(0.5);
}

}  // namespace
