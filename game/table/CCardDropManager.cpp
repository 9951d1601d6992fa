// The falling-card background decoration.
#include "game/table/CCardDropManager.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "game/rules/KorCards.h"
#include "game/table/CCard.h"

namespace {

// The fall and the sway run at the same time on one sprite; the engine's moves set the whole
// position, so each would undo the other. These two each touch one axis, and the sway moves by
// differences, so they add up.
class FallTo : public eng::ActionInterval {
public:
    static FallTo* create(float duration, float y) {
        FallTo* a = new FallTo();
        a->initWithDuration(duration);
        a->endY_ = y;
        a->autorelease();
        return a;
    }
    void startWithTarget(eng::Node* target) override {
        eng::ActionInterval::startWithTarget(target);
        // Read when the fall begins, not in create: the action waits behind a delay in its
        // sequence, and the height that counts is the one the sprite has after it.
        startY_ = target->getPositionY();
    }
    void update(float t) override {
        // The end value is written outright at t of 1, so rounding cannot leave the sprite short.
        // From 800 to -100, t of 0.5 gives 350.
        if (target_) target_->setPositionY(t >= 1 ? endY_ : startY_ + (endY_ - startY_) * t);
    }

private:
    float startY_ = 0, endY_ = 0;
};

class SwayBy : public eng::ActionInterval {
public:
    static SwayBy* create(float duration, float dx) {
        SwayBy* a = new SwayBy();
        a->initWithDuration(duration);
        a->dx_ = dx;
        a->autorelease();
        return a;
    }
    void startWithTarget(eng::Node* target) override {
        eng::ActionInterval::startWithTarget(target);
        // RepeatForever starts the same action again. With done_ still at a finished move of 200,
        // the first step of the next round would pull the sprite back by 200.
        done_ = 0;
    }
    void update(float t) override {
        if (!target_) return;
        float now = dx_ * t;
        // Adds only what is new since the last step: with dx_ 200, t going from 0.25 to 0.5 moves
        // the sprite by 100 - 50 = 50.
        target_->setPositionX(target_->getPositionX() + now - done_);
        done_ = now;
    }

private:
    float dx_ = 0, done_ = 0;
};

}  // namespace

CCardDropManager* CCardDropManager::create(eng::Node* node, const char* frameName) {
    auto* drop = new CCardDropManager();
    if (!drop->Init(node, frameName)) {
        drop->release();
        return nullptr;
    }
    drop->autorelease();
    return drop;
}

bool CCardDropManager::Init(eng::Node* node, const char* frameName) {
    if (!node) return false;
    // The turning effect needs the flat projection.
    eng::Director::getInstance()->setProjection2D(true);
    m_bCardsMode = !frameName || !*frameName;
    // In the tree first: its sprites then enter and start as they did when added straight to node.
    node->addChild(this, kZOrder);
    const float firstDelays[3] = {0.1f, 0.4f, 0.7f};
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* sprite = m_bCardsMode ? static_cast<eng::Sprite*>(CCard::createWithID(lrand48() % 54))
                                           : eng::Sprite::createWithSpriteFrameName(frameName);
        if (!sprite) {
            // Without a first sprite the node leaves the tree again and create drops its own
            // reference. A later failure keeps the sprites already added and still counts as
            // success.
            if (i == 0) removeFromParentAndCleanup(true);
            return i > 0;
        }
        addChild(sprite);
        CreateAction(sprite, i < 3 ? firstDelays[i] : R_float(1, 4));
    }
    return true;
}

