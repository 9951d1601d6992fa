// The number badge and the light frame, each made once per node and updated in place.
#include "game/table/effects/CNodeParam.h"

#include <algorithm>

#include "engine/actions/IntervalActions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/SharedHelpers.h"

namespace {
// Decorates a node with children kept under fixed tags, so repeated calls update the same badge,
// number or light instead of stacking new ones. Both methods read the node's content size on each
// call and must be called again after it changes. Neither keeps any state outside the node.
constexpr float kBadgeFont = 32;
constexpr float kNumberRise = 5;
constexpr float kPulse = 0.7f;
}  // namespace

void CNodeParam::SetNodeCount(bool highlight, int count, eng::Node* node, float scale,
                              const eng::Point& offset) {
    if (!node) return;
    // An existing badge keeps its picture; highlight matters only when it is created.
    eng::Node* badge = node->getChildByTag(kTagBadge);
    if (!badge) {
        badge = eng::Sprite::createWithSpriteFrameNameOrEmpty(highlight ? "all_tipe.png" : "all_tipd.png");
        node->addChild(badge, 1, kTagBadge);
    }
    const eng::Size size = node->getContentSize();
    // Just the node's upper-right corner moved by offset, in the node's own coordinates.
    const eng::Point at(size.width + offset.x, size.height + offset.y);
    const bool shown = count >= 1;
    badge->setScale(scale);
    badge->setPosition(at);
    badge->setVisible(shown);

    eng::Node* taken = node->getChildByTag(kTagCount);
    auto* number = dynamic_cast<eng::LabelTTF*>(taken);
    // By now the badge is already updated; only the number is left out.
    if (taken && !number) return;  // the tag is some other child's: leave it alone
    if (!number) {
        number = eng::LabelTTF::create("", "Arial", kBadgeFont);
        node->addChild(number, 1, kTagCount);
    }
    number->setScale(scale);
    number->setPosition(at.x, at.y + kNumberRise);
    number->setVisible(shown);
    number->setString(KorConvertIntToStr(count));
}

void CNodeParam::SetNodeLight(bool on, eng::Node* node, const eng::Size& extra) {
    if (!node) return;
    eng::Node* taken = node->getChildByTag(kTagLight);
    auto* light = dynamic_cast<eng::Scale9Sprite*>(taken);
    if (taken && !light) return;  // the tag is some other child's: leave it alone
    if (!light) {
        light = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("all_light.png");
        // A z-order below zero puts the light behind the node's own picture.
        node->addChild(light, -1, kTagLight);
        // Attached only on creation, so later calls do not stack pulses. One cycle takes 0.7 + 0.7
        // = 1.4 seconds.
        light->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeIn::create(kPulse), eng::FadeOut::create(kPulse), nullptr)));
    }
    light->setVisible(on);
    const eng::Size size = node->getContentSize();
    light->setPosition(size.width * 0.5f, size.height * 0.5f);

    const eng::Size want(size.width + extra.width, size.height + extra.height);
    const eng::Size have = light->getContentSize();
    if (want.width > 0 && want.height > 0 && (have.width > want.width || have.height > want.height)) {
        // Larger corners than the frame allows: draw a proportional larger light scaled down, so
        // the corners shrink with it instead of overlapping.
        const float ratio = std::max(have.width / want.width, have.height / want.height);
        const eng::Size grown(want.width * ratio, want.height * ratio);
        light->setContentSize(grown);
        light->setScale(want.width / grown.width);
    } else {
        // A strongly negative extra gives an empty light, not a negative size. The scale is reset
        // because an earlier call may have shrunk it.
        light->setContentSize(eng::Size(std::max(0.0f, want.width), std::max(0.0f, want.height)));
        light->setScale(1);
    }
    // Pausing keeps the pulse's place, so it goes on from there when the light is turned on again.
    if (on)
        light->resumeSchedulerAndActions();
    else
        light->pauseSchedulerAndActions();
}
