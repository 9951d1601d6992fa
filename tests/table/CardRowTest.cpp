// Tests of the card row: squeezing, removal rules, fly-ins, index lookups, the bottom-card flip, the banker
// mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "game/table/CCard.h"
#include "game/table/CCardsBatch.h"
#include "tests/ui/UiFixture.h"

namespace {

// Builds card rows straight on an empty layer, without a manager, so that the numbers in the tests
// follow from the row's own settings.
class CardRow : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist");
        root = runRoot(eng::Layer::create());
    }
    // Rows start at (100, 200), the base of the positions expected below. With `shown` false the
    // row is face down, which changes how cards are removed and when the banker mark appears.
    CCardsBatch* row(float space, float scale, float maxWidth, bool shown = true) {
        CCardsBatch* r = CCardsBatch::create(eng::Point(100, 200), space, scale, maxWidth);
        EXPECT_NE(r, nullptr);
        r->Reset(shown);
        root->addChild(r);
        return r;
    }
    static std::vector<int> ids(int n, int first = 0) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(first + i);
        return v;
    }
    eng::Layer* root = nullptr;
};

// A card is 142 wide here. Seventeen at a space of 70 take 16 * 70 + 142 = 1262 and fit into 1266.
// Twenty would take 1472, so the space shrinks to (1266 - 142) / 19, about 59.2.
TEST_F(CardRow, SqueezesOnlyPastTheMaximumWidth) {
    CCardsBatch* r = row(70, 1, 1266);
    std::vector<int> v = ids(17);
    r->SetCards(v.data(), 17);
    EXPECT_FLOAT_EQ(r->GetSpace(), 70);
    EXPECT_FLOAT_EQ(r->CalcWidth(-1), 1262);
    EXPECT_FLOAT_EQ(r->getContentSize().width, 1262);
    v = ids(20);
    r->SetCards(v.data(), 20);
    EXPECT_FLOAT_EQ(r->GetSpace(), (1266.0f - 142) / 19);
    EXPECT_FLOAT_EQ(r->GetCardByIndex(19)->getPositionX(), 100 + 19 * (1266.0f - 142) / 19);
    CCardsBatch* one = row(70, 1, 100);
    int single = 5;
    // One card is wider than this row's maximum of 100, but there is no gap to squeeze, so the
    // space stays 70.
    one->SetCards(&single, 1);
    EXPECT_FLOAT_EQ(one->GetSpace(), 70);
}

TEST_F(CardRow, RemovalRules) {
    CCardsBatch* down = row(20, 0.5f, 1000, false);
    std::vector<int> v = ids(17);
    down->SetCards(v.data(), 17);
    int any[2] = {40, 41};  // not even in the row: a face-down row drops its last cards
    down->RemoveCards(any, 2);
    EXPECT_EQ(down->GetCardsCount(), 15);
    // Ids 0 to 16 less the last two leave 14 at the end.
    EXPECT_EQ(down->GetCardByIndex(-1)->GetCardID(), 14);

    CCardsBatch* up = row(20, 0.5f, 1000);
    up->SetCards(v.data(), 17);
    int listed[3] = {3, 40, 9};
    // A face-up row removes by id. Card 40 is not in it and is passed over, so 17 cards become 15.
    up->RemoveCards(listed, 3);
    EXPECT_EQ(up->GetCardsCount(), 15);
    EXPECT_EQ(up->GetCard(3), nullptr);
    EXPECT_EQ(up->GetCard(9), nullptr);
    int two[2] = {1, 2};
    up->RemoveCards(two, 1);  // at most n
    EXPECT_EQ(up->GetCardsCount(), 14);
}

TEST_F(CardRow, RemovesEveryListedCardWhateverTheOrderOfTheList) {
    // A play comes in play order, the row is in hand order: a four with two singles listed from the four
    // up, against a row laid out the other way round.
    const std::vector<int> v = ids(10);
    // The lists run against the row, along it, mixed, and over its two ends, so that removing one
    // card cannot make the search miss the next.
    struct Case {
        std::vector<int> gone;
    } cases[] = {{{9, 8, 7, 6}}, {{6, 7, 8, 9}}, {{2, 9, 0, 5, 7, 3}}, {{0}}, {{9, 0}}};
    for (const Case& c : cases) {
        CCardsBatch* up = row(20, 0.5f, 1000);
        up->SetCards(v.data(), 10);
        up->RemoveCards(c.gone.data(), static_cast<int>(c.gone.size()));
        EXPECT_EQ(up->GetCardsCount(), 10 - static_cast<int>(c.gone.size()));
        for (int id : v) {
            const bool listed = std::find(c.gone.begin(), c.gone.end(), id) != c.gone.end();
            // Checked both ways: every listed card is gone and every other one is still there.
            EXPECT_EQ(up->GetCard(id) == nullptr, listed) << "card " << id;
        }
    }
}

