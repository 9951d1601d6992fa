// Pieces the tests of the desktop tour share: the album of photographs (each against its golden, kept for
// the contact sheet when asked), what stands on top of a layer, the back key closing it, and a button held.
#pragma once

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "game/ui/CTopLayer.h"
#include "game/ui/BaseScene.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/support/GoldenFrame.h"

namespace ddztest {

// Each photograph against tests/desktop/golden/tour/<name>.png (or a golden of the same picture that another
// desktop test takes), and kept for the contact sheet when asked.
class Album {
public:
    Album() {
        const char* folder = getenv("DDZ_TOUR_SHOTS");
        if (!folder || !*folder) return;
        folder_ = folder;
        mkdir(folder_.c_str(), 0755);
        list_.open(folder_ + "/screens.txt", std::ios::trunc);
    }
    // golden names another test's golden of the same screen in the same state (an identical picture). A
    // table on screen is held still first (holdTableStill).
    void shot(const std::string& name, const std::string& caption, const std::string& golden = "") {
        SCOPED_TRACE(name);
        holdTableStill(DesktopDriver::runningScene());
        ddztest::expectGoldenFrame("desktop", golden.empty() ? "tour/" + name : golden);
        taken_.push_back(name);
        if (folder_.empty()) return;
        const std::string file = name + ".png";
        EXPECT_EQ(IMG_SavePNG(eng::Director::getInstance()->frameSurface(), (folder_ + "/" + file).c_str()),
                  0);
        list_ << file << '\t' << caption << '\n';
        list_.flush();
    }
    bool taken(const std::string& name) const {
        return std::find(taken_.begin(), taken_.end(), name) != taken_.end();
    }
    std::size_t count() const { return taken_.size(); }

private:
    std::string folder_;
    std::ofstream list_;
    std::vector<std::string> taken_;
};

// A photograph of a room without its falling cards: they stand where the frames that the server's replies
// took have moved them, which a loaded machine changes.
inline void roomShot(Album& album, BaseScene* room, const std::string& name, const std::string& caption) {
    eng::Node* falling = room->GetCardDrop();
    if (falling) falling->setVisible(false);
    album.shot(name, caption);
    if (falling) falling->setVisible(true);
}

// What stands on top of a layer's stack, when it is of the kind.
template <typename T>
T* topOf(CTopLayer* layer) {
    return layer && !layer->getStack().empty() ? dynamic_cast<T*>(layer->getStack().back()) : nullptr;
}

// The back key closes what a room or a table shows on top; false when it stays.
inline bool backCloses(DesktopDriver& driver, CTopLayer* layer) {
    const std::size_t before = layer->getStack().size();
    driver.pressKey(SDLK_ESCAPE);
    return settle(driver, 20) && layer->getStack().size() < before;
}

// The mouse held down on a node for some frames (what shows while a button is held is photographed by
// during), then let go.
inline void holdOn(DesktopHost& host, eng::Node* node, const std::function<void()>& during) {
    const eng::Size size = node->getContentSize();
    const eng::Point pixel = eng::Director::getInstance()->pointsToPixels(
        node->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2)));
    SDL_Event e = {};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(pixel.y);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.state = SDL_PRESSED;
    host.handleEvent(e);
    during();
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    host.handleEvent(e);
}

}  // namespace ddztest
