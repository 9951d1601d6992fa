// The turn clock's countdown and warning.
#include "game/table/CClock.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/ui/widgets/CSprNumber.h"

CClock* CClock::create() {
    CClock* clock = new CClock();
    if (!clock->init()) {
        delete clock;
        return nullptr;
    }
    clock->autorelease();
    return clock;
}

bool CClock::init() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("g_game_clock.plist");
    // The clock times the turns, and the table's seats move at its time-up: it runs without its
    // pictures. A face the sheet lacks shows the marked placeholder, a digit strip it lacks leaves
    // the count unshown.
    if (eng::SpriteFrame* face = frames->spriteFrameByName(kFace)) {
        if (!initWithSpriteFrame(face)) return false;
    } else {
        if (!eng::Sprite::init()) return false;
        setDisplayFrameWithName(kFace);
    }
    m_pNumber = CSprNumber::createWithSpriteFrameName("g_game_clock_number.png", 10);
    if (m_pNumber) {
        m_pNumber->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f - 4);
        addChild(m_pNumber, 0, kTagNumber);
    }
    return true;
}

void CClock::Show() {
    if (!m_pNumber) return;
    // Every digit of the count: a long turn cut to its last two digits would read as a short one.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", m_nTime < 0 ? 0 : m_nTime);
    m_pNumber->SetNumber(text);
}

void CClock::start(int seconds, eng::Ref* target, eng::SEL_MenuHandler timeUp, eng::SEL_MenuHandler step) {
    m_pTarget = target;
    m_pfnTimeUp = timeUp;
    m_pfnStep = step;
    m_nTime = seconds;
    unschedule(schedule_selector(CClock::sendMsgToServer));
    Show();
    unschedule(schedule_selector(CClock::step));
    schedule(schedule_selector(CClock::step), 1.0f);
}

void CClock::stop() {
    unschedule(schedule_selector(CClock::step));
}

void CClock::step(float) {
    --m_nTime;
    Show();
    if (m_nTime > 0) {
        if (m_pTarget && m_pfnStep) (m_pTarget->*m_pfnStep)(this);
        return;
    }
    stop();
    if (m_pTarget && m_pfnTimeUp) (m_pTarget->*m_pfnTimeUp)(this);
    schedule(schedule_selector(CClock::sendMsgToServer), 1.0f);
}

void CClock::sendMsgToServer(float) {}

void CClock::WarningAction() {
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    cache->addAnimationsWithFile("g_game_clock_ani.plist");
    eng::Animation* animation = cache->animationByName("g_game_clock_ani");
    if (!animation) return;
    stopActionByTag(kTagWarning);
    eng::SpriteFrame* face = eng::SpriteFrameCache::getInstance()->spriteFrameByName(kFace);
    eng::Action* warn =
        eng::Sequence::create({eng::Animate::create(animation), eng::CallFunc::create([this, face] {
                                   if (face) setDisplayFrame(face);
                               })});
    warn->setTag(kTagWarning);
    runAction(warn);
}
