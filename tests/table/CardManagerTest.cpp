// Tests of the card manager, the table's top bar and the progress bar on the headless director.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelBMFont.h"
#include "game/table/CCard.h"
#include "game/table/CClock.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/CProcess.h"
#include "game/table/IBottomCardBar.h"
#include "game/table/ITableSound.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/table/CardViewKit.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

// The fixture brings the scene, the info bar, the manager and the `over` observer; this class adds
// a way to run a whole deal and to aim touches at the own hand, which is row 1.
class CardManager : public tabletest::CardManagerFixture {
protected:
    // Runs the deal step by step, as the table does, until the end is announced.
    void deal(int luck, std::vector<int> own) {
        // The hand is padded with -1 to the 20 places passed on below, so a shorter hand never
        // makes the manager read past the vector.
        own.resize(20, -1);
        manager->DE_DealBegin(luck, own.data(), 20);
        // The end is known from the observer, not from the step's return value. The guard of 400
        // rounds keeps a deal that never announces its end from hanging the test; the caller then
        // sees a count of zero.
        for (int guard = 0; guard < 400 && !over.count; ++guard) {
            manager->DE_DealCards();
            steps(3);
        }
        advance(0.4f);
    }
    // Seventeen different ids, 0, 3, 6 up to 48. The remainder never wraps here, since 16 * 3 is
    // below 54.
    static std::vector<int> hand17() {
        std::vector<int> v;
        for (int i = 0; i < 17; ++i) v.push_back(i * 3 % 54);
        return v;
    }
    // There is one touch object: each call moves it and returns the same pointer. A later `&touch`
    // therefore stands at the point given last.
    eng::Touch* touchAt(eng::Point p) {
        touch.setTouchInfo(0, p);
        return &touch;
    }
    eng::Point ownCardAt(int i) {
        CCard* c = manager->GetHandRow(1)->GetCardByIndex(i);
        return c->getPosition() + eng::Point(-20, 0);  // the left part, which the next card does not cover
    }

    eng::Touch touch;
};

// Drives the deal by hand, one card a step, to see which seat each of the 54 cards goes to before
// the finished rows are checked.
TEST_F(CardManager, DealGoesSeatBySeatThenTheBottom) {
    std::vector<int> views;
    manager->DE_DealBegin(0, hand17().data(), 17);
    for (int i = 0; i < 54; ++i) {
        // The deck is dealt from its end, so step i takes index 53 - i. The pointer is fetched
        // before the step and the chair read after it, because the step is what assigns the chair.
        CCard* top = static_cast<CCard*>(manager->GetDeck()->objectAtIndex(static_cast<std::size_t>(53 - i)));
        ASSERT_EQ(manager->DE_DealCards(), 1);
        views.push_back(top->GetChairIndex());
    }
    EXPECT_EQ(manager->DE_DealCards(), 0);
    // The first 51 cards go round the seats 0, 1, 2, 0 and so on, 17 to each. The last three
    // belong to no seat and keep chair -1.
    for (int i = 0; i < 51; ++i) EXPECT_EQ(views[static_cast<std::size_t>(i)], i % 3) << i;
    EXPECT_EQ(views[51], -1);
    EXPECT_EQ(views[53], -1);
    advance(0.5f);
    EXPECT_EQ(over.count, 1);
    EXPECT_EQ(manager->GetHandRow(1)->GetCardsCount(), 17);
    EXPECT_EQ(manager->GetBottomRow()->GetCardsCount(), 3);
    EXPECT_EQ(manager->GetCardsCount(0), 17);
    EXPECT_EQ(manager->GetHandRow(0)->GetCardsCount(), 1);  // one face-down card stands for the hand
    EXPECT_EQ(manager->GetCountNumber(1)->GetText(), "17");
    manager->DE_DealOver();
    int ids[20];
    int n = manager->GetAllCards(ids, 20);
    ASSERT_EQ(n, 17);
    // Sorting a copy by the table's rules must change nothing, which shows that the hand already
    // lies in hand order.
    std::vector<int> sorted(ids, ids + n), again = sorted;
    CSKTable rules;
    rules.SortHandCards(again.data(), n);
    EXPECT_EQ(sorted, again);
}

