// The table scene replaced by a plain scene while something of it is still under way (the deal's flights
// and its end notification, the luck roll, the play animations, the lingering bubbles): the old table is
// freed, the frames after it run on, and nothing of the old table is reached once it is gone (the sanitizer
// build reports the first such touch).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/table/CCardManager.h"
#include "game/table/CGameScene.h"
#include "tests/table/SceneKit.h"

namespace {

class SceneTeardown : public scenekit::SceneFixture {
protected:
    bool stepUntil(const std::function<bool()>& done, float dt = CGameScene::kDealStep) {
        for (int i = 0; i < 600 && !done(); ++i) director->step(dt);
        return done();
    }
    // All four fives come from the luck roll.
    void startWithLuck() {
        std::vector<int> own = {3, 16, 29, 42};
        for (int id : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) own.push_back(id);
        start(own, 16, 0);
    }
    // A dealt hand in the bidding, the left seat bid 3 and the bidding over: bubbles linger, the play is due.
    void endTheBidding() {
        start(firstCards(17), -1, 1);
        advance(4);
        tagS_AUCTION_BANKER bid{};
        bid.UserID = scenekit::kLeft;
        bid.Points = 3;
        bid.NextChair = -1;
        table->NTF_AuctionBanker(&bid);
        tagS_AUCTION_FINISHED end{};
        end.Banker = 1;
        end.Score = 3;
        end.CurrentChair = 1;
        end.BottomCards[0] = 50;
        end.BottomCards[1] = 51;
        end.BottomCards[2] = 49;
        table->NTF_AuctionFinish(&end);
    }
    void throwFromTheLeft(std::vector<int> ids) {
        CSKTable rules;
        tagTHROW_CARDS p{};
        p.UserID = scenekit::kLeft;
        p.NextChair = 2;
        rules.IsValidCards(ids.data(), static_cast<int>(ids.size()), &p.Unite);
        table->NTF_ThrowCards(&p, false);
    }
};

TEST_F(SceneTeardown, ReplacedWhileSomethingOfTheTableIsUnderWay) {
    struct Case {
        const char* what;
        std::function<bool()> reach;  // brings the table to the moment; false when it cannot
        float dt;                     // the frames from then on: a deal step each sends a card off in the
                                      // switching frame itself
    };
    const float deal = CGameScene::kDealStep, frame = 1.0f / 60;
    const Case cases[] = {
        {"the first cards in flight",
         [this] {
             start(firstCards(17));
             return stepUntil([&] { return table->GetCardManager()->GetDealt() >= 1; }) &&
                    table->DealCardIng();
         },
         deal},
        {"the last card in flight: the deal's end comes in the switching frame",
         [this] {
             start(firstCards(17));
             return stepUntil([&] { return table->GetCardManager()->GetDealt() >= 53; }) &&
                    table->DealCardIng();
         },
         deal},
        {"the luck roll's curtains closing",
         [this] {
             startWithLuck();
             return table->getChildByTag(CGameScene::kTagRollLeft) != nullptr;
         },
         deal},
        {"the luck roll's reel turning during the deal",
         [this] {
             startWithLuck();
             return stepUntil([&] { return table->getChildByTag(CGameScene::kTagRoll) != nullptr; }) &&
                    (table->GetStatus() & CGameScene::kDealing);
         },
         deal},
        {"the luck cards flying into the hand, the curtains opening",
         [this] {
             startWithLuck();
             return stepUntil([&] {
                 return !table->DealCardIng() && table->getChildByTag(CGameScene::kTagRollLeft) &&
                        !table->getChildByTag(CGameScene::kTagRoll);
             });
         },
         frame},
        {"the bid bubbles lingering, the bottom cards taken, the play due",
         [this] {
             endTheBidding();
             return table->BubbleInfo(0) != nullptr;
         },
         frame},
        {"a play of the left seat and its plane",
         [this] {
             endTheBidding();
             advance(1.5f);
             throwFromTheLeft({3, 16, 29, 4, 17, 30, 0, 1});  // two threes of a kind with two singles
             return table->getChildByTag(CGameScene::kTagTypeAni0) != nullptr;
         },
         frame},
        {"a bomb and a rocket igniting",
         [this] {
             table->PlayThrowAni(2, Bomb);
             table->PlayThrowAni(0, BOMB_2King);
             return table->getChildByTag(CGameScene::kTagTypeAni0 + 2) != nullptr;
         },
         frame},
        {"a rocket in flight over its cloud",
         [this] {
             table->PlayThrowAni(0, BOMB_2King);
             advance(0.5f);
             int n = 0;
             for (eng::Node* child : table->getChildren()) n += child->getTag() == CGameScene::kTagTypeAni0;
             return n == 2;
         },
         frame},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        bool gone = false;
        auto* witness = new uitest::Witness(&gone);
        witness->autorelease();
        table->addChild(witness);
        ASSERT_TRUE(c.reach());
        director->replaceScene(eng::Scene::create());
        steps(120, c.dt);
        EXPECT_TRUE(gone) << "the replaced table was never freed";
    }
}

}  // namespace
