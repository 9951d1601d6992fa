// The own player's bar of the table.
#include "game/table/coach/CLayerPlayerInfo.h"

#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/platform/AudioEngine.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"
#include "game/table/CProcess.h"
#include "game/table/coach/CMenuCoachRP.h"
#include "game/table/coach/CMenuTalent.h"
#include "game/table/coach/CSprCoachTip.h"
#include "game/table/coach/CSprTalentTip.h"
#include "game/table/effects/BarFlame.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// The voice given to playCoachEffect for a sound that belongs to no particular coach voice.
constexpr int kNeutralVoice = 2;
// Horizontal distance from one talent button to the next; it also sets where the row starts.
constexpr float kTalentStep = 66;
constexpr int kCounterCells = 11;  // the digits and "+"

void playCoachSound(const char* name, int voice) {
    AudioEngine::shareAudioEngine()->playCoachEffect(name, voice);
}

}  // namespace

// Construction and init are separate steps, and a layer whose init fails is deleted here. The one
// returned is autoreleased, so the caller has to add it to a parent or retain it to keep it.
CLayerPlayerInfo* CLayerPlayerInfo::create(enGAME_TYPE type, BaseScene* scene) {
    CLayerPlayerInfo* layer = new CLayerPlayerInfo(type, scene);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// The coach record stays all zero until CreateCoachInfo copies one in.
CLayerPlayerInfo::CLayerPlayerInfo(enGAME_TYPE type, BaseScene* scene) : m_pScene(scene), m_eGameType(type) {
    std::memset(&m_coach, 0, sizeof m_coach);
}

CLayerPlayerInfo::~CLayerPlayerInfo() = default;

bool CLayerPlayerInfo::init() {
    if (!CMenuLayer::init()) return false;
    eng::Scale9Sprite* back =
        eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_bottom_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setPosition(0, 0);
    // Stretches the background to the visible width but keeps the picture's own height.
    back->setContentSize(eng::Size(VisibleRect::getVisibleRect().size.width, back->getOriginalSize().height));
    addChild(back, 0);
    // The bar takes the background's size. The counters, HP bar, coach meter and talent tip are
    // all placed from this content size, so it has to be set before they are made.
    setContentSize(back->getContentSize());
    return true;
}

// Only stores the limit. The flame is not looked at again until the next UpdateHP.
void CLayerPlayerInfo::SetFlashHP(int hp) {
    m_nFlashHP = hp;
}

// The choice is remembered as well as applied, so a bar that CreateHP makes later starts with the
// same visibility.
void CLayerPlayerInfo::SetHPShown(bool shown) {
    m_bHPShown = shown;
    if (CProcess* bar = GetHPBar()) bar->setVisible(shown);
}

// The tip opens only for a touch in the strip at the left end of the bar, kTipWidth scaled to the
// screen. The answer is true wherever the touch lands, and onTouchEnded hides the tip without
// asking where it began.
bool CLayerPlayerInfo::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Point p = convertTouchToNodeSpace(touch);
    const eng::Rect left(0, 0, kTipWidth * Global::getScaleX(),
                         getContentSize().height * Global::getScaleY());
    if (left.containsPoint(p)) ShowTip();
    return true;
}

void CLayerPlayerInfo::onTouchEnded(eng::Touch*, eng::Event*) {
    HideTip();
}

// designX is a design coordinate and is scaled here, while numberX is used as it is, so the caller
// must pass it already in layer units. The tag goes on the number, not on the caption. When the
// number cannot be made the answer is null, but the caption stays on the bar.
CSprNumber* CLayerPlayerInfo::AddCounter(const char* caption, float designX, float numberX, int tag,
                                         const char* shown) {
    const float y = getContentSize().height / 2;
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty(caption);
    title->setAnchorPoint(eng::Point(0, 0.5f));
    title->setPosition(designX * Global::getScaleX(), y);
    addChild(title);
    CSprNumber* number = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", kCounterCells);
    if (!number) return nullptr;
    number->setAnchorPoint(eng::Point(0, 0.5f));
    number->setPosition(numberX, y);
    number->setScale(kCounterScale);
    number->SetNumber(shown);
    addChild(number, 0, tag);
    return number;
}

// Null while no bar has been created, so callers test the result before using it.
CProcess* CLayerPlayerInfo::GetHPBar() const {
    return dynamic_cast<CProcess*>(getChildByTag(kTagHP));
}

CMenuCoachRP* CLayerPlayerInfo::GetCoachBtn() {
    return dynamic_cast<CMenuCoachRP*>(MenuItem(kTagCoach));
}