TEST_F(CardManager, LuckCardsAreKeptOutOfTheDeal) {
    // With a luck of 3, all 54 cards still leave the deck, but the own row ends with 17 - 3 = 14
    // of them.
    deal(3, hand17());
    EXPECT_EQ(over.count, 1);
    EXPECT_EQ(manager->GetDealt(), 54);
    EXPECT_EQ(manager->GetHandRow(1)->GetCardsCount(), 14);
    EXPECT_EQ(manager->GetCardsCount(1), 14);
}

// Follows a side seat from four cards to two to none: the warning is off, on, and off again.
TEST_F(CardManager, SideSeatWarningAndSound) {
    int four[4] = {40, 41, 42, 43};
    manager->SetHandCards(0, four, 4);
    EXPECT_FALSE(manager->GetWarning(0)->isVisible());
    int two[2] = {40, 41};
    manager->ThrowCards(0, two, 2);
    EXPECT_TRUE(manager->GetWarning(0)->isVisible());
    EXPECT_EQ(manager->GetCountNumber(0)->GetText(), "2");
    // The whole list is compared, so one sound and no other may have been played by now.
    EXPECT_EQ(scene->sounds, std::vector<std::string>{"card_warning"});
    EXPECT_EQ(manager->GetThrowRow(0)->GetCardsCount(), 2);
    int rest[2] = {42, 43};
    manager->ThrowCards(0, rest, 2);
    EXPECT_FALSE(manager->GetWarning(0)->isVisible());
    EXPECT_FALSE(manager->GetCountNumber(0)->isVisible());
    EXPECT_EQ(manager->GetHandRow(0)->GetCardsCount(), 0);
    // Still one sound: running out of cards hides the warning and plays nothing more.
    EXPECT_EQ(scene->sounds.size(), 1u);
}

TEST_F(CardManager, DragSelectsARunAndATapOffClearsAll) {
    std::vector<int> own = {1, 2, 3, 4, 5, 50};  // three to seven, and a queen
    manager->SetHandCards(1, own.data(), 6);
    CCardsBatch* row = manager->GetHandRow(1);
    // The row shows strongest first: the queen, then seven down to three.
    ASSERT_TRUE(manager->TouchBegan(touchAt(ownCardAt(1))));
    // Index 0 is the queen, so a drag from index 1 to index 5 covers exactly the five cards of the
    // run.
    manager->TouchMoved(touchAt(ownCardAt(5)));
    EXPECT_EQ(manager->GetRangeEnd(), 5);
    // While the finger is down, the covered cards only carry a dark child; the selection itself is
    // read after the touch has ended.
    EXPECT_NE(row->GetCardByIndex(3)->getChildByTag(CCard::kTagDark), nullptr);
    EXPECT_EQ(manager->TouchEnded(&touch, tagUNITE_TYPE{}), 5);
    int sel[20];
    EXPECT_EQ(manager->getSelectCards(sel, 20), 5);
    EXPECT_FALSE(row->GetCardByIndex(0)->IsSelect());
    advance(0.2f);
    // A selected card stands 15 above the row's origin, once the short move has had time to
    // finish.
    EXPECT_FLOAT_EQ(row->GetCardByIndex(2)->getPositionY(), row->GetOrigin().y + 15);
    // A touch that begins off the cards unselects everything.
    EXPECT_FALSE(manager->TouchBegan(touchAt(eng::Point(5, 700))));
    // The touch was refused at its beginning, yet its end is still passed on, and it is this pair
    // of calls that empties the selection.
    EXPECT_EQ(manager->TouchEnded(&touch, tagUNITE_TYPE{}), 0);
    EXPECT_EQ(manager->getSelectCards(sel, 20), 0);
    // Disabled: no touch is taken.
    manager->SetEnable(false);
    EXPECT_FALSE(manager->TouchBegan(touchAt(ownCardAt(1))));
}

