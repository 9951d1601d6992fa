// Tests of the own player's bar: the coach part's layout, the stamina fire, the trigger queue played
// strictly in sequence over stepped frames, the hand number guarding the meter, the talent flash and
// the one-time tutorials.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "engine/input/Touch.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"
#include "game/table/CProcess.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/coach/CMenuCoachRP.h"
#include "game/table/coach/CMenuTalent.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/table/coach/TalentAniSprite.h"
#include "game/ui/BaseScene.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/GuideLayer.h"
#include "tests/support/GoldenFrame.h"
#include "tests/table_coach/CoachFixture.h"

namespace {

using coachtest::kChallengeOnly;
using coachtest::kEveryMode;
using coachtest::kLargeTalent;
using coachtest::kLargeTalent2;
using coachtest::kVersusOnly;

// Puts one CLayerPlayerInfo on a bare scene and drives it by its public calls, injected touches
// and stepped frames. Talent triggers enter through OnTriggerTalent: a record with effects joins a
// queue that empties as the animations on the table arrive, and its luck change ends in the coach
// meter, while a record without effects just sets a button's flash state. The outcome is read from
// the queue length, the table's children, the guide layers on its stack and the bits in
// TriggerStatus. CreateCoachInfo comes before the triggers, since it builds the meter and buttons
// they act on.
class Table : public BaseScene {
public:
    static Table* create() { return eng::createAutoreleased<Table>(); }
};

// Counts what the modes' tip hooks hear.
class CountingBar : public CLayerPlayerInfo {
public:
    CountingBar(BaseScene* scene) : CLayerPlayerInfo(GAME_TYPE_CB, scene) {}
    void ShowTip() override { ++shown; }
    void HideTip() override { ++hidden; }
    int shown = 0, hidden = 0;
};

// Count is what the record claims, not what is filled in: with n = 1 and nothing more, Effects[0]
// stays zeroed, so the trigger plays but names no value to change. Zeroing first gives every field
// not set here a known state.
tagTRIGGER_TALENT trigger(int talentId, int n, int flash = 0) {
    tagTRIGGER_TALENT t;
    std::memset(&t, 0, sizeof t);
    t.TalentID = talentId;
    t.Flash = flash;
    t.Count = n;
    return t;
}

// Change is the step and Value the level the meter ends on, so callers keep both in line with the
// starting luck: from 10, a change of 20 goes with the value 30.
tagTRIGGER_TALENT luckTrigger(int talentId, int change, int value) {
    tagTRIGGER_TALENT t = trigger(talentId, 1);
    std::strcpy(t.Effects[0].Name, "rp");
    t.Effects[0].Change = change;
    t.Effects[0].Value = value;
    return t;
}

class PlayerInfo : public coachtest::CoachFixture {
protected:
    void SetUp() override {
        CoachFixture::SetUp();
        http = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(http);
        // Global is a singleton, so the tutorial bits are cleared for each test; a bit left set
        // would keep its guide from opening.
        Global::instance()->UserInfo->TriggerStatus = 0;
        table = runRoot(Table::create());
        bar = CLayerPlayerInfo::create(GAME_TYPE_CB, table);
        ASSERT_NE(bar, nullptr);
        table->addChild(bar, 10);
        steps(1);
    }
    void TearDown() override {
        steps(2);  // the status requests complete
        // Detached after the two frames above, because requests under way still need the fake to
        // finish. The client is shared, so it must not carry this test's transport into the next
        // one.
        eng::HttpClient::getInstance()->setTransport(nullptr);
        CoachFixture::TearDown();
    }
    // Counts direct children of the table whose dynamic type is T or derives from it; each
    // comparison with nullptr adds 0 or 1.
    template <typename T>
    int onTable() const {
        int n = 0;
        for (eng::Node* child : table->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    // Guides are layers on the table's stack, hence the walk over getStack() instead of the
    // children.
    int guides() const {
        int n = 0;
        for (CTopLayer* layer : table->getStack()) n += layer->getTag() == CLayerPlayerInfo::kTagGuide;
        return n;
    }
    // The tag is built from the talent's id, not from its slot, so the lookup works whatever the
    // order of buttons. A talent without a button gives null, which the tests use to check for
    // absence.
    CMenuTalent* talent(int id) {
        return dynamic_cast<CMenuTalent*>(bar->MenuItem(CLayerPlayerInfo::kTagTalent0 + id));
    }

    std::shared_ptr<eng::FakeHttpTransport> http;
    Table* table = nullptr;
    CLayerPlayerInfo* bar = nullptr;
};

TEST_F(PlayerInfo, CoachWithoutValidTalentsGetsMeterAndArrowOnly) {
    // A coach with id 0 and a null record both count as no coach. They build nothing and so leave
    // the bar free for the real coach below.
    tagCOACH_INFO none = coach({}, 0);
    bar->CreateCoachInfo(&none, 10, 100);
    bar->CreateCoachInfo(nullptr, 10, 100);
    EXPECT_EQ(bar->GetCoachBtn(), nullptr);

    tagCOACH_INFO c = coach({kChallengeOnly});
    bar->CreateCoachInfo(&c, 30, 100);
    CMenuCoachRP* meter = bar->GetCoachBtn();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->getCurRP(), 30);
    // The bar runs in CB mode, where a challenge-only talent gets no button, so the meter is the
    // menu's single child.
    EXPECT_EQ(bar->GetMenu()->getChildrenCount(), 1u);
    ASSERT_NE(bar->getChildByTag(CLayerPlayerInfo::kTagArrow), nullptr);
    const eng::Rect box = meter->boundingBox();
    EXPECT_NEAR(box.getMaxX(), bar->getContentSize().width - 2, 1e-3);
    EXPECT_NEAR(box.getMinY(), 2, 1e-3);

    tagCOACH_INFO other = coach({kEveryMode});
    bar->CreateCoachInfo(&other, 0, 100);  // built once
    EXPECT_EQ(bar->GetCoachBtn(), meter);
    // The later coach is ignored as a whole: the old meter object stays and the new talent adds no
    // button.
    EXPECT_EQ(talent(kEveryMode), nullptr);
}

TEST_F(PlayerInfo, TalentButtonsThatCountInTheModeEndAtTheArrow) {
    tagCOACH_INFO c = coach({kVersusOnly, kChallengeOnly, kEveryMode});
    bar->CreateCoachInfo(&c, 0, 100);
    const eng::Point arrow = bar->getChildByTag(CLayerPlayerInfo::kTagArrow)->getPosition();
    ASSERT_NE(talent(kVersusOnly), nullptr);
    ASSERT_NE(talent(kEveryMode), nullptr);
    EXPECT_EQ(talent(kChallengeOnly), nullptr);
    // Buttons stand 66 apart, counted back from the arrow: the last is at arrow.x + 22 - 66 =
    // arrow.x - 44, the one before it at arrow.x - 110. The challenge-only talent lies between the
    // two in the record yet leaves no gap.
    EXPECT_FLOAT_EQ(talent(kVersusOnly)->getPositionX(), arrow.x + 22 - 2 * 66);
    EXPECT_FLOAT_EQ(talent(kEveryMode)->getPositionX(), arrow.x + 22 - 66);
    EXPECT_FLOAT_EQ(talent(kEveryMode)->getScale(), 0.58f);
    EXPECT_EQ(bar->GetTalentPos(kEveryMode).x, talent(kEveryMode)->getPositionX());
    // An x of 0 is the answer for a talent that has no button, not a place on the bar.
    EXPECT_EQ(bar->GetTalentPos(kChallengeOnly).x, 0);
}

TEST_F(PlayerInfo, StaminaBelowTheFlashValueBurnsAtTheEndOfTheBar) {
    bar->SetFlashHP(30);
    bar->CreateHP(50, 100);
    CProcess* hp = bar->GetHPBar();
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(bar->getChildByTag(CLayerPlayerInfo::kTagHPFire), nullptr);
    // The cases run in order on one bar: 20 lights the fire, 30 puts it out because the comparison
    // is strict, 5 lights it again and 80 puts it out. Out may mean hidden or absent, so both are
    // accepted.
    const struct {
        int hp;
        bool burns;
    } cases[] = {{20, true}, {30, false}, {5, true}, {80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        bar->UpdateHP(c.hp, false);
        eng::Node* fire = bar->getChildByTag(CLayerPlayerInfo::kTagHPFire);
        if (!c.burns) {
            EXPECT_TRUE(!fire || !fire->isVisible());
            continue;
        }
        ASSERT_NE(fire, nullptr);
        EXPECT_TRUE(fire->isVisible());
        // The left edge of a bar placed by its centre, plus the width of the filled part. A bar
        // 200 wide at x = 300 with 40 filled would have its fire at 300 - 100 + 40 = 240.
        const float end = hp->getPositionX() - hp->getContentSize().width * 0.5f + hp->GetCurValueWidth(true);
        EXPECT_FLOAT_EQ(fire->getPositionX(), end);
        EXPECT_FLOAT_EQ(fire->getPositionY(), hp->getPositionY());
    }

    CLayerPlayerInfo* offline = CLayerPlayerInfo::create(GAME_TYPE_OFFLINE, table);
    // Hiding is requested before the stamina bar exists. CreateHP still has to honour it: the node
    // is made but stays invisible.
    offline->SetHPShown(false);
    offline->CreateHP(50, 100);
    EXPECT_FALSE(offline->GetHPBar()->isVisible());
}

TEST_F(PlayerInfo, ThreeTriggersPlayStrictlyInSequence) {
    tagCOACH_INFO c = coach({kLargeTalent, kEveryMode, kLargeTalent2});
    bar->CreateCoachInfo(&c, 0, 100);
    // The two luck records continue each other: the meter starts at 0, goes to 5 and then to 10,
    // which is the value expected at the end.
    const tagTRIGGER_TALENT large = luckTrigger(kLargeTalent, 5, 5), small = trigger(kEveryMode, 1),
                            large2 = luckTrigger(kLargeTalent2, 5, 10);
    bar->OnTriggerTalent(&large, 0);
    bar->OnTriggerTalent(&small, 0);
    bar->OnTriggerTalent(&large2, 1);
    // The record being played still counts as queued. A single particle sprite shows that the
    // other two have not begun.
    EXPECT_EQ(bar->GetTriggerCount(), 3u);
    EXPECT_EQ(onTable<TalentParticleSprite>(), 1);

    advance(0.5f);  // the first is still flying to the centre
    EXPECT_EQ(bar->GetTriggerCount(), 3u);
    EXPECT_EQ(onTable<TalentAniSprite2>(), 0);

    advance(0.1f);  // it arrived: the short tip shows and the third starts at once
    // Arrival takes two records off: the first is done, and the small one needs no flight, so it
    // is shown and removed in the same go. That leaves 3 - 2 = 1, the third, now in flight.
    EXPECT_EQ(bar->GetTriggerCount(), 1u);
    EXPECT_EQ(onTable<TalentAniSprite2>(), 1);
    EXPECT_EQ(onTable<TalentAniSprite>(), 1);

    advance(0.6f);  // the third reached the centre: its banner follows the first's
    EXPECT_EQ(bar->GetTriggerCount(), 0u);
    // The first banner is still up when the second appears, so it is the arrival at the centre
    // that frees the queue, not the end of the banner.
    EXPECT_EQ(onTable<TalentAniSprite>(), 2);

    advance(4);  // every animation has gone, and both luck changes reached the meter
    EXPECT_EQ(onTable<TalentAniSprite>() + onTable<TalentAniSprite2>() + onTable<TalentParticleSprite>(), 0);
    EXPECT_EQ(bar->GetCoachBtn()->getCurRP(), 10);
}

TEST_F(PlayerInfo, LargeTalentWithoutAButtonDoesNotHoldTheQueue) {
    tagCOACH_INFO c = coach({kEveryMode});
    bar->CreateCoachInfo(&c, 0, 100);
    const tagTRIGGER_TALENT large = luckTrigger(kLargeTalent, 5, 5), small = trigger(kEveryMode, 1);
    // This coach has no button for the large talent, so there is no place to fly from. The banner
    // appears at once and the queue moves on within the call, which is why no frame is stepped
    // before the checks.
    bar->OnTriggerTalent(&large, 0);
    bar->OnTriggerTalent(&small, 0);
    EXPECT_EQ(bar->GetTriggerCount(), 0u);
    EXPECT_EQ(onTable<TalentAniSprite>(), 1);
    EXPECT_EQ(onTable<TalentAniSprite2>(), 1);
}

TEST_F(PlayerInfo, FlashOnlyTriggerFlashesTheButtonAndTeachesOnce) {
    tagCOACH_INFO c = coach({kEveryMode, kVersusOnly});
    bar->CreateCoachInfo(&c, 0, 100);
    // Count 0 makes this a pure state record: the flash is applied at once and nothing is queued.
    // Switching a flash on for the first time also opens the talent guide, sets its bit and sends
    // one status request.
    const tagTRIGGER_TALENT flash = trigger(kEveryMode, 0, 1);
    bar->OnTriggerTalent(&flash, 0);
    EXPECT_EQ(bar->GetTriggerCount(), 0u);
    EXPECT_TRUE(talent(kEveryMode)->IsTalentFlash());
    EXPECT_FALSE(talent(kVersusOnly)->IsTalentFlash());
    EXPECT_EQ(guides(), 1);
    EXPECT_NE(Global::instance()->UserInfo->TriggerStatus & CLayerPlayerInfo::kTalentGuideBit, 0);
    EXPECT_EQ(http->requests().size(), 1u);

    const tagTRIGGER_TALENT off = trigger(kEveryMode, 0, 0);
    bar->OnTriggerTalent(&off, 0);
    EXPECT_FALSE(talent(kEveryMode)->IsTalentFlash());
    bar->SetTalentFlash(0, true);  // every talent of the coach
    EXPECT_TRUE(talent(kEveryMode)->IsTalentFlash());
    EXPECT_TRUE(talent(kVersusOnly)->IsTalentFlash());
    EXPECT_EQ(guides(), 1);  // the bit is spent
}

TEST_F(PlayerInfo, ParticlesOfAnEarlierHandLeaveTheMeterAlone) {
    tagCOACH_INFO c = coach({kLargeTalent});
    bar->CreateCoachInfo(&c, 10, 100);
    const tagTRIGGER_TALENT t = luckTrigger(kLargeTalent, 20, 30);

    bar->OnTriggerTalent(&t, 0);
    // By now the flight to the centre is over, but the luck has not reached the meter. Changing
    // the hand number at this point makes it arrive for an old hand, so the meter stays at 10
    // instead of going to 30 and the luck guide does not open.
    advance(0.6f);
    bar->UpdateGameID();
    advance(3);
    EXPECT_EQ(bar->GetCoachBtn()->getCurRP(), 10);
    EXPECT_EQ(guides(), 0);

    // Played within the current hand, the same record reaches the meter and opens the guide. The
    // bit set then keeps the third play from adding another.
    bar->OnTriggerTalent(&t, 0);
    advance(3);
    EXPECT_EQ(bar->GetCoachBtn()->getCurRP(), 30);
    EXPECT_EQ(guides(), 1);  // the luck tutorial, once
    EXPECT_NE(Global::instance()->UserInfo->TriggerStatus & CLayerPlayerInfo::kLuckGuideBit, 0);
    bar->OnTriggerTalent(&t, 0);
    advance(3);
    EXPECT_EQ(guides(), 1);
}

TEST_F(PlayerInfo, TutorialAlreadySeenIsNotShownAgain) {
    // Set after SetUp has cleared the bits and before the first trigger. Without them, the flash
    // and the luck change below would each open a guide and send a request.
    Global::instance()->UserInfo->TriggerStatus =
        CLayerPlayerInfo::kTalentGuideBit | CLayerPlayerInfo::kLuckGuideBit;
    tagCOACH_INFO c = coach({kLargeTalent});
    bar->CreateCoachInfo(&c, 10, 100);
    bar->SetTalentFlash(kLargeTalent, true);
    const tagTRIGGER_TALENT t = luckTrigger(kLargeTalent, 20, 30);
    bar->OnTriggerTalent(&t, 0);
    advance(3);
    EXPECT_EQ(guides(), 0);
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(PlayerInfo, TriggerRecordsKeepAtMostTenEffects) {
    // The copy clamps Count into 0 to 10: -3 becomes 0, 10 stays, 11 and INT_MAX become 10.
    const struct { int given, kept; } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {10, 10}, {11, 10}, {INT_MAX, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        tagTRIGGER_TALENT from = trigger(kEveryMode, c.given);
        // Left uninitialised, so the values checked below have to come from the copy.
        tagTRIGGER_TALENT to;
        CopyTriggerRecord(&to, &from);
        EXPECT_EQ(to.Count, c.kept);
        EXPECT_EQ(to.TalentID, kEveryMode);
    }
    tagCOACH_INFO coachInfo = coach({kEveryMode});
    bar->CreateCoachInfo(&coachInfo, 0, 100);
    const tagTRIGGER_TALENT negative = trigger(kEveryMode, -7, 1);  // a flash state only
    bar->OnTriggerTalent(&negative, 0);
    EXPECT_EQ(bar->GetTriggerCount(), 0u);
    EXPECT_TRUE(talent(kEveryMode)->IsTalentFlash());
}

TEST_F(PlayerInfo, TouchInTheLeftPartShowsTheModesTipAndIsAlwaysClaimed) {
    // Built by hand, because the inherited create() would return a bar without the counters. The
    // new reference goes to the autorelease pool once init() has succeeded.
    CountingBar* counting = new CountingBar(table);
    ASSERT_TRUE(counting->init());
    counting->autorelease();
    eng::Touch touch;
    touch.begin(0, eng::Point(100, 40));
    EXPECT_TRUE(counting->onTouchBegan(&touch, nullptr));
    // At x = 600 no tip is shown, yet the touch is claimed just as at x = 100. One release follows
    // the two touches, so both counters end at 1.
    touch.begin(0, eng::Point(600, 40));
    EXPECT_TRUE(counting->onTouchBegan(&touch, nullptr));
    counting->onTouchEnded(&touch, nullptr);
    EXPECT_EQ(counting->shown, 1);
    EXPECT_EQ(counting->hidden, 1);
}

TEST_F(PlayerInfo, HoldingTheMeterShowsTheCoachTipUntilRelease) {
    tagCOACH_INFO c = coach({kEveryMode});
    bar->CreateCoachInfo(&c, 0, 100);
    // GetCoachPos is in the bar's own coordinates, while injected touches are in world
    // coordinates. The touch goes through the director, and the frame after it lets the bar react
    // before the tip is looked up.
    const eng::Point at = bar->convertToWorldSpace(bar->GetCoachPos());
    director->injectTouchBegan(0, at);
    steps(1);
    auto* tip = dynamic_cast<CSprCoachTip*>(bar->getChildByTag(CLayerPlayerInfo::kTagCoachTip));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetCoachInfo().CoachID, c.CoachID);
    director->injectTouchEnded(0, at);
    steps(1);
    EXPECT_EQ(bar->getChildByTag(CLayerPlayerInfo::kTagCoachTip), nullptr);

    const eng::Point button = bar->convertToWorldSpace(bar->GetTalentPos(kEveryMode));
    director->injectTouchBegan(0, button);
    steps(1);
    EXPECT_NE(bar->getChildByTag(CLayerPlayerInfo::kTagTalentTip), nullptr);
    director->injectTouchEnded(0, button);
    steps(1);
    EXPECT_EQ(bar->getChildByTag(CLayerPlayerInfo::kTagTalentTip), nullptr);
}

// Guards the bar's layout against change (stamina bar, luck ring, talents ending at the arrow, the held
// coach's tip); it was checked by eye once, it does not prove the layout right.
TEST_F(PlayerInfo, BarWithTheCoachTipHeldMatchesItsPicture) {
    tagCOACH_INFO c = coach({kVersusOnly, kEveryMode, kLargeTalent});
    // Stamina 70 lies above the flash value 30, so the picture is taken without the fire.
    bar->SetFlashHP(30);
    bar->CreateHP(70, 100);
    bar->CreateCoachInfo(&c, 60, 100);
    const eng::Point at = bar->convertToWorldSpace(bar->GetCoachPos());
    director->injectTouchBegan(0, at);
    steps(1);
    ddztest::expectGoldenFrame("table_coach", "bar_coach_tip");
    // Released after the picture, because letting go takes the tip away.
    director->injectTouchEnded(0, at);
    steps(1);
}

}  // namespace
