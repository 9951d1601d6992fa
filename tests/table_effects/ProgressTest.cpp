// The progress bar's fill, limits and text, the number badge, the light frame and the ray light.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/table/CProcess.h"
#include "game/table/effects/CNodeParam.h"
#include "game/table/effects/CSprLight.h"
#include "tests/ui/UiFixture.h"

namespace {

// Receives the bar's arrival callbacks. Two separate counters tell which of two registered
// callbacks ran, and the stored node shows that the bar passes itself as the argument.
class Arrivals : public eng::Ref {
public:
    void first(eng::Node* n) {
        ++firsts;
        last = n;
    }
    void second(eng::Node*) { ++seconds; }
    // The table drops a finished bar from its own callback.
    void drop(eng::Node* n) {
        // Counted before the removal, which may free the bar. This object is not owned by the bar,
        // so its counter stays readable afterwards.
        ++firsts;
        n->removeFromParentAndCleanup(true);
    }
    int firsts = 0, seconds = 0;
    eng::Node* last = nullptr;
};

// Gives each test a fresh bar that has not had a value yet, already on the running root, with its
// full width measured as the yardstick for later fills. Text and width are read from the tagged
// children, so the checks see what is drawn and not only the stored numbers.
class Progress : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game.plist");
        root = runRoot(eng::Layer::create());
        bar = CProcess::createWithSpriteFrameName("g_game_power.png", "g_game_power_back.png", 6, 20);
        ASSERT_NE(bar, nullptr);
        root->addChild(bar);
        full = barWidth();  // uncropped until the first value
        // A zero width would make every comparison with a fraction of it pass trivially.
        ASSERT_GT(full, 0);
    }
    // Frames of 1/60 s until the bar shows its target (at most 3 s); the seconds taken.
    float fill() {
        int n = 0;
        // The exact float comparison relies on the shown value landing on its target rather than
        // only coming near it. The cap of 180 frames ends the loop if it never arrives.
        while (bar->GetShownValue() != static_cast<float>(bar->GetProcessValue()) && n < 180) {
            director->step(1.0f / 60);
            ++n;
        }
        return n / 60.0f;
    }
    std::string text() const {
        auto* label = static_cast<eng::LabelTTF*>(bar->getChildByTag(CProcess::kTagText));
        // A missing label and a hidden one read the same.
        return label && label->isVisible() ? label->getString() : "(hidden)";
    }
    float barWidth() const {
        // The width follows the crop of the picture, so a bar at 40 of 100 measures 0.4 of the
        // full width.
        return static_cast<eng::Sprite*>(bar->getChildByTag(CProcess::kTagBar))->getContentSize().width;
    }
    eng::Layer* root = nullptr;
    CProcess* bar = nullptr;
    float full = 0;
};

TEST_F(Progress, FullAndSilentUntilTheFirstValue) {
    EXPECT_EQ(text(), "(hidden)");
    // A maximum alone counts as no value yet: the bar stays full and the text hidden.
    bar->SetMaxValue(100);
    EXPECT_EQ(text(), "(hidden)");
    EXPECT_FLOAT_EQ(barWidth(), full);
    EXPECT_TRUE(bar->SetProcessValue(40, false));
    EXPECT_EQ(text(), "40 / 100");
    EXPECT_FLOAT_EQ(barWidth(), full * 0.4f);
    bar->SetMaxValue(80);  // redrawn at once for the new maximum
    EXPECT_EQ(text(), "40 / 80");
    EXPECT_FLOAT_EQ(barWidth(), full * 0.5f);
}

TEST_F(Progress, AnimatedFillsTakeTheirShareOfTheFillTimeAndCallBackOnce) {
    bar->SetMaxValue(100);
    // The time is that of a fill over the whole range, and a change takes its share of it: 40 to
    // 100 is 60 of 100, so 0.6 s, and 100 down to 20 takes 0.8 s.
    bar->SetTotalSec(1);
    bar->SetProcessValue(40, false);
    Arrivals a;
    EXPECT_TRUE(bar->SetProcessValue(100, true, &a, callfuncN_selector(Arrivals::first)));
    // The same target again changes nothing and keeps the first callback.
    EXPECT_FALSE(bar->SetProcessValue(100, true, &a, callfuncN_selector(Arrivals::second)));
    // Arrival is noticed on whole frames, hence a tolerance of one and a half frames.
    EXPECT_NEAR(fill(), 0.6f, 1.5f / 60);
    EXPECT_EQ(a.firsts, 1);
    EXPECT_EQ(a.seconds, 0);
    EXPECT_EQ(a.last, bar);
    EXPECT_EQ(text(), "100 / 100");
    EXPECT_TRUE(bar->SetProcessValue(20, true, &a, callfuncN_selector(Arrivals::second)));
    EXPECT_NEAR(fill(), 0.8f, 1.5f / 60);
    EXPECT_EQ(a.seconds, 1);
    // Half a second more shows that neither callback repeats once the bar has arrived.
    steps(30);
    EXPECT_EQ(a.firsts, 1);
    EXPECT_EQ(a.seconds, 1);
    EXPECT_FLOAT_EQ(barWidth(), full * 0.2f);
}

