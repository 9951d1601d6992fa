// The own player's bar: the queue of talent-trigger animations, the talent flash and the tutorials.
#include <cstring>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Format.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/platform/AudioEngine.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"
#include "game/session/UserManage.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/coach/CMenuTalent.h"
#include "game/table/coach/TalentAniSprite.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Takes the place of the entry's own voice for the talent_trigger sound that accompanies a large
// talent.
constexpr int kNeutralVoice = 2;
// Seconds for each leg of a large talent's flight. From the button to the meter it takes 0.55 to
// the centre, 0.7 for the banner and 0.55 to the coach, 1.8 seconds in all.
constexpr float kFlight = 0.55f;
constexpr float kBannerStay = 0.7f;
constexpr float kShortTipStay = 3;
constexpr float kCoolDown = 1.5f;
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kYellow(244, 245, 5);

void playCoachSound(const std::string& name, int voice) {
    AudioEngine::shareAudioEngine()->playCoachEffect(name.c_str(), voice);
}

void removeAfter(eng::Node* node, float seconds) {
    node->runAction(
        eng::Sequence::create(eng::DelayTime::create(seconds), eng::RemoveSelf::create(), nullptr));
}

bool hasStatus(int bit) {
    return (Global::instance()->UserInfo->TriggerStatus & bit) != 0;
}

CRichColorLabel* guideText(std::initializer_list<std::pair<const char*, bool>> runs) {
    CRichColorLabel* label = CRichColorLabel::create("Arial", 30);
    for (const auto& run : runs) label->AddString(run.first, run.second ? kYellow : kWhite, 0);
    return label;
}

}  // namespace

// Chooses the course of an entry: 28 and 31 get the flight with the banner, 29 and 30 fall in the
// gap between the ranges and get only the short tip.
bool CLayerPlayerInfo::IsLargeTalent(int id) {
    return (id >= 19 && id <= 28) || (id >= 31 && id <= 36);
}

eng::Node* CLayerPlayerInfo::Stage() {
    return m_pScene ? static_cast<eng::Node*>(m_pScene) : this;
}

void CLayerPlayerInfo::AddToStage(eng::Node* node) {
    Stage()->addChild(node, kSceneZ);
}

// The node flies to `to`, the bar hears of its arrival, then the node goes. The node keeps the bar
// alive until then, so a bar taken off the table mid-flight is never called back dangling.
static void flyThenCall(eng::Node* node, CLayerPlayerInfo* layer, const eng::Point& to, float seconds,
                        eng::SEL_CallFuncN arrived) {
    node->setUserObject(layer);
    // The callback stands before RemoveSelf because it still reads the trigger and the hand number
    // from the node it is given.
    node->runAction(eng::Sequence::create(eng::MoveTo::create(seconds, to),
                                          eng::CallFuncN::create(layer, arrived), eng::RemoveSelf::create(),
                                          nullptr));
}

// A record without effects is not queued: it only switches the flash of its talent, at once. One
// with effects waits its turn, and handling starts here only if nothing else is in progress;
// otherwise the entry ahead starts it when it leaves the queue.
void CLayerPlayerInfo::OnTriggerTalent(const tagTRIGGER_TALENT* trigger, int voice) {
    if (!trigger) return;
    if (trigger->Count < 1) {
        SetTalentFlash(trigger->TalentID, trigger->Flash > 0);
        return;
    }
    TriggerEntry entry;
    entry.voice = voice;
    CopyTriggerRecord(&entry.trigger, trigger);
    // Stamped on arrival and carried through every stage, so that moveLeftEnd can tell whether the
    // hand has changed in the meantime.
    entry.handNumber = m_nHandNumber;
    // Has to be read before the push, since afterwards the queue is never empty and a second
    // handling would start beside the running one.
    const bool idle = m_triggers.empty();
    m_triggers.push_back(entry);
    if (idle) HandleHead();
}

// Starts the front entry but does not remove it. That is left to handlerTriggerTalent for a short
// tip and to moveCenterEnd for a flight; both then call back here, and the chain ends when the
// queue is empty.
void CLayerPlayerInfo::HandleHead() {
    if (m_triggers.empty()) return;
    // A copy: handling may take the entry off the queue.
    const TriggerEntry head = m_triggers.front();
    handlerTriggerTalent(&head.trigger, head.voice, head.handNumber);
}

