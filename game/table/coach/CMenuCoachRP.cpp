// The luck meter on the own coach's head.
#include "game/table/coach/CMenuCoachRP.h"

#include <algorithm>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/table/effects/CParticleFire.h"

namespace {

// Long enough for any distance: one step lands on the target.
constexpr float kAtOnce = 10000;
constexpr unsigned char kPressed = MyMenuItemSprite::kPressedGrey;
constexpr unsigned char kDisabled = MyMenuItemSprite::kDisabledGrey;

}  // namespace

CMenuCoachRP* CMenuCoachRP::create(const tagCOACH_INFO* coach, eng::Ref* target, eng::SEL_MenuHandler down,
                                   eng::SEL_MenuHandler up) {
    CMenuCoachRP* item = new CMenuCoachRP();
    if (!build(item, coach, target, down, up)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

CMenuCoachRP::~CMenuCoachRP() = default;

// The first call, made from build, also creates the ring and the point; later calls only change
// the head and leave the meter at its value. The base goes first because the centre is worked out
// from the size of the new picture.
void CMenuCoachRP::SetCoachInfo(const tagCOACH_INFO* coach) {
    CMenuCoach::SetCoachInfo(coach);
    if (m_pTimer) return;
    const eng::Point centre(getContentSize().width / 2, getContentSize().height / 2);
    m_pTimer = eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_rp.png"));
    m_pTimer->setType(eng::ProgressTimerType::Radial);
    // The ring covers what is still to fill: it runs back from the top-left corner to the point.
    m_pTimer->setReverseDirection(true);
    m_pTimer->setPosition(centre);
    // A radial timer starts at the top middle; an eighth of a turn back brings its start to the
    // top-left corner.
    m_pTimer->setRotation(-45);
    m_pTimer->setPercentage(100);
    addChild(m_pTimer, 1);
    m_pPoint = eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_rp_point.png");
    m_pPoint->setScale(1.2f);
    addChild(m_pPoint, 1);
    setCurRP(0, false);
}

// Moves nothing by itself. Set the maximum before the value, since setCurRP clamps against it.
void CMenuCoachRP::setMaxRP(int max) {
    m_nMaxRP = std::max(max, 0);
}

// Fires go out as soon as the value drops below full, but are lit only when the meter arrives
// there. An animated change starts from where the ring stands now.
void CMenuCoachRP::setCurRP(int value, bool animate) {
    m_nCurRP = std::clamp(value, 0, m_nMaxRP);
    if (m_nCurRP < m_nMaxRP || m_nMaxRP == 0) removeFires();
    unscheduleUpdate();
    m_bAnimating = false;
    if (animate) {
        m_bAnimating = true;
        scheduleUpdate();
    } else {
        update(kAtOnce);
    }
}

// Works with d, the filled percentage, which is the reverse of the timer's own. Full counts as
// 99.9, so 50 of 200 gives a target of 24.975. At 100 percent per second a frame of 0.016 seconds
// moves d by 1.6, and min or max stops it on the target from either side.
void CMenuCoachRP::update(float dt) {
    if (!m_pTimer) return;
    const float target =
        m_nMaxRP > 0 ? static_cast<float>(m_nCurRP) * 99.9f / static_cast<float>(m_nMaxRP) : 0;
    float d = 100 - m_pTimer->getPercentage();
    const float step = kSpeed * dt;
    d = d < target ? std::min(d + step, target) : std::max(d - step, target);
    m_pTimer->setPercentage(100 - d);
    // An empty meter shows neither ring nor point.
    const bool shown = m_pTimer->getPercentage() != 100;
    m_pTimer->setVisible(shown);
    m_pPoint->setVisible(shown);

    // With the 6 added back below, the point runs on a rectangle set 6 inside each edge. Each side
    // takes 25 percent: d = 10 is 0.4 of the way along the top, d = 60 is on the bottom at 0.6 of
    // the width, moving left.
    const float w = getContentSize().width - 12, h = getContentSize().height - 12;
    eng::Point at;
    float rotation;
    // Clockwise from the top-left corner.
    if (d <= 25) {
        at = eng::Point(d * w / 25, h);
        rotation = 0;
    } else if (d <= 50) {
        at = eng::Point(w, (50 - d) * h / 25);
        rotation = 90;
    } else if (d <= 75) {
        at = eng::Point((75 - d) * w / 25, 0);
        rotation = 180;
    } else {
        at = eng::Point(0, (d - 75) * h / 25);
        rotation = 270;
    }
    m_pPoint->setPosition(at + eng::Point(6, 6));
    m_pPoint->setRotation(rotation);

    // The exact comparison works because min and max return the target itself on the last step.
    if (d != target) return;
    unscheduleUpdate();
    m_bAnimating = false;
    if (m_nMaxRP > 0 && m_nCurRP == m_nMaxRP) addFires();
}

// Places the fires at the top, right, bottom and left, in that order. The even ones spread along x
// and the odd ones along y, so each covers its edge; a width of 100 puts them 46 from the centre.
// Fires already burning are kept.
void CMenuCoachRP::addFires() {
    const eng::Point centre(getContentSize().width / 2, getContentSize().height / 2);
    const int m = static_cast<int>(getContentSize().width / 2 - 4);
    const float fm = static_cast<float>(m);
    const eng::Point offsets[kFires] = {{0, fm}, {fm, 0}, {0, -fm}, {-fm, 0}};
    for (int i = 0; i < kFires; ++i) {
        if (getChildByTag(kTagFire0 + i)) continue;
        CParticleFire* fire = CParticleFire::create("rp", 0, 160);
        if (!fire) continue;
        fire->setAnchorPoint(eng::Point(0.5f, 0.5f));
        fire->gravity = eng::Point(0, 30);
        fire->posVar = i % 2 == 0 ? eng::Point(fm, 0) : eng::Point(0, fm);
        fire->setPosition(centre + offsets[i]);
        addChild(fire, 2, kTagFire0 + i);
    }
}

void CMenuCoachRP::removeFires() {
    for (int i = 0; i < kFires; ++i) removeChildByTag(kTagFire0 + i);
}

// The checks allow a change of state before the meter has been created.
void CMenuCoachRP::tint(unsigned char grey) {
    const eng::Color3B colour(grey, grey, grey);
    if (m_pTimer) m_pTimer->setColor(colour);
    if (m_pPoint) m_pPoint->setColor(colour);
}

void CMenuCoachRP::selected() {
    tint(kPressed);
    CMenuCoach::selected();
}

void CMenuCoachRP::unselected() {
    tint(255);
    CMenuCoach::unselected();
}

void CMenuCoachRP::setEnabled(bool enabled) {
    tint(enabled ? 255 : kDisabled);
    CMenuCoach::setEnabled(enabled);
}
