// Tests of the legacy table's two top bars on the headless director: the stake and the multiplier, the
// flip between the bottom cards and the time, the control bar's buttons, and the card view's bottom row in
// the score bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/MenuItem.h"
#include "game/legacy/table/CbGameToolbar.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiFixture.h"
#include "tests/support/FixedWorld.h"

namespace {

class RecordingListener : public CbGameToolbarListener {
public:
    void onToolbarBack() override { asked.push_back("back"); }
    void onToolbarTg() override { asked.push_back("tg"); }
    void onToolbarSetting() override { asked.push_back("setting"); }
    std::vector<std::string> asked;
};

class LegacyWidgets : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        testworld::FixEvening(5);
        for (const char* sheet : {"g_card.plist", "g_game.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        scene = new BaseScene();
        ASSERT_TRUE(scene->init());
        scene->autorelease();
        runRoot(scene);
        // As the table places them: the score bar at the top edge, the control bar below it here so that
        // both show.
        score = CbGameToolbar2::create(5);
        ASSERT_NE(score, nullptr);
        score->setAnchorPoint(eng::Point(0.5f, 1));
        score->setPosition(640, 720);
        scene->addChild(score, 6);
        control = CbGameToolbar::create(&listener);
        ASSERT_NE(control, nullptr);
        control->setAnchorPoint(eng::Point(0.5f, 1));
        control->setPosition(640, 600);
        scene->addChild(control, 6);
        director->step(0);
    }
    void TearDown() override {
        eng::WallClock::clearFixedLocal();
        UiFixture::TearDown();
    }
    // The middle of an item of a bar, in the scene's points.
    static eng::Point middleOf(eng::Node* item) {
        return item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2));
    }
    eng::Point centreOfScoreBar() const {
        return score->convertToWorldSpace(eng::Point(score->getContentSize().width / 2, 40));
    }

    BaseScene* scene = nullptr;
    CbGameToolbar2* score = nullptr;
    CbGameToolbar* control = nullptr;
    RecordingListener listener;
};

