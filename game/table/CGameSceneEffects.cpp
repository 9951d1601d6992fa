// The table scene's card voices and play-type animations, and the bubbles and waiting tip of the seats.
#include "game/table/CGameScene.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "game/platform/AudioEngine.h"
#include "game/table/CCardManager.h"
#include "game/table/PlayVoices.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Turns a play into sound and motion on the table. PlayThrowAni picks the kind of animation from
// the play type and hands the centre of the seat's thrown cards to the matching creator. The
// sprites go into the scene under kTagTypeAni0 plus the view, and that tag is how CleanThrowAni
// finds them again, so no pointer to them is kept. The fade, the plane, the rocket and its cloud
// remove themselves when their actions end, while the bomb is only hidden and stays until a clean.
constexpr float kNormalFade = 2.5f;
constexpr float kPlaneFlight = 1.0f;
constexpr float kRocketFlight = 0.8f;
constexpr float kRocketStartY = 200;  // the top of the own bar at the bottom

// The play-type animations come with the table's resources (LoadResource).
eng::Animation* animation(const char* name) {
    // The result may be null, so callers test it and each has a way to go on without the
    // animation.
    return eng::AnimationCache::getInstance()->animationByName(name);
}

eng::Action* then(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second) {
    return eng::Sequence::create({first, second});
}

}  // namespace

std::string CGameScene::CardVoiceName(bool leading, const tagUNITE_TYPE& play) {
    return table::PlayVoiceName(leading, play);
}

void CGameScene::PlayGameSound(const char* name, int voice, bool loop) {
    AudioEngine::shareAudioEngine()->playGameEffect(name, voice, loop);
}

void CGameScene::PlayGameSound(bool leading, const tagUNITE_TYPE& play, int voice, bool loop) {
    const std::string name = CardVoiceName(leading, play);
    // A play without a voice name stays silent.
    if (!name.empty()) PlayGameSound(name.c_str(), voice, loop);
}

void CGameScene::PlayThrowAni(int view, unsigned long type) {
    // The creators add the view to the base tag, so a value that is no seat must stop here.
    if (!CCardManager::IsView(view)) return;
    const table::ThrowAni ani = table::ThrowAniFor(type);
    if (ani.kind == table::ThrowAniKind::kNone) return;
    const eng::Point at = m_pCards->GetThrowCardsCenter(view);
    switch (ani.kind) {
        case table::ThrowAniKind::kFade:
            CreateNormalTypeAni(view, ani.picture, at);
            break;
        case table::ThrowAniKind::kPlane:
            CreateFeiJiAni(view, at);
            break;
        case table::ThrowAniKind::kBomb:
            CreateBombAni(view, at);
            break;
        case table::ThrowAniKind::kRocket:
            CreateHuoJianAni(view, at);
            break;
        case table::ThrowAniKind::kNone:
            break;
    }
}

void CGameScene::CleanThrowAni(int view) {
    for (int v = 0; v < 3; ++v) {
        // A view of -1 clears all three seats, 0 to 2 clears that seat alone.
        if (view != -1 && v != view) continue;
        // The rocket and its cloud share the tag.
        while (eng::Node* node = getChildByTag(kTagTypeAni0 + v)) node->removeFromParent();
    }
}

void CGameScene::CreateNormalTypeAni(int view, const char* picture, const eng::Point& at) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameNameOrEmpty(picture);
    sprite->setPosition(at + eng::Point(0, -30));
    addChild(sprite, 4, kTagTypeAni0 + view);
    sprite->runAction(then(eng::FadeOut::create(kNormalFade), eng::RemoveSelf::create()));
}

