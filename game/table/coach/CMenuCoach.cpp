// The coach head button.
#include "game/table/coach/CMenuCoach.h"

#include <cstring>

#include "engine/scene/Sprite.h"
#include "game/session/Coach.h"

// Builds a coach head button around its own copy of the coach record. The constructor zeroes the
// copy, build fills it before init, and SetCoachInfo then turns it into the picture, so a derived
// class can add to the head by overriding that one method. The selection frame is a tagged child,
// apart from the picture.
CMenuCoach::CMenuCoach() {
    std::memset(&m_coach, 0, sizeof m_coach);
}

CMenuCoach::~CMenuCoach() = default;

bool CMenuCoach::build(CMenuCoach* item, const tagCOACH_INFO* coach, eng::Ref* target,
                       eng::SEL_MenuHandler down, eng::SEL_MenuHandler up) {
    if (coach) std::memcpy(&item->m_coach, coach, sizeof item->m_coach);
    if (!item->init(target, down, up)) return false;
    // Virtual on purpose: the luck coach adds its meter to the picture.
    item->SetCoachInfo(&item->m_coach);
    return true;
}

CMenuCoach* CMenuCoach::create(const tagCOACH_INFO* coach, eng::Ref* target, eng::SEL_MenuHandler down,
                               eng::SEL_MenuHandler up) {
    CMenuCoach* item = new CMenuCoach();
    // The item is not autoreleased until it is built, so a failure has to delete it here.
    if (!build(item, coach, target, down, up)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CMenuCoach::init(eng::Ref* target, eng::SEL_MenuHandler down, eng::SEL_MenuHandler up) {
    if (!initWithTarget(target, down)) return false;
    m_pfnRelease = up;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CMenuCoach::SetCoachInfo(const tagCOACH_INFO* coach) {
    // The item's own record may be passed in, as build does; it is then drawn without being copied
    // onto itself.
    if (!coach)
        std::memset(&m_coach, 0, sizeof m_coach);
    else if (coach != &m_coach)
        std::memcpy(&m_coach, coach, sizeof m_coach);
    setNormalImage(Coach::instance()->getAvaterSpriteEx(m_coach.AvatarID, m_coach.Quality, m_coach.Rare));
}

void CMenuCoach::SetSelect(bool select) {
    if (!select) {
        removeChildByTag(kTagSelect);
        return;
    }
    // Selecting twice keeps the one frame, so a single deselect removes it.
    if (getChildByTag(kTagSelect)) return;
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_select_frame.png");
    frame->setAnchorPoint(eng::Point(0.5f, 0.5f));
    frame->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(frame, 0, kTagSelect);
}