TEST_F(Progress, LimitsAndWidths) {
    bar->SetMaxValue(100);
    // With the limit on, as it is by default, values are clamped to the range from 0 to the
    // maximum: 150 becomes 100 and -30 becomes 0.
    bar->SetProcessValue(150, false);
    EXPECT_EQ(bar->GetProcessValue(), 100);
    bar->SetProcessValue(-30, false);
    EXPECT_EQ(bar->GetProcessValue(), 0);
    // Without the limit (the stamina bar) the value is kept, but the bar never draws below 0.
    bar->SetValueLimit(false);
    bar->SetProcessValue(-20, false);
    EXPECT_EQ(bar->GetProcessValue(), -20);
    EXPECT_FLOAT_EQ(bar->GetCurValueWidth(true), 0);
    EXPECT_FLOAT_EQ(barWidth(), 0);
    // The text shows the true value even though the drawn width stops at 0.
    EXPECT_EQ(text(), "-20 / 100");
    bar->SetProcessValue(250, false);
    // 250 of 100 would be two and a half widths, but the width is capped at the full bar.
    EXPECT_FLOAT_EQ(bar->GetCurValueWidth(false), full);
    // There is no fraction to compute with a maximum of 0, so the bar counts as full instead of
    // dividing by it.
    bar->SetMaxValue(0);
    EXPECT_FLOAT_EQ(bar->GetCurValueWidth(false), full);
    EXPECT_FLOAT_EQ(bar->GetCurValueWidth(true), full);
    // With no maximum there is no rate: an animated change arrives at the next frame.
    Arrivals a;
    bar->SetProcessValue(30, true, &a, callfuncN_selector(Arrivals::first));
    director->step(1.0f / 60);
    EXPECT_FLOAT_EQ(bar->GetShownValue(), 30);
    EXPECT_EQ(a.firsts, 1);
}

TEST_F(Progress, CallbackMayTakeTheBarOffTheTable) {
    bar->SetMaxValue(10);
    bar->SetProcessValue(0, false);
    Arrivals a;
    bar->SetProcessValue(10, true, &a, callfuncN_selector(Arrivals::drop));
    // The callback takes the bar off the root, its owner, so the fixture's pointer is cleared
    // before the frames run.
    bar = nullptr;
    // Plain steps are used because fill() would read the bar after its removal.
    steps(90);
    EXPECT_EQ(a.firsts, 1);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(Progress, TextWritesLargeValuesInTenThousands) {
    struct Case {
        int value, max;
        const char* text;
    };
    // Values from 10000 up are divided by 10000 and cut to two decimals, without trailing zeros:
    // 12345 gives 1.23 and 40000 gives 4. 9999 stays as it is beside a maximum that is already
    // shortened.
    const Case cases[] = {
        {12345, 30000, "1.23万 / 3万"},
        {500, 900, "500 / 900"},
        {40000, 50000, "4万 / 5万"},
        {9999, 10000, "9999 / 1万"},
    };
    for (const Case& c : cases) {
        // The maximum goes first because the limit is on: 40000 set while the maximum was still
        // 900 would be clamped to 900.
        bar->SetMaxValue(c.max);
        bar->SetProcessValue(c.value, false);
        EXPECT_EQ(text(), c.text);
    }
    // 3e10 does not fit an int and is held at 2147483647, which is 214748.36 ten-thousands.
    EXPECT_EQ(CProcess::FormatValue(3e10f), "214748.36万");
}

TEST_F(Progress, BadgeShowsFromOneAndKeepsItsFirstPicture) {
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(100, 60));
    root->addChild(node);
    // A count of 0 still creates both children but leaves them hidden, so later calls only have to
    // update them.
    CNodeParam::SetNodeCount(true, 0, node, 0.8f, eng::Point(-5, -5));
    auto* badge = static_cast<eng::Sprite*>(node->getChildByTag(CNodeParam::kTagBadge));
    auto* number = static_cast<eng::LabelTTF*>(node->getChildByTag(CNodeParam::kTagCount));
    ASSERT_NE(badge, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(badge->isPlaceholder());
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(number->isVisible());
    // The other flag value does not change the picture: the badge made by the first call is
    // reused, still showing all_tipe.png.
    CNodeParam::SetNodeCount(false, 1, node, 0.8f, eng::Point(-5, -5));
    EXPECT_EQ(node->getChildByTag(CNodeParam::kTagBadge), badge);
    EXPECT_NE(badge->describe().find("all_tipe.png"), std::string::npos) << badge->describe();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->getString(), "1");
    // The offset is taken from the top right corner: 100 - 5 = 95 and 60 - 5 = 55. The number sits
    // 5 above the badge, at 60.
    EXPECT_FLOAT_EQ(badge->getPositionX(), 95);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 55);
    EXPECT_FLOAT_EQ(number->getPositionY(), 60);
    EXPECT_FLOAT_EQ(number->getScale(), 0.8f);
    CNodeParam::SetNodeCount(true, 12, node, 1, eng::Point());
    EXPECT_EQ(number->getString(), "12");
    EXPECT_EQ(node->getChildrenCount(), 2u);
    // A null node is accepted by both helpers. Nothing is asserted, as returning at all is the
    // test.
    CNodeParam::SetNodeCount(true, 3, nullptr, 1, eng::Point());
    CNodeParam::SetNodeLight(true, nullptr, eng::Size());
}