// Plays one entry. A small talent is finished within the call, so with 29, 30 and 19 queued the
// first two show their tips and the flight of 19 starts, all in one go. A large one returns early
// and holds up the queue until moveCenterEnd.
void CLayerPlayerInfo::handlerTriggerTalent(const tagTRIGGER_TALENT* given, int voice, int handNumber) {
    if (!given) return;
    tagTRIGGER_TALENT trigger;
    CopyTriggerRecord(&trigger, given);
    const int id = trigger.TalentID;
    playCoachSound(eng::boundedFormat("talent_%d", id), voice);
    // The cool-down belongs to this entry, so it starts before the next entry is handled.
    CoolDown(id);
    if (IsLargeTalent(id)) {
        playCoachSound("talent_trigger", kNeutralVoice);
        // The entry stays at the head until its flight reaches the centre.
        CreateTalentAni(&trigger, handNumber);
        return;
    }
    if (TalentAniSprite2* tip = TalentAniSprite2::create()) {
        tip->setAnchorPoint(eng::Point(0.5f, 0.5f));
        tip->setPosition(VisibleRect::center() + eng::Point(0, 200));
        AddToStage(tip);
        removeAfter(tip, kShortTipStay);
    }
    // Done even when no tip could be created, so that the queue still moves on.
    if (!m_triggers.empty()) m_triggers.pop_front();
    HandleHead();
}

// Sweeps a radial cover over the talent's button from 0 to 100 percent in 1.5 seconds, then
// removes it. A talent without a button on the bar has no cool-down to show.
void CLayerPlayerInfo::CoolDown(int talentId) {
    eng::MenuItem* button = MenuItem(kTagTalent0 + talentId);
    if (!button) return;
    eng::ProgressTimer* cd =
        eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_talent_cd.png"));
    cd->setType(eng::ProgressTimerType::Radial);
    cd->setReverseDirection(true);
    cd->setPercentage(0);
    cd->setScale(0.68f);
    cd->setPosition(button->getPosition());
    addChild(cd, 10);
    cd->runAction(
        eng::Sequence::create(eng::ProgressTo::create(kCoolDown, 100), eng::RemoveSelf::create(), nullptr));
}

void CLayerPlayerInfo::CreateTalentAni(const tagTRIGGER_TALENT* trigger, int handNumber) {
    eng::MenuItem* button = trigger ? MenuItem(kTagTalent0 + trigger->TalentID) : nullptr;
    TalentParticleSprite* particles = TalentParticleSprite::create(trigger, handNumber);
    if (!button || !particles) {
        // Nothing to fly from: the banner phase starts at once, or the queue would wait for ever.
        moveCenterEnd(particles);
        return;
    }
    // The button's position is relative to the bar, so the bar's own position is added for a node
    // that goes on the scene.
    particles->setPosition(getPosition() + button->getPosition());
    AddToStage(particles);
    flyThenCall(particles, this, VisibleRect::center() + eng::Point(-200, 150), kFlight,
                callfuncN_selector(CLayerPlayerInfo::moveCenterEnd));
}

// Ends the first leg and begins the banner phase. The next entry is released first, so its flight
// already runs while this banner is still showing.
void CLayerPlayerInfo::moveCenterEnd(eng::Node* node) {
    auto* carrier = dynamic_cast<TalentParticleSprite*>(node);
    if (carrier) carrier->retain();  // the next entry's handling must not free what is read below
    if (!m_triggers.empty()) m_triggers.pop_front();
    HandleHead();
    // Without particles there is no trigger to show, but the queue has moved on by now.
    if (!carrier) return;
    const eng::Point centre = VisibleRect::center();
    const tagTRIGGER_TALENT& trigger = carrier->GetTrigger();
    const int hand = carrier->GetHandNumber();
    // This second set starts where the first one ended and only crosses behind the banner's time:
    // it has no callback and changes nothing.
    if (TalentParticleSprite* on = TalentParticleSprite::create(&trigger, hand)) {
        on->setPosition(centre + eng::Point(-200, 150));
        AddToStage(on);
        on->runAction(eng::Sequence::create(eng::MoveTo::create(kFlight, centre + eng::Point(150, 150)),
                                            eng::RemoveSelf::create(), nullptr));
    }
    if (TalentAniSprite* banner = TalentAniSprite::create(&trigger, hand)) {
        banner->setAnchorPoint(eng::Point(0.5f, 0.5f));
        banner->setPosition(centre + eng::Point(0, 150));
        AddToStage(banner);
        // Moving to the place where it already stands makes the banner wait 0.7 seconds before
        // TalentAniHide is called.
        flyThenCall(banner, this, banner->getPosition(), kBannerStay,
                    callfuncN_selector(CLayerPlayerInfo::TalentAniHide));
    }
    carrier->release();
}

