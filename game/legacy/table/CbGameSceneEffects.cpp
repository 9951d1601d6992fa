// The legacy table's play-type animations at the seat that played, over the shared choice of animation.
#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "game/legacy/table/CbGameScene.h"
#include "game/platform/AudioEngine.h"
#include "game/table/CCardManager.h"
#include "game/table/PlayVoices.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Seconds each. The fade leaves the picture at its place while it pales; the two flights cover the
// whole way across or up, so a wider screen means a faster flight.
constexpr float kFadeOut = 2.5f, kPlaneFlight = 1.0f, kRocketFlight = 0.8f;

// Callers test the result for null and then take a path that still shows or ends the sprite
// without its frames.
eng::Animation* animation(const char* name) {
    return eng::AnimationCache::getInstance()->animationByName(name);
}

eng::Action* then(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second) {
    return eng::Sequence::create({first, second});
}

}  // namespace

// A view of -1 clears all three seats. Otherwise only the seat with that view is cleared, and a
// view outside 0 to 2 matches none.
void CbGameScene::cleanThrowAni(int view) {
    for (int v = 0; v < 3; ++v) {
        if (view != -1 && v != view) continue;
        // The rocket and its cloud share the tag.
        while (eng::Node* node = getChildByTag(kTagTypeAni0 + v)) node->removeFromParent();
    }
}

void CbGameScene::playThrowAni(int view, unsigned long type) {
    // The view is checked first because it is used below both for the card position and as an
    // offset on the tag.
    if (!CCardManager::IsView(view)) return;
    const table::ThrowAni ani = table::ThrowAniFor(type);
    const eng::Point at = m_pCards->GetThrowCardsCenter(view);
    AudioEngine* audio = AudioEngine::shareAudioEngine();
    switch (ani.kind) {
        case table::ThrowAniKind::kFade: {
            eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameNameOrEmpty(ani.picture);
            sprite->setPosition(at + eng::Point(0, -30));
            // Each sprite of a play carries the tag of its seat, which is how cleanThrowAni finds
            // it before its own actions have ended.
            addChild(sprite, 4, kTagTypeAni0 + view);
            sprite->runAction(then(eng::FadeOut::create(kFadeOut), eng::RemoveSelf::create()));
            break;
        }
        case table::ThrowAniKind::kPlane: {
            audio->playGameEffect("fly_feiji", -1, false);
            eng::Sprite* plane = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_feiji0.png");
            plane->setPosition(VisibleRect::right().x + 150, at.y);
            addChild(plane, 4, kTagTypeAni0 + view);
            if (eng::Animation* a = animation("game_feiji_animaion"))
                plane->runAction(eng::RepeatForever::create(eng::Animate::create(a)));
            // Runs beside the endless frame animation, which could never come first in a sequence.
            // RemoveSelf at the end of the flight ends both. With edges at 0 and 1280 the plane
            // goes from 1430 to -150, so it appears and vanishes out of sight.
            plane->runAction(
                then(eng::MoveTo::create(kPlaneFlight, eng::Point(VisibleRect::left().x - 150, at.y)),
                     eng::RemoveSelf::create()));
            break;
        }
        case table::ThrowAniKind::kBomb: {
            audio->playGameEffect("bomb", -1, false);
            eng::Sprite* bomb = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_bomb_0.png");
            bomb->setPosition(at);
            addChild(bomb, 4, kTagTypeAni0 + view);
            // The bomb is hidden after its frames, not removed, so it stays a child under its
            // seat's tag until cleanThrowAni takes it away.
            if (eng::Animation* a = animation("game_bomb_animaion"))
                bomb->runAction(then(eng::Animate::create(a), eng::Hide::create()));
            else
                bomb->setVisible(false);
            break;
        }
        case table::ThrowAniKind::kRocket: {
            audio->playGameEffect("fly_huojian", -1, false);
            // From the top of the own bar at the bottom.
            const eng::Point start(at.x, VisibleRect::bottom().y + 200);
            eng::Sprite* rocket = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_huojian_0.png");
            rocket->setPosition(start);
            addChild(rocket, 6, kTagTypeAni0 + view);
            eng::FiniteTimeAction* rise =
                eng::MoveTo::create(kRocketFlight, eng::Point(start.x, VisibleRect::top().y + 100));
            // The frames play on the ground first and the rise follows them. Without frames the
            // rocket rises at once.
            if (eng::Animation* a = animation("game_huojian_animaion"))
                rocket->runAction(
                    eng::Sequence::create({eng::Animate::create(a), rise, eng::RemoveSelf::create()}));
            else
                rocket->runAction(then(rise, eng::RemoveSelf::create()));
            eng::Sprite* cloud = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_huojian_5.png");
            // The anchor puts a fifth of the cloud's height below the start point. The cloud stays
            // there while the rocket leaves.
            cloud->setAnchorPoint(eng::Point(0.5f, 0.2f));
            cloud->setPosition(start);
            addChild(cloud, 6, kTagTypeAni0 + view);
            if (eng::Animation* a = animation("game_yun_animaion"))
                cloud->runAction(then(eng::Animate::create(a), eng::RemoveSelf::create()));
            else
                cloud->runAction(eng::RemoveSelf::create());
            break;
        }
        case table::ThrowAniKind::kNone:
            break;
    }
}