TEST_F(Progress, LightFitsTheNodeWithoutSqueezingItsCorners) {
    struct Case {
        eng::Size node, extra;
        float scale;
    };
    // The light's picture is 240 x 240: a smaller frame draws a proportional larger light scaled down.
    const Case cases[] = {
        {{100, 50}, {20, 20}, 120.0f / (120.0f * 240 / 70)},
        {{300, 300}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(c.node);
        root->addChild(node);
        CNodeParam::SetNodeLight(true, node, c.extra);
        auto* light = static_cast<eng::Scale9Sprite*>(node->getChildByTag(CNodeParam::kTagLight));
        ASSERT_NE(light, nullptr);
        // A negative order draws the light behind the node's own content.
        EXPECT_EQ(light->getZOrder(), -1);
        EXPECT_FLOAT_EQ(light->getPositionX(), c.node.width / 2);
        EXPECT_FLOAT_EQ(light->getScale(), c.scale);
        // Size times scale must give back the frame asked for, whichever way it was reached.
        EXPECT_NEAR(light->getContentSize().width * light->getScale(), c.node.width + c.extra.width, 1e-3f);
        EXPECT_NEAR(light->getContentSize().height * light->getScale(), c.node.height + c.extra.height,
                    1e-3f);
    }
}

TEST_F(Progress, LightPulsesWhileOnAndHoldsWhileOff) {
    eng::Node* node = eng::Node::create();
    node->setContentSize(eng::Size(200, 100));
    root->addChild(node);
    CNodeParam::SetNodeLight(true, node, eng::Size(10, 10));
    eng::Node* light = node->getChildByTag(CNodeParam::kTagLight);
    steps(20);
    // Two samples ten frames apart differ only if the pulse is running.
    const unsigned char a = light->getOpacity();
    steps(10);
    EXPECT_NE(light->getOpacity(), a);
    CNodeParam::SetNodeLight(false, node, eng::Size(10, 10));
    EXPECT_FALSE(light->isVisible());
    // Switching off has to stop the pulse as well as hide the light, so the opacity must stay the
    // same for the next 20 frames.
    const unsigned char held = light->getOpacity();
    steps(20);
    EXPECT_EQ(light->getOpacity(), held);
    CNodeParam::SetNodeLight(true, node, eng::Size(10, 10));
    // Switching on again reuses the same child and sets its pulse going again.
    EXPECT_EQ(node->getChildByTag(CNodeParam::kTagLight), light);
    steps(10);
    EXPECT_NE(light->getOpacity(), held);
}

TEST_F(Progress, RayLightTurnsWholeDegrees) {
    struct Case {
        int rays;
        float second;  // the second ray's turn
    };
    // The turn between rays is an integer division: 360 / 4 = 90, while 360 / 7 is cut from 51.4
    // to 51.
    for (Case c : {Case{4, 90}, Case{7, 51}}) {
        CSprLight* light = CSprLight::createWithSpriteFrameName("all_light.png", c.rays, 0.5f, 2);
        ASSERT_NE(light, nullptr);
        ASSERT_EQ(light->getChildrenCount(), static_cast<unsigned>(c.rays));
        eng::Node* ray = light->getChildren()[1];
        EXPECT_FLOAT_EQ(ray->getRotation(), c.second);
        // Anchored at the foot, the rays turn about a common point and fan out from it.
        EXPECT_FLOAT_EQ(ray->getAnchorPoint().y, 0);
        EXPECT_FLOAT_EQ(ray->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(ray->getScaleY(), 2);
        // Opacity has to pass down, since the light's picture consists only of its child rays.
        EXPECT_TRUE(light->isCascadeOpacityEnabled());
    }
    // Zero rays must not reach the division of 360. The result is a valid node without children.
    CSprLight* none = CSprLight::createWithSpriteFrameName("all_light.png", 0, 1, 1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getChildrenCount(), 0u);
}

}  // namespace
