// The level-up and worth-title pop-ups stacked on a scene root: what they show from the session
// tables, how they close, and that the back key closes neither.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiTestLayers.h"
#include "tests/ui_widgets/WidgetFixture.h"

namespace widgettest {
namespace {

// Checks the level-up and worth-title layers against small level, skill and title tables that the
// fixture puts into the shared Global session before each test and empties again afterwards. Some
// tests create a layer and read it directly; the others push it onto the scene root with
// AddTopLayer and step frames, so that timers, touches and the back key can act on it. Closing is
// read from isClosing(), and two tests compare a rendered frame with a stored one. The title cases
// run as a parameterised suite on the same fixture.
class Popups : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Global* g = Global::instance();
        savedPrice = g->UserInfo->PriceID;
        // Each level carries medals of ten times its ID, so a medal sum shows which levels were
        // counted: 4 and 5 give 90, while taking in level 3 as well would give 120.
        for (int id = 1; id <= 6; ++id) {
            auto level = std::make_unique<LevelInfo>();
            level->ID = id;
            level->Medal = id * 10;
            level->Salary = id * 100;
            g->LevelList.push_back(std::move(level));
        }
        // Both skills unlock above level 3 and no later than level 5, so a rise from 3 to 5 passes
        // both.
        for (int unlock : {4, 5}) {
            auto skill = std::make_unique<SkillLevelInfo>();
            skill->UnLockLevel = unlock;
            skill->SkillID = unlock - 2;
            g->SkillLevelList.push_back(std::move(skill));
        }
        // The two titles differ in Type: the first is reached by a worth of 1000, the second by
        // rank 50. The number that does not apply is left at 0.
        addTitle(1, 1, 1000, 0, "秀才");
        addTitle(2, 2, 0, 50, "举人");
        root = runRoot(uitest::Root::create());
    }
    void TearDown() override {
        Global* g = Global::instance();
        // Global outlives the test, and SetUp appends to these lists; without the clearing the
        // next test would find every entry twice.
        g->LevelList.clear();
        g->SkillLevelList.clear();
        g->PriceConfigList.clear();
        g->UserInfo->PriceID = savedPrice;
        WidgetFixture::TearDown();
    }
    static void addTitle(int id, int type, int priceMin, int rank, const char* title) {
        auto t = std::make_unique<PriceConfigInfo>();
        t->ID = id;
        t->Type = type;
        t->PriceMin = priceMin;
        t->PriceRank = rank;
        t->PriceTitle = title;
        Global::instance()->PriceConfigList.push_back(std::move(t));
    }
    // The texts of a rich label, in order.
    static std::string textOf(eng::Node* label) {
        std::string out;
        // Pieces that are not text are skipped and the rest joined, so the result does not depend
        // on how the label splits a line. The label must not be null.
        for (eng::Node* piece : label->getChildren())
            if (auto* t = dynamic_cast<eng::LabelTTF*>(piece)) out += t->getString();
        return out;
    }
    // Skill icons: the sprites anchored at their left middle with scale 0.35.
    static std::vector<float> skillXs(eng::Node* layer) {
        std::vector<float> xs;
        for (eng::Node* c : layer->getChildren())
            if (c->getScale() == 0.35f) xs.push_back(c->getPositionX());
        return xs;
    }

    uitest::Root* root = nullptr;
    int savedPrice = 1;
};

TEST_F(Popups, LevelUpSumsMedalsAndShowsSkillsOfTheLevelsPassed) {
    UpgradeLayer* up = UpgradeLayer::create(3, 5);
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(up->hasLevel());
    EXPECT_EQ(up->getMedalSum(), 40 + 50);
    EXPECT_EQ(up->getSkillCount(), 2);
    std::vector<float> xs = skillXs(up);
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_FLOAT_EQ(xs[1] - xs[0], 88);
    // The layer has not been added to the root at this point, so the sound comes from creating it,
    // and exactly once.
    EXPECT_EQ(sound.effects, (std::vector<std::string>{"upgrade_level"}));
}

TEST_F(Popups, LevelUpClosesByItselfOnTheThirdSecond) {
    UpgradeLayer* up = UpgradeLayer::create(1, 2);
    root->AddTopLayer(up, CTopLayer::kEntranceSlide, nullptr, false);
    steps(1);
    back();
    EXPECT_FALSE(up->isClosing());  // the back key closes neither pop-up
    // These two waits bracket the third second: still open after 2.5 s, closing after about 3.1 s.
    advance(2.5f);
    EXPECT_FALSE(up->isClosing());
    advance(0.6f);
    EXPECT_TRUE(up->isClosing());
}

