// The hall's round trips to the offline table as a player makes them, logged in against the test web
// service and the lobby server (serve modes, free ports): once back in the hall, what the engine keeps of
// pictures is the same after every trip, however long the table ran.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/MainScene.h"
#include "game/session/Global.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/support/ScratchDir.h"

namespace {

// What the hall holds of pictures: the cached ones and their kept stretches.
struct Kept {
    std::size_t pictures = 0;
    std::size_t stretchPixels = 0;
};

Kept keptNow() {
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    return {cache->count(), cache->keptStretchPixels()};
}

TEST(HallRoundTrip, TheHallKeepsTheSameAfterEveryTripHoweverLongTheTableRan) {
    const ddztest::ScratchDir dir("ddz_hall_round_trip");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    DesktopHost host;
    ASSERT_TRUE(services.startGame(host, dir.file("data")));
    // A player who logged in before: the saved ticket leads to the hall.
    eng::UserDefault::getInstance().setStringForKey("Ticket", "ticket-abc+/=");
    eng::UserDefault::getInstance().flush();
    srand48(20261227);  // the deal and the table's players draw from this seed
    DesktopDriver driver(host, 0.05f);
    ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() && Global::instance()->IsLogin(); }, 3000))
        << "the start screen did not lead to the hall";

    // One trip, a while longer at the table each time (its deal and its players' figures reach pictures and
    // sizes of the sheets the hall holds that the trips before did not); tells whether the hall opened a
    // panel of its own once back.
    int trips = 0;
    bool panelOnReturn = false;
    const auto trip = [&] {
        if (!driver.closeHallPanels() || !driver.enterOffline(600)) return false;
        driver.settle(40 * ++trips);
        if (!driver.leaveTable(600)) return false;
        // What the table left goes at the sweeps after the switch and at the next ones.
        driver.settle(3 * static_cast<int>(eng::Director::kSweepFrames));
        panelOnReturn = driver.hall() && !driver.hall()->getStack().empty();
        if (!driver.closeHallPanels()) return false;
        driver.settle(3 * static_cast<int>(eng::Director::kSweepFrames));
        return true;
    };
    // The first visits take the first of everything, and the hall opens panels of its own on its first
    // returns (whose pictures a panel closed keeps, as any screen does, until the hall is left); from the
    // first return without one, a trip starts from the hall as the one before left it.
    do {
        ASSERT_TRUE(trip()) << "round trip " << trips << " did not come back";
    } while (panelOnReturn && trips < 6);
    ASSERT_FALSE(panelOnReturn) << "the hall opened a panel on every return";
    const Kept before = keptNow();
    ASSERT_GT(before.stretchPixels, 0u) << "the hall draws from kept stretches";

    for (const int last = trips + 4; trips < last;) {
        ASSERT_TRUE(trip()) << "round trip " << trips << " did not come back";
        const Kept now = keptNow();
        EXPECT_EQ(now.pictures, before.pictures) << "round trip " << trips;
        EXPECT_EQ(now.stretchPixels, before.stretchPixels) << "round trip " << trips;
    }
}

}  // namespace
