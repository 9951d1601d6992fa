// The card sprite's faces and marks, and the falling-card decoration driven by stepped frames.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/table/CCard.h"
#include "game/table/CCardDropManager.h"
#include "tests/ui/UiFixture.h"

namespace {

// Builds card sprites from ids and checks their pictures, marks, copying and touch area, then lets
// the falling decoration run and checks how its sprites move. Cards loads the card sheet that both
// halves need, and its faces() turns a card's untagged children back into frame names. CardFaces
// runs one check over a table of ids. Drop adds a running root layer and a fixed random seed, and
// its sprites() gathers what the decoration has placed under that root. Frames advance only when a
// test steps them, so positions are read between known moments.
class Cards : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist"));
    }
    // The frame names of the face sprites (children without a tag), in order.
    static std::vector<std::string> faces(CCard* card) {
        std::vector<std::string> out;
        eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
        for (eng::Node* child : card->getChildren()) {
            // The dark overlay, the back and the marks carry tags, so skipping tagged children
            // leaves just the printed pieces. Those must be sprites for the search below.
            if (child->getTag() != eng::Node::kInvalidTag) continue;
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            // A piece that matches no candidate stays in the list as "?", so the length and order
            // still line up with the expected frames.
            std::string name = "?";
            for (const char* prefix : {"g_card_red", "g_card_black", "g_card_shape"})
                for (int n = 0; n <= 14; ++n)
                    for (const char* tail : {".png", "s.png"}) {
                        // Prefix "g_card_shape", number 0 and tail "s.png" give
                        // "g_card_shape0s.png". Numbers run to 14 because the frames of cards 52
                        // and 53 use it.
                        std::string candidate = prefix + std::to_string(n) + tail;
                        // Not every combination need exist in the sheet, so a name is looked up
                        // only once the cache is known to hold it.
                        if (cache->hasFrame(candidate) &&
                            sprite->isFrameDisplayed(cache->spriteFrameByName(candidate)))
                            name = candidate;
                    }
            out.push_back(name);
        }
        return out;
    }
};

struct FaceCase {
    int id;
    std::vector<std::string> frames;
};
// Lets GoogleTest print a failing parameter as "card 53" instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const FaceCase& c) {
    return os << "card " << c.id;
}

// WithParamInterface is added by hand because Cards already brings in the test base class, which
// TestWithParam would inherit a second time.
class CardFaces : public Cards, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(CardFaces, PrefixNumberAndSuitPictures) {
    CCard* card = CCard::createWithID(GetParam().id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(faces(card), GetParam().frames);
    EXPECT_TRUE(card->IsShow());
    ASSERT_NE(card->getChildByTag(CCard::kTagDark), nullptr);
    EXPECT_FALSE(card->getChildByTag(CCard::kTagDark)->isVisible());
}

// Ids below 52 run thirteen to a suit: 39 gives suit 39 / 13 = 3 and number 39 % 13 + 1 = 1, while
// 12 gives suit 0 and number 13. Suits 0 and 2 take the red numbers, 1 and 3 the black. Cards 52
// and 53 use number 14 and have a single suit picture.
INSTANTIATE_TEST_SUITE_P(
    Ids, CardFaces,
    ::testing::Values(FaceCase{53, {"g_card_red14.png", "g_card_shape5.png"}},
                      FaceCase{52, {"g_card_black14.png", "g_card_shape4.png"}},
                      FaceCase{0, {"g_card_red1.png", "g_card_shape0.png", "g_card_shape0s.png"}},
                      FaceCase{13, {"g_card_black1.png", "g_card_shape1.png", "g_card_shape1s.png"}},
                      FaceCase{26, {"g_card_red1.png", "g_card_shape2.png", "g_card_shape2s.png"}},
                      FaceCase{39, {"g_card_black1.png", "g_card_shape3.png", "g_card_shape3s.png"}},
                      FaceCase{12, {"g_card_red13.png", "g_card_shape0.png", "g_card_shape0s.png"}}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return "Card" + std::to_string(info.param.id); });

TEST_F(Cards, FacePiecesSitAtTheirCorners) {
    CCard* card = CCard::createWithID(0);
    float h = card->getContentSize().height;
    // Same order as the frames of card 0: number, large suit picture, small one. Heights are
    // measured down from the top edge where h appears, as y grows upwards.
    std::vector<eng::Point> want = {eng::Point(14, h - 14), eng::Point(76, 15), eng::Point(16, h - 66)};
    std::vector<eng::Point> got;
    for (eng::Node* child : card->getChildren())
        if (child->getTag() == eng::Node::kInvalidTag) got.push_back(child->getPosition());
    EXPECT_EQ(got, want);
}

TEST_F(Cards, HiddenCardKeepsItsBackAndHasNoOverlay) {
    CCard* card = CCard::createWithID(CCard::kHiddenId);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->IsShow());
    EXPECT_EQ(card->getChildByTag(CCard::kTagDark), nullptr);
    // Neither call may do anything here: there is no overlay to darken and no face to turn to. The
    // single child counted below is the back.
    card->SetDark(true);
    card->SetShow(true);
    ASSERT_NE(card->getChildByTag(CCard::kTagBack), nullptr);
    EXPECT_TRUE(card->getChildByTag(CCard::kTagBack)->isVisible());
    EXPECT_EQ(card->getChildrenCount(), 1u);
}

