// Tests of the table's top menu, the auto-play overlay and the info bar, driven by taps on the headless
// director: what the existing view tests leave open (enabled state kept by a count, one cancel for many
// touches, taps on the folded panels, the bid and multiplier edges, the status clock's number).
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Clock.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "game/ui/CCMyMenu.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/CLayerGameSet.h"
#include "game/ui/BaseScene.h"
#include "game/ui/IGame.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace {

// Puts each widget in a running scene, taps it at world coordinates and reads the outcome from
// callback counters, the scene's stack of layers and the widgets' own state. Owner is both that
// scene and the target of the callbacks, so a test can tell a tap that reached its handler from
// one that was swallowed. The TopBar fixture builds the scene and InfoBarTaps adds an info bar to
// it, while the menu and the overlay are made inside the tests that use them. Animated changes
// show only after the test has stepped the director far enough.
class Owner : public BaseScene {
public:
    // Takes no sender because it is bound with callfunc_selector; the two handlers below are bound
    // with menu_selector and must accept one.
    void OnComputerCancel() { ++cancels; }
    void OnGiveUp(eng::Ref*) { ++giveUps; }
    void OnComputer(eng::Ref*) { ++computers; }
    int cancels = 0, giveUps = 0, computers = 0;
};

// Hands out the settings panel and remembers where it was asked from.
struct SettingsFactory : IGameDelegate {
    // Kept in call order, so comparing the whole list checks both the origin passed and that the
    // panel was asked for just once.
    std::vector<int> asked;
    // Only the settings request is answered with a panel; the other getters return null.
    eng::Scene* getGameOfflineScene() override { return nullptr; }
    eng::Scene* getStartScene() override { return nullptr; }
    eng::Scene* getRoleSelectScene() override { return nullptr; }
    eng::Scene* getMainScene(bool) override { return nullptr; }
    BaseLayer* getSettingLayer(enFROM_TYPE from) override {
        asked.push_back(from);
        return uitest::Panel::create();
    }
    BaseLayer* getShopSelectLayer() override { return nullptr; }
    BaseLayer* getShopLayer(enSHOP_TYPE) override { return nullptr; }
    BaseLayer* getFirstPayLayer(CMainTopLayerListener*) override { return nullptr; }
    BaseLayer* getPayLayer() override { return nullptr; }
    BaseLayer* getRoleLayer(enFROM_TYPE) override { return nullptr; }
};