TEST_F(LegacyWidgets, TheStakeIsTheBaseScoreTimesTheBid) {
    const struct {
        int base, bid;
        const char* shown;
    } cases[] = {{5, 0, "5"}, {5, 3, "15"}, {5, -2, "5"}, {2, 1, "2"}, {2000000000, 3, "2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        score->setBaseScore(c.base);
        score->setAuction(c.bid);
        EXPECT_EQ(score->GetStakeText(), c.shown);
    }
}

TEST_F(LegacyWidgets, DoublingsMultiplyAndAResetShowsOne) {
    EXPECT_EQ(score->getDouble(), 1);
    score->setDouble(1);
    score->setDoubleTwo();
    score->setDoubleTwo();
    EXPECT_EQ(score->GetDoubleText(), "X4");
    EXPECT_EQ(score->getDouble(), 4);
    score->setAuction(3);
    score->setReset();
    EXPECT_EQ(score->GetDoubleText(), "X1");
    EXPECT_EQ(score->getDouble(), 1);
    EXPECT_EQ(score->GetStakeText(), "5");
}

TEST_F(LegacyWidgets, ATapDuringTheFlipIsIgnored) {
    eng::MenuItem* cards = score->GetCenter();
    eng::MenuItem* time = score->GetTimeItem();
    ASSERT_NE(cards, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(cards->getScaleX(), 0);
    EXPECT_FLOAT_EQ(time->getScaleX(), 1);

    tap(centreOfScoreBar());  // the time item: flip to the cards
    advance(0.05f);
    tap(centreOfScoreBar());  // still flipping: nothing
    advance(0.3f);
    EXPECT_FLOAT_EQ(cards->getScaleX(), 1);
    EXPECT_FLOAT_EQ(time->getScaleX(), 0);
    // Either side called while the flip runs changes nothing.
    score->SwitchToTime();
    advance(0.05f);
    score->SwitchToCards();
    score->SwitchToTime();
    advance(0.3f);
    EXPECT_FLOAT_EQ(cards->getScaleX(), 0);
    EXPECT_FLOAT_EQ(time->getScaleX(), 1);
    // Once at rest a tap flips again.
    tap(centreOfScoreBar());
    advance(0.3f);
    EXPECT_FLOAT_EQ(cards->getScaleX(), 1);
}

TEST_F(LegacyWidgets, TheControlBarsButtonsSoundAndAskTheTable) {
    tap(middleOf(control->GetButton(CbGameToolbar::kTagLeave)));
    tap(middleOf(control->GetButton(CbGameToolbar::kTagTg)));
    tap(middleOf(control->GetButton(CbGameToolbar::kTagSetting)));
    EXPECT_EQ(listener.asked, (std::vector<std::string>{"back", "tg", "setting"}));
    EXPECT_EQ(sound.presses, 3);
    // A disabled auto-play button takes no tap.
    control->setEnableTg(false);
    tap(middleOf(control->GetButton(CbGameToolbar::kTagTg)));
    EXPECT_EQ(listener.asked.size(), 3u);
    control->setEnableTg(true);
    control->setEnableBack(false);
    tap(middleOf(control->GetButton(CbGameToolbar::kTagLeave)));
    EXPECT_EQ(listener.asked.size(), 3u);
    // Without a listener the buttons only sound.
    CbGameToolbar* alone = CbGameToolbar::create(nullptr);
    ASSERT_NE(alone, nullptr);
    alone->onBack(nullptr);
    EXPECT_EQ(sound.presses, 4);
    EXPECT_EQ(CbGameToolbar::getTimeString(), "20:05");
}

// The legacy table's card view has no info bar: its bottom row lives in the score bar's cards item, the
// deal's bottom cards fly to their places there, and the bar shows them face up.
TEST_F(LegacyWidgets, TheScoreBarHoldsTheCardViewsBottomRow) {
    auto* cardView = new CCardManager(scene, nullptr, score, GAME_TYPE_CB);
    ASSERT_TRUE(cardView->init());
    CCardsBatch* row = cardView->GetBottomRow();
    EXPECT_EQ(row->getParent(), score->GetCenter());
    score->SwitchToCards();
    advance(0.3f);
    int hand[17];
    for (int i = 0; i < 17; ++i) hand[i] = i * 3;
    cardView->DE_DealBegin(0, hand, 17);
    std::vector<CCard*> bottom;
    for (int i = 0; i < 54; ++i) {
        if (i >= 51)
            bottom.push_back(
                static_cast<CCard*>(cardView->GetDeck()->objectAtIndex(static_cast<std::size_t>(53 - i))));
        ASSERT_EQ(cardView->DE_DealCards(), 1);
        steps(2);
    }
    advance(0.5f);
    for (int slot = 0; slot < 3; ++slot) {
        const eng::Point place = row->convertToWorldSpace(row->CalcCardPos(slot));
        EXPECT_NEAR(bottom[static_cast<std::size_t>(slot)]->getPosition().x, place.x, 0.5f) << slot;
        EXPECT_NEAR(bottom[static_cast<std::size_t>(slot)]->getPosition().y, place.y, 0.5f) << slot;
    }
    cardView->DE_DealOver();
    const int ids[3] = {53, 12, 38};
    cardView->SetBottomCards(ids, true);
    score->setAuction(3);
    score->setDouble(2);
    advance(0.5f);
    EXPECT_EQ(row->GetCardsCount(), 3);
    // The picture is of the bars: on the table's cloth, without the hands.
    for (int view = 0; view < 3; ++view) cardView->GetHandRow(view)->setVisible(false);
    for (int side = 0; side < 2; ++side) cardView->GetCountNumber(side)->setVisible(false);
    eng::Sprite* cloth = eng::Sprite::create("bg_game.jpg");
    ASSERT_NE(cloth, nullptr);
    cloth->setPosition(640, 360);
    scene->addChild(cloth, -1);
    ddztest::expectGoldenFrame("legacy", "legacy_toolbars");
    cardView->StopFlights();
    cardView->release();
}

}  // namespace