TEST_F(Cards, OutOfDeckIdShowsAsHidden) {
    // 54 is the first id past the last card, 53; -7 tries the other end. Both still yield a card,
    // with the hidden id in place of the one given.
    CCard* card = CCard::createWithID(54);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetCardID(), CCard::kHiddenId);
    EXPECT_EQ(CCard::createWithID(-7)->GetCardID(), CCard::kHiddenId);
}

TEST_F(Cards, MarksAreAddedOnceAndReused) {
    CCard* card = CCard::createWithID(5);
    // Faces and overlay are already children, so marks are counted relative to this number.
    unsigned int base = card->getChildrenCount();
    card->SetBanker(false);
    EXPECT_EQ(card->getChildrenCount(), base);
    card->SetBanker(true);
    card->SetBanker(true);
    EXPECT_EQ(card->getChildrenCount(), base + 1);
    eng::Node* mark = card->getChildByTag(CCard::kTagBanker);
    // Anchor (1, 1) placed at (width, height) puts the mark's top right corner on the card's own.
    EXPECT_EQ(mark->getAnchorPoint(), eng::Point(1, 1));
    EXPECT_EQ(mark->getPosition(), eng::Point(card->getContentSize().width, card->getContentSize().height));
    card->SetBanker(false);
    EXPECT_EQ(card->getChildByTag(CCard::kTagBanker), nullptr);

    // The tint comes before the turn, so the back has to show the card's colour without setColor
    // being called again.
    card->setColor(eng::Color3B(100, 100, 100));
    card->SetShow(false);
    eng::Node* back = card->getChildByTag(CCard::kTagBack);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getColor(), eng::Color3B(100, 100, 100));
    card->SetShow(true);
    EXPECT_FALSE(back->isVisible());
    card->SetShow(false);
    // The same pointer proves that the back is hidden and shown again rather than made anew at
    // each turn.
    EXPECT_EQ(card->getChildByTag(CCard::kTagBack), back);
    EXPECT_TRUE(back->isVisible());
}

TEST_F(Cards, CopyKeepsPlaceAndMarksButNotState) {
    CCard* card = CCard::createWithID(20);
    card->setAnchorPoint(eng::Point(0, 0));
    card->setPosition(40, 50);
    card->setScale(0.5f);
    card->SetSelect(true);
    card->SetDark(true);
    card->SetBanker(true);
    card->SetCardFlag(true);
    CCard* copy = card->copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCardID(), 20);
    EXPECT_EQ(copy->getPosition(), eng::Point(40, 50));
    EXPECT_EQ(copy->getAnchorPoint(), eng::Point(0, 0));
    EXPECT_FLOAT_EQ(copy->getScale(), 0.5f);
    // Selection and darkening belong to the original alone, while the marks checked below travel
    // with the copy.
    EXPECT_FALSE(copy->IsSelect());
    EXPECT_FALSE(copy->getChildByTag(CCard::kTagDark)->isVisible());
    EXPECT_NE(copy->getChildByTag(CCard::kTagBanker), nullptr);
    ASSERT_NE(copy->getChildByTag(CCard::kTagBottomFlag), nullptr);
    EXPECT_TRUE(copy->getChildByTag(CCard::kTagBottomFlag)->isVisible());
}

TEST_F(Cards, TouchTestUsesTheUnscaledCardAroundItsAnchor) {
    CCard* card = CCard::createWithID(1);
    card->setPosition(640, 360);
    card->setScale(0.5f);
    eng::Size s = card->getContentSize();
    eng::Touch inside, outside;
    // The card's space is scaled, so half its width in world points reaches its edge.
    inside.begin(0, eng::Point(640 + s.width / 4 - 1, 360));
    // At scale 0.5 the half width in world points is a quarter of the content width. A card 100
    // wide at x 640 ends at 665, so 664 hits and 666 misses. A test that ignored the scale would
    // accept both, since the unscaled edge lies at 690.
    outside.begin(0, eng::Point(640 + s.width / 4 + 1, 360));
    EXPECT_TRUE(card->containsTouchLocation(&inside));
    EXPECT_FALSE(card->containsTouchLocation(&outside));
}

class Drop : public Cards {
protected:
    void SetUp() override {
        Cards::SetUp();
        // Seeding before Init makes anything drawn from the drand48 family repeat from run to run.
        srand48(20261227);
        root = runRoot(eng::Layer::create());
    }
    // The falling sprites, inside the decoration laid over root.
    std::vector<eng::Node*> sprites() const {
        std::vector<eng::Node*> out;
        // The z order and the type together pick out the decoration among root's children. The
        // list keeps child order and holds plain pointers, so it must not outlive the decoration.
        for (eng::Node* c : root->getChildren())
            if (c->getZOrder() == CCardDropManager::kZOrder && dynamic_cast<CCardDropManager*>(c))
                out.insert(out.end(), c->getChildren().begin(), c->getChildren().end());
        return out;
    }
    eng::Layer* root = nullptr;
};

