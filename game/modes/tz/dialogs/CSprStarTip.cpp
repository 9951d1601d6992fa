// The star tip.
#include "game/modes/tz/dialogs/CSprStarTip.h"

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/core/ChallengeRules.h"

namespace GameTZ {

// Builds a small panel with one row per star condition and later recolours those rows for a
// player. The level's thresholds are written into the texts once, at creation, while
// UpdatePlayerInfo judges the player against the stored copy of the same level. Star and label of
// a row are found again by tag, base plus kind, so the kind order of the texts must match the one
// CalcStarFlag uses.
CSprStarTip* CSprStarTip::create(const tagLEVEL_INFO* level) {
    if (!level) return nullptr;
    return eng::createAutoreleased<CSprStarTip>(level);
}

bool CSprStarTip::init(const tagLEVEL_INFO* level) {
    if (!level || !eng::Node::init()) return false;
    m_level = *level;
    setContentSize(eng::Size(kWidth, kHeight));
    if (eng::Scale9Sprite* back =
            eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_common_tip_bg.png")) {
        back->setContentSize(eng::Size(kWidth, kHeight));
        back->setAnchorPoint(eng::Point(0, 0));
        addChild(back, 0, kTagBack);
    }
    const std::string texts[3] = {eng::boundedFormat("通关时排位分不低于%d分", m_level.StarRankScore),
                                  eng::boundedFormat("通关时体力不低于%d点", m_level.StarHP),
                                  eng::boundedFormat("最高连胜超过%d连胜", m_level.StarComboWins)};
    for (int kind = 0; kind < 3; ++kind) {
        // The rows go down by 35: kinds 0, 1 and 2 stand at y 105, 70 and 35.
        const eng::Point at(30, 105 - 35 * kind);
        eng::Sprite* star = eng::Sprite::createWithSpriteFrameNameOrEmpty("reward_stard.png");
        star->setPosition(at);
        addChild(star, 1, kTagStar0 + kind);
        if (eng::LabelTTF* label = eng::LabelTTF::create(texts[kind], "Arial", 22)) {
            label->setAnchorPoint(eng::Point(0, 0.5f));
            label->setPosition(at + eng::Point(40, 0));
            addChild(label, 1, kTagLabel0 + kind);
        }
    }
    return true;
}

void CSprStarTip::UpdatePlayerInfo(const tagPLAYER_INFO* player) {
    for (int kind = 0; kind < 3; ++kind) {
        const bool met = CalcStarFlag(player, &m_level, kind) == 1;
        // Only the picture's frame changes, so the star keeps its place and tag, and the update
        // can be repeated in both directions.
        if (auto* star = dynamic_cast<eng::Sprite*>(getChildByTag(kTagStar0 + kind)))
            star->setDisplayFrameWithName(eng::boundedFormat("reward_star%s.png", met ? "e" : "d"));
        if (eng::Node* label = getChildByTag(kTagLabel0 + kind))
            label->setColor(met ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 255, 255));
    }
}

}  // namespace GameTZ
