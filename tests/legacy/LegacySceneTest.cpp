// Tests of the legacy table scene on the headless director: pushes handed to it as the notification handler
// hands them, frames stepped, and what it shows and sends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/resources/SpriteFrameCache.h"
#include "game/legacy/table/CbGameScene.h"
#include "game/modes/cb/core/CBReaders.h"
#include "game/rules/KorCards.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "tests/modes_cb/VersusBodies.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiFixture.h"

namespace {

using cbtest::kOwn;
using legacy::CbTableState;

// The start body's seats: the own chair 1 (view 1), chair 2 on the left (view 0), chair 0 on the right.
constexpr int kOwnChair = 1, kLeftChair = 2, kRightChair = 0;

int userOf(int chair) {
    return chair == kOwnChair ? kOwn : 9000 + chair;
}

class LegacyScene : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* sheet :
             {"g_card.plist", "top.plist", "role.plist", "worthtitle.plist", "number.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global::instance()->UserInfo->UserID = kOwn;
        Global::instance()->UserInfo->AvatarID = 1;
        Global::instance()->UserInfo->NickName = "我";
        table = CbGameScene::create();
        ASSERT_NE(table, nullptr);
        runRoot(table);
    }
    void TearDown() override {
        table = nullptr;
        UiFixture::TearDown();
    }

    // The start push with the first bidder's chair and the luck card (-1 none); the own hand holds 0..16.
    void start(int firstChair, int luckCard) {
        cbtest::Bytes body = cbtest::StartBody();
        const int s = 64 + 3 * 156 + 3 * 224;
        cbtest::put(body, s + 24, firstChair);
        cbtest::put(body, s + 220, luckCard);
        GameCB::StartPush push;
        ASSERT_TRUE(GameCB::ReadStart(body.data(), static_cast<int>(body.size()), push));
        table->NTF_EnterGame(push, 7);
    }
    // Frames of 1/60 s until the condition holds, at most `seconds`; false when it never did.
    bool stepUntil(const std::function<bool()>& done, float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            director->step(1.0f / 60);
        }
        return done();
    }
    bool bidding() { return table->GetPhase() == CbTableState::kStageBidding; }
    bool visible(int tag) {
        eng::MenuItem* item = table->GetButton(tag);
        return item && item->isVisible();
    }
    bool enabled(int tag) {
        eng::MenuItem* item = table->GetButton(tag);
        return item && item->isVisible() && item->isEnabled();
    }
    void bid(int chair, int points, int next) {
        tagS_AUCTION_BANKER b{};
        b.UserID = userOf(chair);
        b.Pass = points == 0 ? 1 : 0;
        b.Points = points;
        b.NextChair = next;
        table->NTF_AuctionBanker(b);
    }

    CbGameScene* table = nullptr;
};

TEST_F(LegacyScene, WithABidOfTwoOnlyNoBidAndThreeMayBePressed) {
    start(kLeftChair, -1);
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    EXPECT_FALSE(visible(CbGameScene::kTagBid0));  // the left seat bids first
    bid(kLeftChair, 2, kOwnChair);
    for (int points = 0; points < 4; ++points) {
        SCOPED_TRACE(points);
        EXPECT_TRUE(visible(CbGameScene::kTagBid0 + points));
        EXPECT_EQ(enabled(CbGameScene::kTagBid0 + points), points == 0 || points == 3);
    }
}

TEST_F(LegacyScene, BiddingOpensOnlyOnceTheDealAndTheLuckRollHaveBothEnded) {
    // The own hand holds 3 and 16, both of the luck card's face: two cards roll.
    for (bool rollEndsFirst : {true, false}) {
        SCOPED_TRACE(rollEndsFirst ? "roll first" : "deal first");
        table->reset();
        start(kOwnChair, 3);
        ASSERT_TRUE(table->GetStatusBits() & CbGameScene::kStatusRoll);
        if (rollEndsFirst) {
            // The reel stops before the deal has begun: nothing opens yet.
            table->RP_DealCard(nullptr);
            EXPECT_FALSE(bidding());
            EXPECT_FALSE(visible(CbGameScene::kTagBid0));
            ASSERT_TRUE(stepUntil([&] { return bidding(); }));
        } else {
            ASSERT_TRUE(stepUntil([&] { return (table->GetStatusBits() & CbGameScene::kStatusDeal) != 0; }));
            ASSERT_TRUE(stepUntil([&] { return (table->GetStatusBits() & CbGameScene::kStatusDeal) == 0; }));
            ASSERT_TRUE(table->GetStatusBits() & CbGameScene::kStatusRoll) << "the deal ended after the roll";
            EXPECT_FALSE(bidding());
            EXPECT_FALSE(table->IsInputReady());
            ASSERT_TRUE(stepUntil([&] { return bidding(); }));
        }
        EXPECT_TRUE(table->IsInputReady());
        EXPECT_TRUE(visible(CbGameScene::kTagBid0));
        // Every dealt card and both luck cards are in the hand.
        EXPECT_EQ(KorGetCardsCount(table->GetData().m_Hands[1], kMaxHandCards), 17);
        EXPECT_EQ(table->GetCardManager()->GetCardsCount(1), 17);
    }
}

TEST_F(LegacyScene, ABidWithNoNextSeatHidesTheClockAndStartsNone) {
    start(kLeftChair, -1);
    ASSERT_TRUE(stepUntil([&] { return bidding(); }));
    CClock* clock = table->GetClock();
    ASSERT_TRUE(clock->isVisible());
    bid(kLeftChair, 1, kOwnChair);
    ASSERT_TRUE(clock->isVisible());
    bid(kOwnChair, 3, -1);
    EXPECT_FALSE(clock->isVisible());
    EXPECT_FALSE(visible(CbGameScene::kTagBid0));
    // Nothing shows it again before the end of the bidding.
    advance(2);
    EXPECT_FALSE(clock->isVisible());
}

}  // namespace