// Starts the last leg. The banner is about to be removed, so its trigger and hand number pass on
// to new particles, which begin where the crossing ended and fly to the coach.
void CLayerPlayerInfo::TalentAniHide(eng::Node* node) {
    auto* banner = dynamic_cast<TalentAniSprite*>(node);
    if (!banner) return;
    const eng::Point centre = VisibleRect::center();
    if (banner->GetTrigger().Double) {
        eng::Sprite* twice = eng::Sprite::createWithSpriteFrameNameOrEmpty("talent_trigger_double.png");
        twice->setPosition(centre + eng::Point(0, 90));
        AddToStage(twice);
        removeAfter(twice, kFlight);
    }
    TalentParticleSprite* particles =
        TalentParticleSprite::create(&banner->GetTrigger(), banner->GetHandNumber());
    if (!particles) return;
    particles->setPosition(centre + eng::Point(150, 150));
    AddToStage(particles);
    flyThenCall(particles, this, getPosition() + GetCoachPos(), kFlight,
                callfuncN_selector(CLayerPlayerInfo::moveLeftEnd));
}

// Applies the trigger once the particles reach the coach: of its effects only those named "rp" are
// acted on here. The first arrival in the current hand also brings up the luck tutorial, provided
// the meter exists and the user's status bit is not set.
void CLayerPlayerInfo::moveLeftEnd(eng::Node* node) {
    auto* carrier = dynamic_cast<TalentParticleSprite*>(node);
    // Particles of an earlier hand: that hand's figures are gone.
    if (!carrier || carrier->GetHandNumber() != m_nHandNumber) return;
    const tagTRIGGER_TALENT& trigger = carrier->GetTrigger();
    // The second bound keeps a record with too large a Count from reading past the effects.
    for (int i = 0; i < trigger.Count && i < table::kTalentMaxEffects; ++i) {
        const tagTALENT_EFFECT& effect = trigger.Effects[i];
        // The length is limited to the field, so a name that fills it without a terminating zero
        // is read correctly.
        if (std::string(effect.Name, strnlen(effect.Name, sizeof effect.Name)) == "rp")
            CreateRPDiffAni(effect.Change, effect.Value);
    }
    eng::MenuItem* meter = MenuItem(kTagCoach);
    if (!meter || hasStatus(kLuckGuideBit)) return;
    UserManage::instance()->updateTriggerStatus(kLuckGuideBit, true);
    ShowGuide(BROKER_RIGHT, false,
              meter->getPosition() + eng::Point(0, meter->getContentSize().height * 0.5f + 5));
}

// An id of 0 or less stands for all talents of the coach: the call repeats itself for each filled
// slot with a positive id, so it goes one level deep. Only switching a flash on can bring up the
// talent tutorial.
void CLayerPlayerInfo::SetTalentFlash(int talentId, bool flash) {
    if (talentId <= 0) {
        for (const tagCOACH_TALENT& slot : m_coach.Talents)
            if (slot.TalentID > 0) SetTalentFlash(slot.TalentID, flash);
        return;
    }
    auto* button = dynamic_cast<CMenuTalent*>(MenuItem(kTagTalent0 + talentId));
    if (!button) return;
    button->SetTalentFlash(flash);
    if (!flash || hasStatus(kTalentGuideBit)) return;
    UserManage::instance()->updateTriggerStatus(kTalentGuideBit, true);
    ShowGuide(BROKER_LEFT, true, button->getPosition() + eng::Point(0, 50));
}

// Takes the arrow's place in the bar's coordinates. Without a scene there is no layer stack to put
// the guide on, and nothing is shown.
void CLayerPlayerInfo::ShowGuide(int side, bool talentTip, const eng::Point& arrowAt) {
    if (!m_pScene) return;
    CRichColorLabel* title =
        talentTip ? guideText({{"按照", false}, {"教练技能", true}, {"要求的牌型出牌，将触发", false}})
                  : guideText({{"运气满了", true}, {"下局发牌", true}, {"必定获得一把", false}});
    CRichColorLabel* text =
        talentTip ? guideText({{"教练技能", true}, {"，获得", false}, {"运气", true}, {"哦！", false}})
                  : guideText({{"炸弹", true}, {"，很有趣吧！", false}});
    GuideLayer* guide = GuideLayer::create(static_cast<enBROKER_POSITION>(side), title, text, nullptr,
                                           nullptr, "guide_know_0.png", "guide_next_0.png");
    if (!guide) return;
    guide->setTag(kTagGuide);
    guide->setBrokerPositionOffset(eng::Point(0, 50));
    const eng::Point world = convertToWorldSpace(arrowAt);
    m_pScene->AddTopLayer(guide, CTopLayer::kEntranceNone, nullptr, true);
    eng::Sprite* arrow = eng::Sprite::createWithSpriteFrameNameOrEmpty("guide_bottom.png");
    arrow->setAnchorPoint(eng::Point(0.5f, 0));
    // The guide has its own coordinates, so the point goes from the bar through world space into
    // the guide, which is on the scene by now.
    arrow->setPosition(guide->convertToNodeSpace(world));
    guide->addChild(arrow, 10);
    arrow->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.5f, eng::Point(0, -15)),
                              eng::MoveBy::create(0.5f, eng::Point(0, 15)), nullptr)));
}
