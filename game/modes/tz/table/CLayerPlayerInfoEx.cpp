// The Challenge player bar.
#include "game/modes/tz/table/CLayerPlayerInfoEx.h"

#include "game/modes/tz/dialogs/CSprStarTip.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "game/modes/tz/dialogs/CSprStarTip.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/session/Global.h"
#include "game/ui/widgets/CSprNumber.h"

namespace GameTZ {

// Adds a bout counter, three stars and a star tip to the shared player bar. init makes the counter
// and the stars, and later calls find them by tag. UpdateStar keeps copies of the player and level
// records, from which the tip is later made and filled. The number of stars shown is remembered
// too, so only the difference is animated.
CLayerPlayerInfoEx* CLayerPlayerInfoEx::create(enGAME_TYPE type, BaseScene* scene) {
    CLayerPlayerInfoEx* layer = new CLayerPlayerInfoEx(type, scene);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CLayerPlayerInfoEx::CLayerPlayerInfoEx(enGAME_TYPE type, BaseScene* scene) : CLayerPlayerInfo(type, scene) {}

bool CLayerPlayerInfoEx::init() {
    if (!CLayerPlayerInfo::init()) return false;
    const float sx = Global::getScaleX();
    const float y = getContentSize().height / 2;
    AddCounter("g_tz_game_layer_bottom_bout.png", kBoutX, (kBoutX + kBoutNumberGap) * sx, kTagBout, "0+0");
    for (int i = 0; i < kStars; ++i) {
        eng::Sprite* place = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_game_bottom_star_back.png");
        place->setPosition(kStarX[i] * sx, y);
        addChild(place);
        eng::Sprite* star = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_common_reward_stare.png");
        star->setPosition(place->getContentSize().width / 2, place->getContentSize().height / 2);
        star->setVisible(false);
        // As a child of its place the star is centred by the place's own size. The tags run from
        // 3001 to 3003, in the order GetStar counts.
        place->addChild(star, 0, kTagStar0 + i);
    }
    return true;
}

CSprNumber* CLayerPlayerInfoEx::GetBoutNumber() {
    return dynamic_cast<CSprNumber*>(getChildByTag(kTagBout));
}

eng::Node* CLayerPlayerInfoEx::GetStar(int i) {
    // Each star sits on its place, so it is found one level down.
    for (eng::Node* child : getChildren())
        if (eng::Node* star = child->getChildByTag(kTagStar0 + i)) return star;
    return nullptr;
}

void CLayerPlayerInfoEx::UpdateBout(int bout, int count) {
    char text[32];
    std::snprintf(text, sizeof text, "%d+%d", bout, count);
    if (CSprNumber* number = GetBoutNumber()) number->SetNumber(text);
}

// A null argument keeps the record from the last call, so either one can be updated alone.
void CLayerPlayerInfoEx::UpdateStar(const tagPLAYER_INFO* player, const tagLEVEL_INFO* level) {
    if (player) m_tPlayer = *player;
    if (level) m_tLevel = *level;
    const int n = CalcStarFlag(&m_tPlayer, &m_tLevel, kStarCount);
    // Going from 1 star to 3 grows in stars 1 and 2, counted from 0. Going from 3 to 1 skips this
    // loop and shrinks the same two below. An unchanged count animates nothing.
    for (int i = m_nStars; i < n; ++i) {
        eng::Node* star = GetStar(i);
        if (!star) continue;
        // Stops a shrink that is still running, whose last step would hide the star again.
        star->stopAllActions();
        star->setVisible(true);
        star->setScale(0);
        star->runAction(eng::Sequence::create(eng::ScaleTo::create(kStarGrowSeconds, kStarOvershoot),
                                              eng::ScaleTo::create(kStarSettleSeconds, 1), nullptr));
    }
    for (int i = n; i < m_nStars; ++i) {
        eng::Node* star = GetStar(i);
        if (!star) continue;
        star->stopAllActions();
        // Hiding comes last in the sequence, so the star stays visible while it shrinks.
        star->runAction(
            eng::Sequence::create(eng::ScaleTo::create(kStarShrinkSeconds, 0), eng::Hide::create(), nullptr));
    }
    m_nStars = n;
}

// The tip is made once, from the level kept at that moment, so UpdateStar must have brought the
// level before the first showing. Later showings only fill in the current player record.
void CLayerPlayerInfoEx::ShowTip() {
    eng::Node* tip = getChildByTag(kTagStarTip);
    if (!tip) {
        tip = CreateStarTip(m_tLevel);
        if (!tip) return;
        tip->setAnchorPoint(eng::Point(0, 0));
        // With its lower left corner at the bar's height, the tip stands on the bar's upper edge.
        tip->setPosition(kTipX, getContentSize().height);
        addChild(tip, 1, kTagStarTip);
    }
    tip->setVisible(true);
    FillStarTip(tip, m_tPlayer);
}

void CLayerPlayerInfoEx::HideTip() {
    if (eng::Node* tip = getChildByTag(kTagStarTip)) tip->setVisible(false);
}

eng::Node* CLayerPlayerInfoEx::CreateStarTip(const tagLEVEL_INFO& level) {
    return CSprStarTip::create(&level);
}

// A tip of another type is left as it is.
void CLayerPlayerInfoEx::FillStarTip(eng::Node* tip, const tagPLAYER_INFO& player) {
    if (auto* stars = dynamic_cast<CSprStarTip*>(tip)) stars->UpdatePlayerInfo(&player);
}

}  // namespace GameTZ