void CGameScene::CreateFeiJiAni(int view, const eng::Point& at) {
    PlayGameSound("fly_feiji", -1, false);
    eng::Sprite* plane = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_feiji0.png");
    // The flight starts 150 beyond the right edge and ends 150 beyond the left. With a visible
    // width of 960 the plane covers 1260 in its one second.
    plane->setPosition(VisibleRect::right().x + 150, at.y);
    addChild(plane, 4, kTagTypeAni0 + view);
    // The frames loop with no end of their own; the removal after the flight stops them.
    if (eng::Animation* a = animation("game_feiji_animaion"))
        plane->runAction(eng::RepeatForever::create(eng::Animate::create(a)));
    plane->runAction(then(eng::MoveTo::create(kPlaneFlight, eng::Point(VisibleRect::left().x - 150, at.y)),
                          eng::RemoveSelf::create()));
}

void CGameScene::CreateBombAni(int view, const eng::Point& at) {
    PlayGameSound("bomb", -1, false);
    eng::Sprite* bomb = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_bomb_0.png");
    bomb->setPosition(at);
    addChild(bomb, 4, kTagTypeAni0 + view);
    eng::Animation* a = animation("game_bomb_animaion");
    // Both branches leave the bomb as an invisible child under its tag, so the node lives on until
    // CleanThrowAni takes it.
    if (a)
        bomb->runAction(then(eng::Animate::create(a), eng::Hide::create()));
    else
        bomb->setVisible(false);
}

void CGameScene::CreateHuoJianAni(int view, const eng::Point& at) {
    PlayGameSound("fly_huojian", -1, false);
    eng::Sprite* rocket = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_huojian_0.png");
    rocket->setAnchorPoint(eng::Point(0.5f, 0.5f));
    // Only x comes from the thrown cards. The launch height is the same for all seats, 200 above
    // the bottom edge.
    rocket->setPosition(at.x, VisibleRect::bottom().y + kRocketStartY);
    addChild(rocket, 6, kTagTypeAni0 + view);
    eng::FiniteTimeAction* ignite = nullptr;
    if (eng::Animation* a = animation("game_huojian_animaion")) ignite = eng::Animate::create(a);
    // CallFuncN passes the running node on, so HuojianAni2 gets the rocket without a member to
    // hold it.
    eng::FiniteTimeAction* next = eng::CallFuncN::create(this, callfuncN_selector(CGameScene::HuojianAni2));
    // Without the ignition frames the rocket goes straight to its second stage.
    rocket->runAction(ignite ? then(ignite, next) : static_cast<eng::Action*>(next));
}

void CGameScene::HuojianAni2(eng::Node* rocket) {
    if (!rocket) return;
    const eng::Point start = rocket->getPosition();
    rocket->runAction(
        then(eng::MoveTo::create(kRocketFlight, eng::Point(start.x, VisibleRect::top().y + 100)),
             eng::RemoveSelf::create()));
    eng::Sprite* cloud = eng::Sprite::createWithSpriteFrameNameOrEmpty("game_huojian_5.png");
    cloud->setAnchorPoint(eng::Point(0.5f, 0.2f));
    cloud->setPosition(start);
    // The callback receives no view, so the seat is carried over by copying the rocket's tag.
    addChild(cloud, 6, rocket->getTag());
    eng::Animation* a = animation("game_yun_animaion");
    if (a)
        cloud->runAction(then(eng::Animate::create(a), eng::RemoveSelf::create()));
    else
        cloud->runAction(eng::RemoveSelf::create());
}

void CGameScene::ShowPassTip(int view, bool show) {
    // A null picture hides the bubble, and a view of -1 reaches all seats.
    ShowBubble(view, show ? "g_play_pass_cards.png" : nullptr);
}

void CGameScene::ShowWaitAni(bool show) {
    eng::Node* tip = getChildByTag(kTagWaitAni);
    // The tip is built on the first show and afterwards only switched on and off; hiding it before
    // that creates nothing.
    if (!tip && show) {
        tip = MakeWaitAni();
        if (!tip) return;
        tip->setPosition(VisibleRect::center() + eng::Point(0, 50));
        addChild(tip, 4, kTagWaitAni);
    }
    if (tip) tip->setVisible(show);
}
