// The talent-trigger banner, short tip and carrier particles.
#include "game/table/coach/TalentAniSprite.h"

#include <algorithm>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "game/ui/widgets/CRichColorLabel.h"

// Provides the pieces of a talent-trigger animation: a wiped-in banner, a fixed-text tip and a
// particle system that carries data along. The banner and the particles keep their own copy of the
// trigger record, taken through CopyTriggerRecord, so the caller's record need not outlive the
// call. That copy takes the head and only the effects in use, and treats null as an all-zero
// record. The two records must be different objects, since the target is wiped before the source
// is read.
void CopyTriggerRecord(tagTRIGGER_TALENT* to, const tagTRIGGER_TALENT* from) {
    std::memset(to, 0, sizeof *to);
    if (!from) return;
    // The count is limited before it sets the length of the copy: -1 copies the head alone, and 12
    // copies ten effects.
    const int n = std::clamp(from->Count, 0, table::kTalentMaxEffects);
    std::memcpy(to, from, static_cast<std::size_t>(table::kTalentHead + table::kTalentEffect * n));
    // The head just copied brought the raw count with it, so the limited one is written over it.
    to->Count = n;
}

TalentAniSprite* TalentAniSprite::create(const tagTRIGGER_TALENT* trigger, int handNumber) {
    TalentAniSprite* s = new TalentAniSprite();
    if (!s->init(trigger, handNumber)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool TalentAniSprite::init(const tagTRIGGER_TALENT* trigger, int handNumber) {
    if (!eng::Sprite::init()) return false;
    CopyTriggerRecord(&m_trigger, trigger);
    m_nHand = handNumber;
    // The sheet is loaded before the layers below ask for their frames by name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("talent_trigger.plist");
    // Held in a local because the layers table keeps only a pointer to its characters.
    const std::string title = eng::boundedFormat("talent_trigger_%d.png", m_trigger.TalentID);
    const struct {
        const char* frame;
        int tag;
    } layers[] = {{"talent_trigger_back.png", kTagBack},
                  {"talent_trigger_light.png", kTagLight},
                  {title.c_str(), kTagTitle}};
    for (int z = 0; z < 3; ++z) {
        eng::ProgressTimer* bar =
            eng::ProgressTimer::create(eng::Sprite::createWithSpriteFrameNameOrEmpty(layers[z].frame));
        bar->setType(eng::ProgressTimerType::Bar);
        bar->setMidpoint(eng::Point(0, 0));
        // Change along x alone, from a midpoint at the left edge, makes the bar open from left to
        // right at full height.
        bar->setBarChangeRate(eng::Point(1, 0));
        bar->setAnchorPoint(eng::Point(0, 0));
        bar->setPosition(0, 0);
        bar->setPercentage(0);
        addChild(bar, z, layers[z].tag);
        // Each layer runs the same steps, so they open together: 20 percent after 0.2 s, 50 after
        // 0.35 s and full after 0.5 s.
        bar->runAction(eng::Sequence::create(eng::ProgressTo::create(0.2f, 20),
                                             eng::ProgressTo::create(0.15f, 50),
                                             eng::ProgressTo::create(0.15f, 100), nullptr));
    }
    // The banner sprite has no picture of its own, so its size is given outright.
    setContentSize(eng::Size(627, 168));
    return true;
}

TalentAniSprite2* TalentAniSprite2::create() {
    TalentAniSprite2* s = new TalentAniSprite2();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool TalentAniSprite2::init() {
    if (!eng::Sprite::init()) return false;
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_tip_bg.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setPosition(0, 0);
    addChild(back, 0);
    // The tip takes the size of its background, so that it can be placed and anchored as one
    // picture.
    setContentSize(back->getContentSize());
    CRichColorLabel* text = CRichColorLabel::create("Arial", 28);
    const eng::Color3B white(255, 255, 255), yellow(244, 245, 5);
    text->AddString("教练技能", white, 0);
    text->AddString("【战术优势】", yellow, 0);
    text->AddString("，触发生效，连胜计数保留", white, 0);
    text->setAnchorPoint(eng::Point(0.5f, 0.5f));
    text->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
    addChild(text, 1);
    return true;
}

TalentParticleSprite* TalentParticleSprite::make() {
    TalentParticleSprite* p = new TalentParticleSprite();
    // The second call runs only when the file fails to load, and gives a system of zero particles;
    // null is returned only if both fail.
    if (!p->initWithFile("flower.plist") && !p->initWithTotalParticles(0)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

TalentParticleSprite* TalentParticleSprite::create(const tagTRIGGER_TALENT* trigger, int handNumber) {
    TalentParticleSprite* p = make();
    if (!p) return nullptr;
    CopyTriggerRecord(&p->m_trigger, trigger);
    p->m_nHand = handNumber;
    return p;
}

// This form carries two numbers in place of a trigger; the record stays all zero and the hand
// number 0.
TalentParticleSprite* TalentParticleSprite::create(int first, int second) {
    TalentParticleSprite* p = make();
    if (!p) return nullptr;
    p->m_nFirst = first;
    p->m_nSecond = second;
    return p;
}