class TopBar : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game.plist");
        owner = new Owner();
        ASSERT_TRUE(owner->init());
        // Gives away the reference that came from new, so the fixture's owner pointer holds none
        // and needs no release in a teardown.
        owner->autorelease();
        runRoot(owner);
    }
    CLayerGameSet* topMenu() {
        CLayerGameSet* set = CLayerGameSet::create(owner, nullptr, menu_selector(Owner::OnGiveUp),
                                                   menu_selector(Owner::OnComputer));
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value. The null is passed on, and each caller stops on it with its own ASSERT.
        EXPECT_NE(set, nullptr);
        if (set) owner->addChild(set);
        return set;
    }
    // Half the content size is a point in the node's own space, so the result is its middle
    // whatever its anchor point, in the world coordinates that tap takes.
    static eng::Point middle(eng::Node* node) {
        return node->convertToWorldSpace(
            eng::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    Owner* owner = nullptr;
};

TEST_F(TopBar, GiveUpCountKeepsTheEnabledStateEitherWay) {
    CLayerGameSet* set = topMenu();
    ASSERT_NE(set, nullptr);
    auto* give = dynamic_cast<CMenuGiveUp*>(set->MenuItem(CLayerGameSet::kTagGiveUp));
    ASSERT_NE(give, nullptr);
    // A count of 1 or more leaves the enabled state as it was: 3 keeps true as true and false as
    // false. At 0 or below the button is disabled and its title and number are hidden.
    struct Case {
        bool enabledBefore;
        int count;
        bool enabledAfter, shown;
        const char* text;
    } cases[] = {
        {true, 3, true, true, "3"},   {false, 3, false, true, "3"},   {true, 1, true, true, "1"},
        {true, 0, false, false, "0"}, {true, -2, false, false, "-2"},
    };
    for (const Case& c : cases) {
        // All cases share one button, so its state is set afresh each time; without this the -2
        // case would start from the disabled button that the 0 case left.
        set->BTN_EnableGiveUp(true, c.enabledBefore);
        set->SetGiveUpCount(c.count);
        EXPECT_EQ(give->isEnabled(), c.enabledAfter) << c.count << " " << c.enabledBefore;
        EXPECT_EQ(give->GetTitle()->isVisible(), c.shown) << c.count;
        EXPECT_EQ(give->GetCountLabel()->isVisible(), c.shown) << c.count;
        // The text follows the count even while the label is hidden, so -2 is still written out.
        EXPECT_EQ(give->GetCountLabel()->getString(), c.text);
    }
}

TEST_F(TopBar, GiveUpAndAutoPlayShareTheirPlaceStartHiddenAndAnswerTaps) {
    CLayerGameSet* set = topMenu();
    ASSERT_NE(set, nullptr);
    eng::MenuItem* give = set->MenuItem(CLayerGameSet::kTagGiveUp);
    eng::MenuItem* computer = set->MenuItem(CLayerGameSet::kTagComputer);
    ASSERT_TRUE(give && computer);
    EXPECT_EQ(give->getPosition(), computer->getPosition());
    EXPECT_FLOAT_EQ(give->getPositionX(), set->getContentSize().width / 2);
    for (eng::MenuItem* item : {give, computer}) {
        EXPECT_FALSE(item->isVisible());
        EXPECT_FALSE(item->isEnabled());
    }
    tap(middle(give));
    // Both items lie under this tap, so the sum shows that neither handler ran.
    EXPECT_EQ(owner->giveUps + owner->computers, 0);
    set->BTN_EnableComputer(true, true);
    tap(middle(computer));
    EXPECT_EQ(owner->computers, 1);
    // Auto-play has to go before give-up is shown, because they share one position and the next
    // tap must have a single possible receiver.
    set->BTN_EnableComputer(false, false);
    set->BTN_EnableGiveUp(true, true);
    set->SetGiveUpCount(2);
    tap(middle(give));
    EXPECT_EQ(owner->giveUps, 1);
    EXPECT_EQ(owner->computers, 1);
}

TEST_F(TopBar, SettingsButtonStacksTheRoomSettingsOnTheTable) {
    CLayerGameSet* set = topMenu();
    ASSERT_NE(set, nullptr);
    // The settings button is the right-most item of the menu.
    eng::MenuItem* settings = nullptr;
    // Keeps the child with the greatest x seen so far; on a tie the earlier one stays.
    for (eng::Node* child : set->GetMenu()->getChildren())
        if (!settings || child->getPositionX() > settings->getPositionX())
            settings = dynamic_cast<eng::MenuItem*>(child);
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->getPositionX(), set->getContentSize().width - 80);
    tap(middle(settings));  // no factory yet: only the sound
    EXPECT_EQ(sound.presses, 1);
    EXPECT_TRUE(owner->getStack().empty());

    SettingsFactory factory;
    IGame::get()->m_pGameDelegate = &factory;
    tap(middle(settings));
    // The factory is a local of this test, so the shared delegate is cleared right after the tap.
    // It comes before the ASSERT below, whose early return would otherwise leave the pointer
    // dangling.
    IGame::get()->m_pGameDelegate = nullptr;
    EXPECT_EQ(factory.asked, std::vector<int>{FROM_TYPE_GAME_ROOM});
    ASSERT_EQ(owner->getStack().size(), 1u);
    EXPECT_EQ(owner->getStack()[0]->getEntranceKind(), CTopLayer::kEntrancePop);
    EXPECT_TRUE(owner->getStack()[0]->wantsMask());
    EXPECT_EQ(sound.presses, 2);
}

TEST_F(TopBar, ManyTouchesOnTheOverlayCancelAutoPlayOnce) {
    CLayerComputer* overlay = CLayerComputer::create();
    ASSERT_NE(overlay, nullptr);
    owner->AddTopLayer(overlay, 0, callfunc_selector(Owner::OnComputerCancel), true);
    steps(2);
    // Two fingers in one frame, then a drag: the first touch closes it, the rest find it closing.
    director->injectTouchBegan(0, eng::Point(300, 300));
    // No step runs between these injected touches, so the overlay gets no frame in which to finish
    // closing before the second finger arrives.
    director->injectTouchBegan(1, eng::Point(900, 200));
    director->injectTouchMoved(0, eng::Point(400, 300));
    director->injectTouchEnded(0, eng::Point(400, 300));
    director->injectTouchEnded(1, eng::Point(900, 200));
    steps(30);
    EXPECT_EQ(owner->cancels, 1);
    EXPECT_TRUE(owner->getStack().empty());
    // With the overlay off the stack, a tap where it used to be must not raise the count again.
    tap(eng::Point(300, 300));
    steps(10);
    EXPECT_EQ(owner->cancels, 1);
}

