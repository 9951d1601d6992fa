// The seat bubble: background, the picture it says, and the pop-up.
#include "game/table/effects/CSprBubble.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace {
// Builds a mirrored or plain bubble picture once, then swaps the picture inside it and replays a
// grow-from-nothing animation on demand. create sets up the node and its background; SetBubbleInfo
// does the rest and may be called again at any time. The two child tags and the remembered frame
// name let a repeated name keep its picture.
constexpr float kPopTime = 0.15f;
// The picture sits a little above the centre, inside the bubble's body over its tail.
constexpr float kInfoRise = 14;
}  // namespace

CSprBubble* CSprBubble::create(int kind) {
    CSprBubble* b = new CSprBubble();
    if (!b->init(kind)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool CSprBubble::init(int kind) {
    if (!eng::Node::init()) return false;
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_play_bubble.png");
    eng::Size size = back->getContentSize();
    setContentSize(size);
    back->setPosition(size.width * 0.5f, size.height * 0.5f);
    if (kind == 2) back->setScaleX(-1);
    addChild(back, 0, kTagBubble);
    return true;
}

void CSprBubble::SetBubbleInfo(const char* frameName) {
    const std::string name = frameName ? frameName : "";
    // m_strInfo starts empty, so a first call with null or an empty name adds no picture and just
    // pops the bare bubble.
    if (name != m_strInfo) {
        if (eng::Node* old = getChildByTag(kTagInfo)) old->removeFromParentAndCleanup(true);
        eng::Sprite* info = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
        info->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f + kInfoRise);
        addChild(info, 0, kTagInfo);
        m_strInfo = name;
    }
    // A pop still running would keep changing the scale, so it is stopped before the scale goes
    // back to 0.
    stopAllActions();
    setScale(0);
    setVisible(true);
    runAction(eng::ScaleTo::create(kPopTime, 1));
}