// Puts a sprite back above the top edge with new random looks and movement. The old actions go
// first: the sway and the turn repeat forever and would pile up with each new fall.
void CCardDropManager::CreateAction(eng::Sprite* sprite, float delay) {
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->setOpacity(180);
    float s;
    if (m_bCardsMode) {
        if (CCard* card = dynamic_cast<CCard*>(sprite)) card->SetShow(lrand48() % 3 != 0);
        s = R_float(0.16f, 0.25f);
        // Size and shade go together, so smaller cards look darker: a scale of 0.16 gives grey 80,
        // 0.25 gives 125.
        auto grey = static_cast<unsigned char>(static_cast<int>(s * 500));
        sprite->setColor(eng::Color3B(grey, grey, grey));
    } else {
        s = R_float(0.6f, 0.8f);
        auto grey = static_cast<unsigned char>(static_cast<int>((s + 0.2f) * 255));
        sprite->setColor(eng::Color3B(grey, grey, grey));
    }
    sprite->setScale(s);

    eng::Director* d = eng::Director::getInstance();
    eng::Point origin = d->getVisibleOrigin();
    eng::Size visible = d->getVisibleSize();
    float height = sprite->getContentSize().height;
    int x = R_int(static_cast<int>(origin.x), static_cast<int>(origin.x + visible.width));
    sprite->setPosition(static_cast<float>(x), std::trunc(origin.y + visible.height) + height);

    // The fall; DropEnd starts the sprite again at once, so the last wait never runs out.
    sprite->runAction(
        eng::Sequence::create(eng::DelayTime::create(delay), FallTo::create(R_float(4, 8), origin.y - height),
                              eng::CallFuncN::create(this, callfuncN_selector(CCardDropManager::DropEnd)),
                              eng::DelayTime::create(R_float(1, 5)), nullptr));

    // The sway.
    int dist = R_int(100, 400) * (lrand48() % 2 ? 1 : -1);
    int speed = R_int(50, 100);
    // Division of whole numbers: 250 at speed 70 lasts 3 seconds. With dist at least 100 and speed
    // at most 100 it cannot come to 0.
    float t = static_cast<float>(std::abs(dist) / speed);
    auto sway = [t](float dx) {
        return eng::Sequence::create(eng::EaseSineOut::create(SwayBy::create(t, dx)),
                                     eng::EaseSineIn::create(SwayBy::create(t, -dx)), nullptr);
    };
    // Out and back on one side, then on the other: four moves of t seconds that add up to no
    // shift, so repeating does not carry the sprite away.
    sprite->runAction(eng::RepeatForever::create(
        eng::Sequence::create(sway(static_cast<float>(dist)), sway(static_cast<float>(-dist)), nullptr)));

    // The turn, showing the other side during its back half.
    float p = R_float(0.3f, 4);
    int tilt = R_int(-90, 90);
    // A full turn takes 4p, so the card stands edge-on at p and 3p, where swapping its side does
    // not show. With p of 1 it swaps at seconds 1 and 3 of 4.
    sprite->runAction(eng::RepeatForever::create(eng::Spawn::create(
        eng::OrbitCamera::create(4 * p, 1, 0, 0, 360, static_cast<float>(tilt), 0),
        eng::Sequence::create(eng::DelayTime::create(p),
                              eng::CallFuncN::create(this, callfuncN_selector(CCardDropManager::SwitchCard)),
                              eng::DelayTime::create(2 * p),
                              eng::CallFuncN::create(this, callfuncN_selector(CCardDropManager::SwitchCard)),
                              nullptr),
        nullptr)));

    int angle = R_int(500, 1000) * (lrand48() % 2 ? 1 : -1);
    sprite->runAction(eng::RotateTo::create(10, static_cast<float>(angle)));
}

// Closes the loop when a fall reaches the bottom: CreateAction sets up the next one, and it also
// accepts the null that a failed cast gives.
void CCardDropManager::DropEnd(eng::Node* sprite) {
    CreateAction(dynamic_cast<eng::Sprite*>(sprite), R_float(0.5f, 4));
}

void CCardDropManager::SwitchCard(eng::Node* sprite) {
    if (!m_bCardsMode) return;
    if (CCard* card = dynamic_cast<CCard*>(sprite)) card->SetShow(!card->IsShow());
}