TEST_F(Popups, UnknownLevelShowsOnlyTheBackdropAndClosesOnATouch) {
    // The table ends at level 6, so level 40 has no entry to show.
    UpgradeLayer* up = UpgradeLayer::create(5, 40);
    ASSERT_NE(up, nullptr);
    EXPECT_FALSE(up->hasLevel());
    root->AddTopLayer(up, CTopLayer::kEntranceSlide, nullptr, false);
    steps(1);
    int backdrops = 0, sprites = 0;
    for (eng::Node* c : up->getChildren()) {
        // Each condition adds 0 or 1, so the totals count the matching children.
        backdrops += c->getZOrder() == -1 && dynamic_cast<eng::LayerColor*>(c) && c->getOpacity() == 125;
        sprites += dynamic_cast<eng::Sprite*>(c) != nullptr;
    }
    EXPECT_EQ(backdrops, 1);
    EXPECT_EQ(sprites, 0);
    EXPECT_TRUE(sound.effects.empty());
    tap(eng::Point(100, 100));
    EXPECT_TRUE(up->isClosing());
}

// Holds the ID of the title already reached and the two texts expected for the one after it.
struct TitleCase {
    int reached;
    const char* requirement;  // empty: no requirement lines
    const char* next;
};
// Lets GoogleTest name the case in a failure message instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const TitleCase& c) {
    return os << "title " << c.reached;
}

class WorthTitle : public Popups, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(WorthTitle, RequirementOfTheNextTitle) {
    Global::instance()->UserInfo->PriceID = GetParam().reached;
    UpPriceTitleLayer* pop = UpPriceTitleLayer::create(GetParam().reached);
    ASSERT_NE(pop, nullptr);
    eng::Node* need = pop->getChildByTag(UpPriceTitleLayer::kTagRequirement);
    eng::Node* next = pop->getChildByTag(UpPriceTitleLayer::kTagNextTitle);
    // An empty requirement stands for the highest title: with nothing left to reach, neither label
    // may exist.
    if (*GetParam().requirement == '\0') {
        EXPECT_EQ(need, nullptr);
        EXPECT_EQ(next, nullptr);
    } else {
        ASSERT_NE(need, nullptr);
        EXPECT_EQ(textOf(need), GetParam().requirement);
        EXPECT_EQ(textOf(next), GetParam().next);
    }
}

// Title 0 leads to title 1, which quotes the worth 1000; title 1 leads to title 2, which quotes
// rank 50; title 2 is the last in the table.
INSTANTIATE_TEST_SUITE_P(Titles, WorthTitle,
                         ::testing::Values(TitleCase{0, "您身价需要提升到1000，即可", "成为秀才"},
                                           TitleCase{1, "您身价名次达到第50名，即可", "成为举人"},
                                           TitleCase{2, "", ""}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                             return "Title" + std::to_string(info.param.reached);
                         });

TEST_F(Popups, WorthTitleClosesOnlyWithItsButton) {
    UpPriceTitleLayer* pop = UpPriceTitleLayer::create(2);
    root->AddTopLayer(pop, CTopLayer::kEntrancePop, nullptr, false);
    steps(30);
    tap(eng::Point(20, 20));
    back();
    EXPECT_FALSE(pop->isClosing());
    // Calling the handler directly keeps the test independent of where the button is drawn.
    pop->onKnow(nullptr);
    EXPECT_TRUE(pop->isClosing());
}

// The two notices as the player sees them: the level reached with its medals and skills, and the worth
// title reached with what the next one asks.
TEST_F(Popups, GoldenLevelUp) {
    UpgradeLayer* up = UpgradeLayer::create(3, 5);
    ASSERT_NE(up, nullptr);
    root->AddTopLayer(up, CTopLayer::kEntranceNone, nullptr, false);
    steps(30);
    ddztest::expectGoldenFrame("ui_widgets", "level_up");
}

TEST_F(Popups, GoldenWorthTitle) {
    // The session and the argument name the same title, so the picture shows title 1 with the
    // demands of title 2.
    Global::instance()->UserInfo->PriceID = 1;
    UpPriceTitleLayer* pop = UpPriceTitleLayer::create(1);
    ASSERT_NE(pop, nullptr);
    root->AddTopLayer(pop, CTopLayer::kEntranceNone, nullptr, false);
    steps(30);
    ddztest::expectGoldenFrame("ui_widgets", "worth_title");
}

}  // namespace
}  // namespace widgettest
