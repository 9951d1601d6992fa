// The generated sheets and pictures in the engine's sprite-frame and texture caches, and golden frames
// of a dealt hand and a dialog drawn by the headless director.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/resources/HeadlessTree.h"
#include "tests/support/GoldenFrame.h"

namespace {

// Pixels of a length in design points: the 854 x 480 resources for the 1280 x 720 design.
int px(int points) {
    // The factor is two thirds, rounded to the nearest pixel: 100 points give 67. The floor of 1
    // keeps a length from vanishing, so 0 points also give 1.
    return std::max(1, static_cast<int>(std::lround(points * 480.0 / 720.0)));
}

struct FrameEntry {
    std::string name;
    int w = 0, h = 0;  // pixels
};
struct SheetEntry {
    std::string plist;
    std::vector<FrameEntry> frames;
};

struct Manifest {
    std::vector<SheetEntry> sheets;
    std::vector<std::string> pictures;
};

// One pass over the lines in file order. That order decides ownership: the sheet is not read from
// a frame line, so a frame goes to the last sheet seen before it.
Manifest readManifest() {
    Manifest m;
    for (const auto& w : restest::manifestLines({"sheet", "frame", "picture"})) {
        if (w.size() < 2) continue;
        FrameEntry f;
        if (w[0] == "sheet") {
            m.sheets.push_back({w[1], {}});
        } else if (w[0] == "picture") {
            m.pictures.push_back(w[1]);
        } else if (!m.sheets.empty() && w.size() >= 3 &&
                   std::sscanf(w[2].c_str(), "%dx%d", &f.w, &f.h) == 2) {
            // Up to here f holds points. A frame before the first sheet, or one whose third word
            // does not read like 120x80, never gets this far and is left out.
            f.name = w[1];
            f.w = px(f.w);
            f.h = px(f.h);
            m.sheets.back().frames.push_back(f);
        }
    }
    return m;
}

class SheetLoadTest : public restest::HeadlessTree {
protected:
    // The name is looked up among the loaded frames, so its sheet must be in the cache first. x
    // and y are in the parent's coordinates, and ax, ay pick the point of the sprite that lands
    // there. A missing frame fails the test, leaves the parent as it was and returns nullptr.
    eng::Sprite* frame(const std::string& name, eng::Node* parent, float x, float y, float ax, float ay,
                       int z = 0) {
        eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(name);
        EXPECT_NE(s, nullptr) << name;
        if (!s) return nullptr;
        s->setAnchorPoint(eng::Point(ax, ay));
        s->setPosition(x, y);
        parent->addChild(s, z);
        return s;
    }

    // A card laid out as the table's card sprite does, in points from the card's lower left corner.
    eng::Sprite* card(int id, bool banker, bool bottom) {
        eng::Sprite* base = eng::Sprite::createWithSpriteFrameName("g_card_base.png");
        if (!base) return nullptr;
        const float h = base->getContentSize().height;
        const float w = base->getContentSize().width;
        // Ids 0 to 51 are four suits of 13; the two jokers become suit 4. Id 38 is suit 2 with 38
        // % 13 = 12, so it takes g_card_red13.png and g_card_shape2.png.
        const int suit = id > 51 ? 4 : id / 13;
        const bool red = suit == 0 || suit == 2 || id == 53;
        const std::string prefix = red ? "g_card_red" : "g_card_black";
        if (suit == 4) {
            // Both jokers use face picture 14; the colour prefix and the shape tell them apart.
            // Offsets such as h - 14 run down from the top edge to the picture's upper left
            // corner.
            frame(prefix + "14.png", base, 14, h - 14, 0, 1);
            frame(id == 53 ? "g_card_shape5.png" : "g_card_shape4.png", base, 35, h - 57, 0, 1);
        } else {
            frame(prefix + std::to_string(id % 13 + 1) + ".png", base, 14, h - 14, 0, 1);
            frame("g_card_shape" + std::to_string(suit) + ".png", base, 76, 15, 0, 0);
            frame("g_card_shape" + std::to_string(suit) + "s.png", base, 16, h - 66, 0, 1);
        }
        if (banker) frame("g_card_banker.png", base, w, h, 1, 1);
        if (bottom) frame("g_card_bottom_flag.png", base, 13, 13, 0, 0);
        return base;
    }

