// The daily sign-in on the desktop tour: the dialog that the hall opens by itself when a player who has not
// signed in today comes back to it after the first visit (the first visit on a device shows the day's task
// alone), photographed once its streak has come and the hall's notices have gone, then closed as a player
// closes it.
#pragma once

#include <gtest/gtest.h>

#include "desktop/DesktopDriver.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/signin/SigninLayer.h"
#include "game/ui/UiTags.h"
#include "tests/desktop/TourSteps.h"

namespace ddztest {

inline void signinTour(DesktopDriver& driver, Album& album) {
    MainScene* hall = nullptr;
    SigninLayer* dialog = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            hall = driver.hall();
            dialog = topOf<SigninLayer>(hall);
            return dialog && dialog->getPanel() && !dialog->IsLoadingIconVisible() &&
                   !hall->getChildByTag(ui::kTagToast);
        },
        600))
        << "the hall of a day not signed in showed no sign-in";
    ASSERT_TRUE(settle(driver, 20));
    album.shot("signin", "daily sign-in");
    ASSERT_TRUE(backCloses(driver, hall));
}

}  // namespace ddztest