// A score bar in the info bar's place: a node anchored at its top centre, as a table's top bar sits, whose
// centre item is off the bar's middle.
class ScoreBar : public eng::Node, public IBottomCardBar {
public:
    // The centre item sits at x 300 while the middle of the 640 wide bar is 320. A place worked
    // out from the bar's middle would be 20 off, far more than the half point the test allows.
    ScoreBar() {
        setContentSize(eng::Size(640, 90));
        setAnchorPoint(eng::Point(0.5f, 1));
        centre = eng::MenuItem::create(nullptr, nullptr);
        centre->setContentSize(eng::Size(420, 90));
        centre->setPosition(300, 45);
        addChild(centre);
    }
    void AddBottomRow(CCardsBatch* row) override { centre->addChild(row); }
    eng::MenuItem* GetCenter() override { return centre; }
    // The bar's lower left corner in its parent: the position less the anchor in points. At (640,
    // 720) with the anchor at (320, 90) that is (320, 630).
    eng::Point GetBarOrigin() const override {
        const eng::Point a = getAnchorPointInPoints();
        return getPosition() - a;
    }
    eng::MenuItem* centre = nullptr;
};

// Without an info bar the score bar holds the bottom row, and the deal's bottom cards fly to its places.
TEST_F(CardManager, AScoreBarInTheInfoBarsPlaceHoldsTheBottomRow) {
    auto* bar = new ScoreBar();
    // The scene's reference keeps the bar after this, so the test must not release it. The manager
    // made below is different: the test owns it and releases it itself.
    bar->autorelease();
    bar->setPosition(640, 720);
    scene->addChild(bar, 3);
    auto* legacy = new CCardManager(scene, nullptr, bar, GAME_TYPE_CB);
    ASSERT_TRUE(legacy->init());
    EXPECT_EQ(legacy->GetBottomBar(), bar);
    CCardsBatch* row = legacy->GetBottomRow();
    EXPECT_EQ(row->getParent(), bar->centre);
    legacy->DE_DealBegin(0, hand17().data(), 17);
    // Leaves exactly the three bottom cards in the deck, at indexes 2, 1 and 0 in the order they
    // are dealt.
    for (int i = 0; i < 51; ++i) ASSERT_EQ(legacy->DE_DealCards(), 1);
    std::vector<CCard*> bottom;
    for (int i = 0; i < 3; ++i) {
        bottom.push_back(
            static_cast<CCard*>(legacy->GetDeck()->objectAtIndex(static_cast<std::size_t>(2 - i))));
        ASSERT_EQ(legacy->DE_DealCards(), 1);
    }
    advance(0.5f);
    for (int slot = 0; slot < 3; ++slot) {
        // The row hangs inside the bar's centre item, so its card places are turned into world
        // points before they are compared with the flown cards.
        const eng::Point place = row->convertToWorldSpace(row->CalcCardPos(slot));
        EXPECT_NEAR(bottom[static_cast<std::size_t>(slot)]->getPosition().x, place.x, 0.5f) << slot;
        EXPECT_NEAR(bottom[static_cast<std::size_t>(slot)]->getPosition().y, place.y, 0.5f) << slot;
    }
    EXPECT_EQ(row->GetCardsCount(), 3);
    // The info bar's row stays where it was.
    EXPECT_EQ(manager->GetBottomRow()->getParent(), info->GetCenter());
    // Flights must stop before the release, as one still running holds the manager through its
    // callback.
    legacy->StopFlights();
    legacy->release();

    // With neither bar there is nowhere to put the bottom row.
    auto* none = new CCardManager(scene, nullptr, nullptr, GAME_TYPE_CB);
    // A failed init does not free the manager, so the release below is still needed.
    EXPECT_FALSE(none->init());
    none->release();
}