    // Runs the scene and compares its frame with tests/resources/golden/<golden>.png. These frames show
    // generated art at the phone's size, where scaling moves more of a channel than elsewhere.
    void expectGolden(eng::Scene* scene, const std::string& golden) {
        // The scene has to be running before the step, and a step of 0 passes no time to it.
        director->runWithScene(scene);
        director->step(0);
        ddztest::expectGoldenFrame("resources", golden, ddztest::GoldenTolerance{24, 500});
    }
};

TEST_F(SheetLoadTest, EverySheetLoadsWithTheManifestFrameSizes) {
    Manifest m = readManifest();
    // Without this floor an unreadable or nearly empty manifest would give the loop little to
    // check and the test would pass.
    ASSERT_GT(m.sheets.size(), 40u);
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    std::vector<std::string> bad;
    for (const SheetEntry& s : m.sheets) {
        if (!cache->addSpriteFramesWithFile(s.plist)) {
            bad.push_back(s.plist + " does not load");
            continue;
        }
        for (const FrameEntry& f : s.frames) {
            eng::SpriteFrame* fr = cache->spriteFrameByName(f.name);
            if (!fr) {
                bad.push_back(s.plist + ": no frame " + f.name);
                continue;
            }
            const eng::Rect& r = fr->getRectInPixels();
            if (std::lround(r.size.width) != f.w || std::lround(r.size.height) != f.h)
                bad.push_back(s.plist + ": " + f.name + " has the wrong size");
        }
        // Each sheet is taken out before the next one loads, so a frame name left over from an
        // earlier sheet cannot hide its absence in a later one.
        cache->removeSpriteFramesFromFile(s.plist);
        eng::AutoreleasePool::current().drain();
    }
    // The message is built only when the check fails, so bad.front() is not called on an empty
    // vector.
    EXPECT_TRUE(bad.empty()) << bad.size() << " problems, first: " << bad.front();
}

TEST_F(SheetLoadTest, PicturesAndLooseFrameCopiesOpenAsFiles) {
    Manifest m = readManifest();
    std::vector<std::string> bad;
    for (const std::string& p : m.pictures)
        if (!eng::Sprite::create(p)) bad.push_back(p);
    // g_card_base.png and all_sure_0.png are also used as sheet frames by the golden tests; this
    // test loads no sheet, so the names have to open as files of their own.
    for (const char* name : {"all_sure_0.png", "g_card_base.png", "coach_talent_3.jpg", "n1_7.png"})
        if (!eng::Sprite::create(name)) bad.push_back(name);
    eng::AutoreleasePool::current().drain();
    EXPECT_TRUE(bad.empty()) << bad.size() << " pictures fail, first: " << bad.front();
}

TEST_F(SheetLoadTest, GoldenDealtHand) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist");
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* felt = eng::LayerColor::create(eng::Color4B(28, 112, 64, 255));
    scene->addChild(felt);
    // Both jokers, then ranks downwards. 12, 25, 38 and 51 are one face in all four suits, so
    // every suit's pictures and both colours appear in the frame.
    const int ids[] = {53, 52, 12, 25, 38, 51, 11, 24, 10, 9, 22, 35, 8, 7, 6, 5, 1};
    const int n = sizeof(ids) / sizeof(ids[0]);
    for (int i = 0; i < n; ++i) {
        eng::Sprite* c = card(ids[i], i == n - 1, i == 2);
        ASSERT_NE(c, nullptr);
        c->setAnchorPoint(eng::Point(0, 0));
        c->setPosition(100 + 50 * i, (i == 3 || i == 4) ? 135 : 120);
        scene->addChild(c, i);
    }
    // the other seats' face-down counts
    for (int seat = 0; seat < 2; ++seat) {
        eng::Sprite* b = eng::Sprite::createWithSpriteFrameName("g_card_back.png");
        ASSERT_NE(b, nullptr);
        b->setPosition(seat == 0 ? 120 : 1160, 470);
        b->setScale(0.6f);
        scene->addChild(b);
    }
    expectGolden(scene, "engine-hand");
}

TEST_F(SheetLoadTest, GoldenDialogWithButtons) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("all.plist"));
    ASSERT_TRUE(cache->addSpriteFramesWithFile("set.plist"));
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(eng::Color4B(49, 105, 169, 255)));
    eng::Sprite* panel = frame("layer_1.png", scene, 640, 360, 0.5f, 0.5f);
    ASSERT_NE(panel, nullptr);
    const eng::Size p = panel->getContentSize();
    frame("set_title.png", panel, p.width / 2, p.height + 10, 0.5f, 0.5f);
    frame("all_close_0.png", panel, p.width - 10, p.height - 10, 0.5f, 0.5f);
    frame("set_backmusic.png", panel, 80, p.height - 120, 0, 0.5f);
    frame("set_proceback.png", panel, 300, p.height - 120, 0, 0.5f);
    // This bar has the same position and left-edge anchor as the one added before it, so halving
    // its width shrinks it toward the left end they share.
    frame("set_proce.png", panel, 300, p.height - 120, 0, 0.5f)->setScaleX(0.5f);
    frame("set_drag_0.png", panel, 500, p.height - 120, 0.5f, 0.5f);
    frame("set_nomusic.png", panel, 80, p.height - 210, 0, 0.5f);
    frame("set_select.png", panel, 300, p.height - 210, 0, 0.5f);
    // One button's right edge and the other's left edge are 30 points from the middle, a gap of 60
    // whatever their widths.
    frame("all_sure_0.png", panel, p.width / 2 - 30, 70, 1, 0.5f);
    frame("all_cancel_1.png", panel, p.width / 2 + 30, 70, 0, 0.5f);
    expectGolden(scene, "engine-dialog");
}

}  // namespace
