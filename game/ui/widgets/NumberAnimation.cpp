// A number whose digits roll up to their value.
#include "game/ui/widgets/NumberAnimation.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/SpriteBatchNode.h"

// Shows an integer as a row of equally spaced digit sprites in one batch node, each tagged with
// its place counted from the left. Creation puts the final digits up at once, while setNumber
// resets them to 0 and starts a chain: rollNext animates one digit and is called again by that
// digit's own action when it ends. m_nIndex carries the chain's place between those calls. Both
// ways of showing read m_vDigits, so split must run first.
NumberAnimation* NumberAnimation::create(int number, const char* plistFile, const char* textureFile,
                                         const char* prefix) {
    NumberAnimation* n = new NumberAnimation();
    if (!n->initWith(number, plistFile, textureFile, prefix)) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

bool NumberAnimation::initWith(int number, const char* plistFile, const char* textureFile,
                               const char* prefix) {
    if (!plistFile || !textureFile || !eng::Sprite::init()) return false;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    if (!frames->addSpriteFramesWithFile(plistFile, textureFile)) return false;
    m_strPrefix = prefix ? prefix : "";
    // The "0" glyph is required because it supplies the batch's texture and the size of a digit
    // cell; all digits are placed in steps of its width.
    eng::SpriteFrame* zero =
        frames->hasFrame(m_strPrefix + "0.png") ? frames->spriteFrameByName(m_strPrefix + "0.png") : nullptr;
    if (!zero) return false;
    m_pBatch = eng::SpriteBatchNode::createWithTexture(zero->getTexture(), 29);
    if (!m_pBatch) return false;
    addChild(m_pBatch);
    m_fWidth = zero->getRect().size.width;
    m_fHeight = zero->getRect().size.height;
    split(number);
    showAtOnce();
    return true;
}

// Reads the digits from the printed text, so 0 still gives one digit and a minus sign is skipped:
// -120 gives 1, 2, 0, while m_nNumber keeps -120.
void NumberAnimation::split(int number) {
    m_nNumber = number;
    char text[24];
    std::snprintf(text, sizeof text, "%d", number);
    m_vDigits.clear();
    for (const char* c = text; *c; ++c)
        if (*c >= '0' && *c <= '9') m_vDigits.push_back(*c - '0');
}

eng::Sprite* NumberAnimation::digitSprite(int index, int digit) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d.png", m_strPrefix.c_str(), digit);
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->hasFrame(name)
                                  ? eng::SpriteFrameCache::getInstance()->spriteFrameByName(name)
                                  : nullptr;
    auto* sprite = dynamic_cast<eng::Sprite*>(m_pBatch->getChildByTag(index));
    if (sprite) {
        sprite->setVisible(true);
        // Ends a roll still running on this digit, together with the callback that would have
        // continued the old chain.
        sprite->stopAllActions();
        if (frame) sprite->setDisplayFrame(frame);
        return sprite;
    }
    sprite = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    sprite->setAnchorPoint(eng::Point(0, 0));
    sprite->setPosition(index * m_fWidth, 0);
    m_pBatch->addChild(sprite, 0, index);
    return sprite;
}

void NumberAnimation::showAtOnce() {
    for (std::size_t i = 0; i < m_vDigits.size(); ++i) digitSprite(static_cast<int>(i), m_vDigits[i]);
    setContentSize(eng::Size(m_vDigits.size() * m_fWidth, m_fHeight));
}

void NumberAnimation::setNumber(int number) {
    split(number);
    int count = static_cast<int>(m_vDigits.size());
    for (int i = 0; i < count; ++i) digitSprite(i, 0);
    // Surplus sprites are hidden, not removed: going from 5 digits to 3 hides tags 3 and 4, and
    // digitSprite shows them again when a longer number needs them.
    for (int tag = count; tag < kMaxDigits; ++tag)
        if (eng::Node* extra = m_pBatch->getChildByTag(tag)) extra->setVisible(false);
    setContentSize(eng::Size(count * m_fWidth, m_fHeight));
    // One past the last digit, because rollNext steps down before it looks. For 305 it rolls the 5
    // at index 2, skips the 0 at index 1, rolls the 3 at index 0 and ends at -1.
    m_nIndex = count;
    rollNext();
}

void NumberAnimation::rollNext() {
    // Digits of value 0 have nothing to roll and pass on at once.
    while (--m_nIndex >= 0 && m_vDigits[m_nIndex] == 0) {
    }
    if (m_nIndex < 0) return;
    int value = m_vDigits[m_nIndex];
    char key[96];
    // The animation depends only on prefix and value, so equal digits share one cached entry. A 7
    // runs through frames 0 to 7, eight frames or 0.16 s.
    std::snprintf(key, sizeof key, "numberAnimation_%s_%d", m_strPrefix.c_str(), value);
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    eng::Animation* animation = cache->animationByName(key);
    if (!animation) {
        std::vector<eng::SpriteFrame*> frames;
        for (int d = 0; d <= value; ++d) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%d.png", m_strPrefix.c_str(), d);
            if (eng::SpriteFrameCache::getInstance()->hasFrame(name))
                frames.push_back(eng::SpriteFrameCache::getInstance()->spriteFrameByName(name));
        }
        animation = eng::Animation::createWithSpriteFrames(frames, kFrameSeconds);
        cache->addAnimation(animation, key);
    }
    eng::Node* digit = m_pBatch->getChildByTag(m_nIndex);
    if (!digit) return;
    // The list form: a digit without frames has no Animate, and the next digit must still roll.
    digit->runAction(
        eng::Sequence::create({eng::Animate::create(animation),
                               eng::CallFunc::create(this, callfunc_selector(NumberAnimation::rollNext))}));
}