TEST_F(CardManager, OwnBankerTakesTheBottomCards) {
    std::vector<int> own = hand17();
    manager->SetHandCards(1, own.data(), 17);
    // None of these is in the hand already: 52 and 53 lie above its highest id, 48, and 1 is no
    // multiple of three. The count of 20 below relies on that.
    int bottom[3] = {52, 53, 1};
    manager->SetBottomCards(bottom, true);
    manager->InsertBottomCards(1, bottom);
    manager->SetBanker(1);
    advance(0.7f);
    EXPECT_EQ(manager->GetCardsCount(1), 20);
    CCardsBatch* row = manager->GetHandRow(1);
    EXPECT_EQ(row->GetCardsCount(), 20);
    EXPECT_NE(row->GetCard(52)->getChildByTag(CCard::kTagBottomFlag), nullptr);
    // Index -1 asks for the last card of the row, which is the one that carries the banker mark.
    EXPECT_NE(row->GetCardByIndex(-1)->getChildByTag(CCard::kTagBanker), nullptr);
    // Twenty cards must be squeezed into the row's maximum width; the half point allows for
    // rounding.
    EXPECT_LE(row->CalcWidth(-1), row->GetMaxWidth() + 0.5f);
}

TEST_F(CardManager, InfoBarBidMultiplierAndSwitch) {
    info->SetGameInfo(50, 0, 2, 1);
    auto* bid = dynamic_cast<CSprNumber*>(info->getChildByTag(CLayerGameInfo::kTagBid));
    auto* multiple = dynamic_cast<eng::LabelBMFont*>(info->getChildByTag(CLayerGameInfo::kTagMultiple));
    ASSERT_NE(bid, nullptr);
    ASSERT_NE(multiple, nullptr);
    EXPECT_EQ(bid->GetText(), "50");
    EXPECT_EQ(multiple->getString(), "X4");
    // The shown bid is the base times the auction's points: 50 * 3 = 150.
    info->SetAuction(3);
    EXPECT_EQ(bid->GetText(), "150");
    info->Reset();
    EXPECT_FALSE(bid->isVisible());
    // Two taps within 0.2 s switch once.
    info->SwitchToCards(nullptr);
    steps(3);
    info->SwitchToCards(nullptr);
    advance(0.3f);
    // One switch leaves the centre at full width and the time item at zero. Had the second tap
    // counted too, the two would have changed back.
    EXPECT_FLOAT_EQ(info->GetCenter()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(info->MenuItem(CLayerGameInfo::kTagTime)->getScaleX(), 0);
    eng::LocalTime t;
    t.hour = 9;
    t.minute = 5;
    // The fixed time is global state. It is cleared below even when the check between fails, since
    // an EXPECT does not leave the test.
    eng::WallClock::setFixedLocal(t);
    EXPECT_EQ(CMenuItemTime::GetTimeString(), "09+05");
    eng::WallClock::clearFixedLocal();
}

// Counts its calls, so a callback that is run twice or not at all shows.
class Done : public eng::Ref {
public:
    void done(eng::Node*) { ++calls; }
    int calls = 0;
};

TEST_F(CardManager, ProgressBarFillsAtItsRate) {
    CProcess* bar = CProcess::createWithSpriteFrameName("g_game_power.png", "g_game_power_back.png", 6, 20);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    bar->SetMaxValue(100);
    EXPECT_TRUE(bar->SetProcessValue(40, false));
    Done d;
    // The bar moves at about 100 a second here: the 60 points from 40 to 100 are unfinished after
    // 0.55 s and done by 0.65 s.
    EXPECT_TRUE(bar->SetProcessValue(100, true, &d, callfuncN_selector(Done::done)));
    EXPECT_FALSE(bar->SetProcessValue(100, true));  // same target: the callback stays
    advance(0.55f);
    EXPECT_LT(bar->GetShownValue(), 100);
    advance(0.1f);
    EXPECT_FLOAT_EQ(bar->GetShownValue(), 100);
    EXPECT_EQ(d.calls, 1);
    // The way down takes 80 points, so it is still moving at 0.75 s and done by 0.85 s. No
    // callback is given this time, and the earlier one must not run again.
    bar->SetProcessValue(20, true);
    advance(0.75f);
    EXPECT_GT(bar->GetShownValue(), 20);
    advance(0.1f);
    EXPECT_FLOAT_EQ(bar->GetShownValue(), 20);
    EXPECT_EQ(d.calls, 1);
    // A value above the maximum is cut to it.
    bar->SetProcessValue(150, false);
    EXPECT_EQ(bar->GetProcessValue(), 100);
    bar->SetMaxValue(0);
    EXPECT_FLOAT_EQ(bar->GetCurValueWidth(false), bar->GetCurValueWidth(true));
    // From ten thousand up the value is shown in units of 万: 12345 becomes 1.23, and 40000 becomes
    // 4 without decimals. Smaller values stay as they are.
    EXPECT_EQ(CProcess::FormatValue(12345), "1.23万");
    EXPECT_EQ(CProcess::FormatValue(40000), "4万");
    EXPECT_EQ(CProcess::FormatValue(500), "500");
}

}  // namespace