// Gives (0, 0) when there is no meter, which cannot be told apart from a meter standing at the
// origin.
eng::Point CLayerPlayerInfo::GetCoachPos() {
    eng::MenuItem* meter = MenuItem(kTagCoach);
    return meter ? meter->getPosition() : eng::Point(0, 0);
}

eng::Point CLayerPlayerInfo::GetHPPos() {
    CProcess* bar = GetHPBar();
    return bar ? bar->getPosition() : eng::Point(0, 0);
}

// Looks the button up by the talent's id, matching the tag CreateCoachInfo gives it, not by its
// slot in the row.
eng::Point CLayerPlayerInfo::GetTalentPos(int talentId) {
    eng::MenuItem* button = MenuItem(kTagTalent0 + talentId);
    return button ? button->getPosition() : eng::Point(0, 0);
}

// Does nothing when a bar already exists: a second call changes neither the value nor the maximum.
void CLayerPlayerInfo::CreateHP(int value, int max) {
    if (getChildByTag(kTagHP)) return;
    CProcess* bar =
        CProcess::createWithSpriteFrameName("g_game_proc_hp.png", "g_game_proc_hp_back.png", 34, 24);
    if (!bar) return;
    // The bar must be added under its tag before UpdateHP is called below, because UpdateHP finds
    // it through that tag.
    addChild(bar, 1, kTagHP);
    bar->setAnchorPoint(eng::Point(0.5f, 0));
    bar->setPosition(158 * Global::getScaleX(), getContentSize().height * 0.5f);
    bar->SetMaxValue(max);
    bar->SetValueLimit(false);
    UpdateHP(value, false);
    bar->setVisible(m_bHPShown);
}

void CLayerPlayerInfo::UpdateHP(int value, bool animated) {
    CProcess* bar = GetHPBar();
    if (!bar) return;
    bar->SetProcessValue(value, animated, nullptr, nullptr);
    // The flame is asked for only strictly below the limit: with a limit of 10, a value of 9 burns
    // and 10 does not.
    ShowBarFlame(this, bar, kTagHPFire, 2, value < m_nFlashHP);
}

void CLayerPlayerInfo::UpdateRP(int value, bool animated) {
    if (CMenuCoachRP* meter = GetCoachBtn()) meter->setCurRP(value, animated);
}

// The digits are a child of the title picture, starting at its right edge, so they move and vanish
// with it. The picture rises 80 units in one second and then removes itself, so the returned node
// should not be kept beyond that without a retain.
eng::Node* CLayerPlayerInfo::MakeDiff(const char* title, const char* digits, int diff, const eng::Point& at) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameNameOrEmpty(title);
    sprite->setPosition(at);
    addChild(sprite, kDiffZ);
    if (CSprNumber* number = CSprNumber::createWithSpriteFrameName(digits, 12)) {
        number->SetNumber(diff, true);
        number->setAnchorPoint(eng::Point(0, 0.5f));
        number->setPosition(sprite->getContentSize().width, sprite->getContentSize().height / 2);
        sprite->addChild(number);
    }
    sprite->runAction(
        eng::Sequence::create(eng::MoveBy::create(1, eng::Point(0, 80)), eng::RemoveSelf::create(), nullptr));
    return sprite;
}

// diff is only displayed and value is the new total given to the bar; neither is worked out from
// the other, so the caller must pass a matching pair. Without a bar the picture still appears,
// starting from (0, 60).
void CLayerPlayerInfo::CreateHPDiffAni(int diff, int value) {
    MakeDiff("g_game_num_hp_diff0.png", "g_game_num_hp_diff.png", diff, GetHPPos() + eng::Point(0, 60));
    UpdateHP(value, true);
}

// A gain starts 60 above the meter's position and moves the meter with animation. A loss or a zero
// starts 120 above and sets the meter at once. The sound is the same in both cases.
void CLayerPlayerInfo::CreateRPDiffAni(int diff, int value) {
    playCoachSound("rp_add", kNeutralVoice);
    MakeDiff("g_game_num_rp_diff0.png", "g_game_num_rp_diff.png", diff,
             GetCoachPos() + eng::Point(-100, diff > 0 ? 60 : 120));
    UpdateRP(value, diff > 0);
}