class InfoBarTaps : public TopBar {
protected:
    void SetUp() override {
        // Has to run first, since it creates the owner that the bar is added to.
        TopBar::SetUp();
        info = CLayerGameInfo::create();
        ASSERT_NE(info, nullptr);
        info->setPosition(0, 600);
        owner->addChild(info);
        steps(1);
    }
    // Gives null when the tag is absent or the child is of another type, so tests assert it before
    // use.
    CSprNumber* bid() { return dynamic_cast<CSprNumber*>(info->getChildByTag(CLayerGameInfo::kTagBid)); }
    eng::LabelBMFont* multiple() {
        return dynamic_cast<eng::LabelBMFont*>(info->getChildByTag(CLayerGameInfo::kTagMultiple));
    }
    // The middle of the bar, where both panels sit.
    eng::Point centre() { return info->convertToWorldSpace(info->GetCenter()->getPosition()); }
    CLayerGameInfo* info = nullptr;
};

TEST_F(InfoBarTaps, TwoTapsWithinTheSwitchSwitchOnceAndTheFoldedPanelTakesNoTap) {
    eng::MenuItem* time = info->MenuItem(CLayerGameInfo::kTagTime);
    eng::MenuItem* cards = info->GetCenter();
    ASSERT_TRUE(time && cards);
    EXPECT_FLOAT_EQ(cards->getScaleX(), 0);
    tap(centre());
    steps(3);  // 0.05 s in: the status panel is still folding, the cards panel not yet opening
    tap(centre());
    steps(3);
    // Six steps, about 0.1 s, have passed since the first tap. After 0.3 s more the scales must
    // match a single switch: cards open at 1, status folded at 0.
    tap(centre());
    advance(0.3f);
    EXPECT_FLOAT_EQ(cards->getScaleX(), 1);
    EXPECT_FLOAT_EQ(time->getScaleX(), 0);
    // Now the cards panel is the one under the finger: a tap folds it back.
    tap(centre());
    advance(0.3f);
    EXPECT_FLOAT_EQ(cards->getScaleX(), 0);
    EXPECT_FLOAT_EQ(time->getScaleX(), 1);
}

TEST_F(InfoBarTaps, BidAndMultiplierEdges) {
    ASSERT_TRUE(bid() && multiple());
    EXPECT_FALSE(bid()->isVisible());
    EXPECT_FALSE(multiple()->isVisible());
    // The bid shows base times bid, or the bare base when the bid is 0 or less: 10 and 3 give 30,
    // 50 and -3 give 50. The multiplier is shifted left once per doubling: 3 with 2 doublings is 3
    // << 2, shown as X12.
    struct Case {
        int base, bid, multiple, doublings;
        const char* bidText;
        const char* multipleText;
    } cases[] = {
        {50, 0, 2, 1, "50", "X4"},
        {50, -3, 1, 0, "50", "X1"},
        {10, 3, 3, 2, "30", "X12"},
        {1, 2, 15, 0, "2", "X15"},
    };
    for (const Case& c : cases) {
        info->SetGameInfo(c.base, c.bid, c.multiple, c.doublings);
        EXPECT_EQ(bid()->GetText(), c.bidText) << c.base << "x" << c.bid;
        EXPECT_EQ(multiple()->getString(), c.multipleText) << c.multiple << "<<" << c.doublings;
        EXPECT_TRUE(bid()->isVisible());
        EXPECT_TRUE(multiple()->isVisible());
    }
    // The last case left a base of 1, so 50 is set again; the auction call passes only the bid and
    // must use the stored base, 3 x 50 = 150.
    info->SetGameInfo(50, 0, 2, 1);
    info->SetAuction(3);
    EXPECT_EQ(bid()->GetText(), "150");
    info->Reset();
    EXPECT_EQ(info->GetBaseScore(), 1);
    EXPECT_FALSE(bid()->isVisible());
    EXPECT_FALSE(multiple()->isVisible());
    info->SetAuction(3);  // after a reset the base score is 1 again
    EXPECT_EQ(bid()->GetText(), "3");
}

TEST_F(InfoBarTaps, StatusClockShowsHourPlusMinuteEverySecond) {
    auto* item = dynamic_cast<CMenuItemTime*>(info->MenuItem(CLayerGameInfo::kTagTime));
    ASSERT_NE(item, nullptr);
    auto* clock = dynamic_cast<CSprNumber*>(item->getChildByTag(CMenuItemTime::kTagClock));
    ASSERT_NE(clock, nullptr);
    eng::LocalTime t;
    t.hour = 9;
    t.minute = 5;
    eng::WallClock::setFixedLocal(t);
    // The extra 0.05 s carries the run past the one-second update, and the later advance of 1.0 s
    // then passes the second one.
    advance(1.05f);
    EXPECT_EQ(clock->GetText(), "09+05");
    t.hour = 23;
    t.minute = 59;
    eng::WallClock::setFixedLocal(t);
    advance(1.0f);
    EXPECT_EQ(clock->GetText(), "23+59");
    // The fixed time would otherwise outlive this test. The checks after it is set are EXPECTs, so
    // a failed one still reaches this line.
    eng::WallClock::clearFixedLocal();
}

}  // namespace