TEST_F(CardRow, IndexLookupsAndLists) {
    CCardsBatch* r = row(30, 0.6f, 2048);
    // An empty row has no last card to fall back on and gives null.
    EXPECT_EQ(r->GetCardByIndex(0), nullptr);
    std::vector<int> v = {7, 8, 9};
    r->SetCards(v.data(), 3);
    EXPECT_EQ(r->GetCardByIndex(-1)->GetCardID(), 9);
    // An index past the end gives the last card, the same as -1.
    EXPECT_EQ(r->GetCardByIndex(3)->GetCardID(), 9);
    int out[5];
    EXPECT_EQ(r->GetAllCards(out, 5), 3);
    // GetAllCards marks the place after the last card with -1. GetSelectCards below does not: the
    // -7 put there beforehand must survive.
    EXPECT_EQ(out[3], -1);
    int sel[1] = {8};
    r->SelectCards(sel, 1, false);
    // Selecting lifts the card by 15, from 200 to 215; without animation it is there at once.
    EXPECT_FLOAT_EQ(r->GetCard(8)->getPositionY(), 215);
    int got[5] = {-7, -7, -7, -7, -7};
    EXPECT_EQ(r->GetSelectCards(got, 5), 1);
    EXPECT_EQ(got[0], 8);
    EXPECT_EQ(got[1], -7);
    r->SelectAllCards(false);
    advance(0.2f);
    EXPECT_FLOAT_EQ(r->GetCard(8)->getPositionY(), 200);
}

TEST_F(CardRow, FlyingCardIsLeftAloneUntilItLands) {
    CCardsBatch* r = row(50, 1, 2000);
    std::vector<int> v = {12, 11, 10};  // aces, kings ... as a hand shows them
    r->AddCards(v.data(), 3, true, false);
    CCard* flying = CCard::createWithID(0);  // a two: sorts before the ace
    flying->setPosition(640, 600);
    r->FlyCardIn(flying, 0.3f, false);
    ASSERT_EQ(r->GetCardsCount(), 4);
    // The card already has its place in the row while it is still in the air, so the index taken
    // now is where it must land.
    int index = r->GetCards()->indexOfObject(flying);
    // The chair index doubles as the mark of a flying card and goes back to -1 on landing.
    EXPECT_EQ(flying->GetChairIndex(), CCardsBatch::kFlying);
    steps(3);
    eng::Point mid = flying->getPosition();
    r->UpdatePos(false);  // a re-layout does not take the card out of its flight
    EXPECT_EQ(flying->getPosition().x, mid.x);
    advance(0.35f);
    EXPECT_EQ(flying->GetChairIndex(), -1);
    // After landing, the card still needs a moment to settle into its exact place in the row.
    advance(0.25f);
    EXPECT_FLOAT_EQ(flying->getPositionX(), r->CalcCardPos(index).x);
    // The cards after it draw after it.
    for (int i = index + 1; i < r->GetCardsCount(); ++i)
        EXPECT_GT(r->GetCardByIndex(i)->getArrival(), flying->getArrival());
}

TEST_F(CardRow, BottomFlipLeavesExactlyThreeFaces) {
    CCardsBatch* r = row(60, 0.34f, 2048);
    // An id of -1 stands for a face-down card.
    int backs[3] = {-1, -1, -1};
    r->SetBottomCards(backs, 3, false);
    EXPECT_EQ(r->GetCardsCount(), 3);
    int bottom[3] = {50, 51, 52};
    r->SetBottomCards(bottom, 3, true);
    EXPECT_EQ(r->GetCardsCount(), 3);
    EXPECT_EQ(r->GetFlipBacks()->count(), 3u);
    // During the flip the three backs are children beside the three new faces, while the card
    // count stays at three.
    EXPECT_EQ(r->getChildrenCount(), 6u);
    advance(0.7f);
    EXPECT_EQ(r->getChildrenCount(), 3u);  // the backs removed themselves
    for (int i = 0; i < 3; ++i) {
        CCard* c = r->GetCardByIndex(i);
        EXPECT_EQ(c->GetCardID(), bottom[i]);
        EXPECT_TRUE(c->isVisible());
        EXPECT_FLOAT_EQ(c->getScaleX(), 0.34f);
    }
    // Setting the cards without animation must leave no backs waiting to be flipped.
    r->SetBottomCards(bottom, 3, false);
    EXPECT_EQ(r->GetFlipBacks()->count(), 0u);
}

TEST_F(CardRow, BankerMarkOnAFaceDownRowWaitsForTheLayout) {
    CCardsBatch* r = row(0, 0.2f, 400, false);
    int back = -1;
    r->SetCards(&back, 1);
    r->SetBanker(true);
    // On a face-down row SetBanker adds no mark by itself; the next UpdatePos does.
    EXPECT_EQ(r->GetCardByIndex(0)->getChildByTag(CCard::kTagBanker), nullptr);
    r->UpdatePos(false);
    EXPECT_NE(r->GetCardByIndex(0)->getChildByTag(CCard::kTagBanker), nullptr);
    CCardsBatch* hand = row(70, 1, 1266);
    std::vector<int> v = ids(3);
    hand->SetCards(v.data(), 3);
    hand->SetBanker(true);
    // A face-up row is marked at once, and only on its last card.
    EXPECT_NE(hand->GetCardByIndex(2)->getChildByTag(CCard::kTagBanker), nullptr);
    EXPECT_EQ(hand->GetCardByIndex(1)->getChildByTag(CCard::kTagBanker), nullptr);
}

}  // namespace