void CLayerPlayerInfo::CreateCoachInfo(const tagCOACH_INFO* coach, int rp, int maxRp) {
    // A second call is ignored while a coach meter exists, so it does not replace the coach shown.
    // A coach id of 0 or below means there is none.
    if (!coach || coach->CoachID <= 0 || MenuItem(kTagCoach)) return;
    // Copied first, because the meter and the talent loop below work from m_coach and not from the
    // caller's record.
    std::memcpy(&m_coach, coach, sizeof m_coach);

    CMenuCoachRP* meter =
        CMenuCoachRP::create(&m_coach, this, menu_selector(CLayerPlayerInfo::OnBtnCoachDown),
                             menu_selector(CLayerPlayerInfo::OnBtnCoachUp));
    if (!meter) return;
    AddMenuItem(meter, 0, kTagCoach);
    meter->setScale(0.8f);
    // The content size does not include the scale, so the size on screen is worked out here with
    // the same 0.8.
    const eng::Size shown(meter->getContentSize().width * 0.8f, meter->getContentSize().height * 0.8f);
    // Bottom right corner at (width - 2, 2).
    meter->setPosition(getContentSize().width - 2 - shown.width * (1 - meter->getAnchorPoint().x),
                       2 + shown.height * meter->getAnchorPoint().y);
    meter->setMaxRP(maxRp);
    meter->setCurRP(rp, false);

    eng::Sprite* arrow = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_layer_bottom_coach_arrow.png");
    // Goes half the meter's scaled width to the left of its position, which is its left edge when
    // the anchor is centred, and then 14 further.
    arrow->setPosition(meter->getPositionX() - meter->getContentSize().width * meter->getScaleX() * 0.5f - 14,
                       getContentSize().height * 0.5f);
    addChild(arrow, 1, kTagArrow);

    // The talents that count here, in slot order; the row ends at the arrow.
    CTalentInfo* talents[7] = {};
    int count = 0;
    for (const tagCOACH_TALENT& slot : m_coach.Talents) {
        // An empty slot is passed over without ending the loop, so talents in later slots are
        // still found.
        if (slot.TalentID <= 0) continue;
        CTalentInfo* talent = ConvertTalentInfo(slot.TalentID, slot.TalentSort, slot.Star);
        // Talents that do not count in this game type get no button, and they do not widen the row
        // either.
        if (!talent || !IsTalentValid(talent->TalentType, m_eGameType)) continue;
        talents[count++] = talent;
    }
    // The start is moved left by one step for each talent, so the last button stands 44 left of
    // the arrow whatever the count. With three talents the offsets from the arrow are -176, -110
    // and -44.
    eng::Point at = arrow->getPosition() + eng::Point(22 - static_cast<float>(count) * kTalentStep, 0);
    for (int i = 0; i < count; ++i) {
        CMenuTalent* button =
            CMenuTalent::create(talents[i], this, menu_selector(CLayerPlayerInfo::OnBtnTalentDown),
                                menu_selector(CLayerPlayerInfo::OnBtnTalentUp));
        // Skipped before the position moves on, so the next button takes this place and no gap is
        // left inside the row.
        if (!button) continue;
        AddMenuItem(button, 1, kTagTalent0 + talents[i]->ID);
        button->setScale(0.58f);
        button->setPosition(at);
        at.x += kTalentStep;
    }
}

// Shows the coach tip while the meter is pressed; OnBtnCoachUp takes it away. The tag test keeps a
// second press from stacking another tip on the first.
void CLayerPlayerInfo::OnBtnCoachDown(eng::Ref* sender) {
    auto* item = dynamic_cast<CMenuCoach*>(sender);
    if (!item || getChildByTag(kTagCoachTip)) return;
    tagCOACH_INFO copy = item->GetCoachInfo();
    CSprCoachTip* tip = CSprCoachTip::create(&copy, m_eGameType, true);
    if (!tip) return;
    // Anchored at its bottom right corner, so the tip extends up and to the left, away from the
    // right end of the bar where the meter stands.
    tip->setAnchorPoint(eng::Point(1, 0));
    tip->setPosition(item->getPosition() +
                     eng::Point(0, item->getContentSize().height * item->getScale() * 0.5f));
    addChild(tip, GetMenu()->getZOrder(), kTagCoachTip);
}

void CLayerPlayerInfo::OnBtnCoachUp(eng::Ref*) {
    removeChildByTag(kTagCoachTip);
}

// Works like the coach tip but under its own tag, so the two do not block each other.
void CLayerPlayerInfo::OnBtnTalentDown(eng::Ref* sender) {
    auto* item = dynamic_cast<CMenuTalent*>(sender);
    if (!item || getChildByTag(kTagTalentTip)) return;
    CSprTalentTip* tip = CSprTalentTip::create(item->GetTalentInfo(), m_eGameType, true);
    if (!tip) return;
    tip->setAnchorPoint(eng::Point(1, 0));
    // The tip's right edge lines up with the button's position and its bottom rests on the top
    // edge of the bar.
    tip->setPosition(item->getPositionX(), getContentSize().height);
    addChild(tip, GetMenu()->getZOrder(), kTagTalentTip);
}

// Finds the tip by its tag, so it does not matter which talent button was released.
void CLayerPlayerInfo::OnBtnTalentUp(eng::Ref*) {
    removeChildByTag(kTagTalentTip);
}