namespace {

class ClockTest : public tabletest::ClockFixture {
protected:
};

// Notes what the clock shows or holds at the moment of each callback; the sender is the clock
// itself, so the cast holds.
class ClockOwner : public eng::Ref {
public:
    void onUp(eng::Ref* sender) { ups.push_back(static_cast<CClock*>(sender)->GetNumber()->GetText()); }
    void onStep(eng::Ref* sender) { stepsAt.push_back(static_cast<CClock*>(sender)->getTime()); }
    std::vector<std::string> ups;
    std::vector<int> stepsAt;
};

TEST_F(ClockTest, CountsDownStepsAndTimesUpOnce) {
    ClockOwner owner;
    // The step callback runs for 14 down to 1, which is 14 calls. Reaching zero calls the time-up
    // callback instead, with "00" already on the clock.
    clock->start(15, &owner, menu_selector(ClockOwner::onUp), menu_selector(ClockOwner::onStep));
    EXPECT_EQ(clock->GetNumber()->GetText(), "15");
    advance(15.05f);
    ASSERT_EQ(owner.stepsAt.size(), 14u);
    EXPECT_EQ(owner.stepsAt.front(), 14);
    EXPECT_EQ(owner.stepsAt.back(), 1);
    EXPECT_EQ(owner.ups, std::vector<std::string>{"00"});
    // The clock must stay quiet once its time is up.
    advance(3);
    EXPECT_EQ(owner.ups.size(), 1u);
    // Zero seconds: up after one second.
    clock->start(0, &owner, menu_selector(ClockOwner::onUp), nullptr);
    EXPECT_EQ(clock->GetNumber()->GetText(), "00");
    advance(1.05f);
    EXPECT_EQ(owner.ups.size(), 2u);
}

TEST_F(ClockTest, SetTimeStopAndRestart) {
    ClockOwner owner;
    clock->start(10, &owner, nullptr, menu_selector(ClockOwner::onStep));
    advance(1.05f);
    // The count goes on from the new value: one second later it reads 02, not 08.
    clock->setTime(3);
    advance(1.0f);
    EXPECT_EQ(clock->GetNumber()->GetText(), "02");
    clock->stop();
    advance(3);
    EXPECT_EQ(clock->GetNumber()->GetText(), "02");
    // A stopped clock can be started again, and both callbacks may be null.
    clock->start(5, &owner, nullptr, nullptr);
    advance(1.05f);
    EXPECT_EQ(clock->GetNumber()->GetText(), "04");
    clock->WarningAction();
    // After the warning has run, the clock must be back on its normal picture.
    advance(1);
    EXPECT_TRUE(clock->isFrameDisplayed(
        eng::SpriteFrameCache::getInstance()->spriteFrameByName("g_game_clock0.png")));
}

}  // namespace