TEST_F(Drop, CardsModeFallsSixCards) {
    // The test owns the reference that new gives, apart from the one root holds once Init has
    // attached the node. The release at the end gives it back.
    CCardDropManager* drop = new CCardDropManager();
    ASSERT_TRUE(drop->Init(root, ""));
    EXPECT_TRUE(drop->IsCardsMode());
    std::vector<eng::Node*> all = sprites();
    ASSERT_EQ(all.size(), 6u);
    for (eng::Node* n : all) {
        EXPECT_NE(dynamic_cast<CCard*>(n), nullptr);
        EXPECT_EQ(n->getOpacity(), 180);
        // With these limits the colour check below spans about 80 to 125; a scale of 0.2 means a
        // red value of 100.
        EXPECT_GE(n->getScale(), 0.16f);
        EXPECT_LE(n->getScale(), 0.25f);
        // Smaller cards are darker.
        EXPECT_EQ(n->getColor().r, static_cast<int>(n->getScale() * 500));
    }
    // A card turns over on SwitchCard.
    CCard* card = dynamic_cast<CCard*>(all[0]);
    // Which side is up at the start is not assumed; only the change is tested.
    bool shown = card->IsShow();
    drop->SwitchCard(card);
    EXPECT_NE(card->IsShow(), shown);
    drop->release();
}

TEST_F(Drop, PictureModeNeverTurnsAndFirstThreeWaitTheirDelays) {
    CCardDropManager* drop = new CCardDropManager();
    ASSERT_TRUE(drop->Init(root, "all_gold.png"));
    EXPECT_FALSE(drop->IsCardsMode());
    std::vector<eng::Node*> all = sprites();
    ASSERT_EQ(all.size(), 6u);
    for (eng::Node* n : all) EXPECT_EQ(dynamic_cast<CCard*>(n), nullptr);
    // Start heights are taken before a frame has passed, since the decoration moves only with
    // stepped time.
    std::vector<float> startY;
    for (eng::Node* n : all) startY.push_back(n->getPositionY());
    // At 0.25 s only the first (0.1 s) has begun to fall; at 0.55 s the second; at 0.85 s the third.
    float times[] = {0.25f, 0.3f, 0.3f};
    // The times are increments adding up to 0.25, 0.55 and 0.85 s. After step k, sprites 0 to k
    // must be below their start and the later ones exactly on it.
    for (int k = 0; k < 3; ++k) {
        advance(times[k]);
        for (int i = 0; i < 3; ++i) {
            if (i <= k)
                EXPECT_LT(all[i]->getPositionY(), startY[i]) << "sprite " << i << " at step " << k;
            else
                EXPECT_FLOAT_EQ(all[i]->getPositionY(), startY[i]) << "sprite " << i << " at step " << k;
        }
    }
    drop->release();
}

TEST_F(Drop, SpriteThatLeavesTheBottomStartsAgainAtTheTop) {
    CCardDropManager* drop = new CCardDropManager();
    ASSERT_TRUE(drop->Init(root, "all_gold.png"));
    eng::Node* first = sprites()[0];
    float top = first->getPositionY();
    // At most 0.1 s of wait and 8 s of fall; then at most 4 s of wait before the next fall.
    bool restarted = false;
    // The lowest height has to be remembered, because the sprite is never below the screen and
    // back at the top in the same frame.
    float lowest = top;
    // 540 frames at 60 a second make 9 s, enough for the 8.1 s that the wait and the fall can
    // take.
    for (int frame = 0; frame < 60 * 9 && !restarted; ++frame) {
        steps(1);
        float y = first->getPositionY();
        if (y < lowest) lowest = y;
        // Without the check on lowest, the very first frames would pass as a restart, as the
        // sprite is still waiting at the top.
        if (lowest < 0 && y >= top - 1) restarted = true;
    }
    EXPECT_TRUE(restarted);
    drop->release();
}

TEST_F(Drop, NullNodeAddsNothing) {
    CCardDropManager* drop = new CCardDropManager();
    // A failed Init leaves the object with the caller, who still has to release it.
    EXPECT_FALSE(drop->Init(nullptr, ""));
    drop->release();
}

TEST_F(Drop, CreateLaysOneNodeOverTheBackgroundOrNothing) {
    CCardDropManager* drop = CCardDropManager::create(root, "");
    // Unlike the objects made with new above, this one is not released here: taking it off its
    // parent is enough.
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->getParent(), root);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(sprites().size(), 6u);
    // Root is emptied first, so the final count of 0 speaks for the failed create alone.
    drop->removeFromParent();
    // A picture that cannot be made leaves nothing behind.
    EXPECT_EQ(CCardDropManager::create(root, "no_such_picture.png"), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

}  // namespace
