// The Challenge table's top bar.
#include "game/modes/tz/table/CLayerGameInfoEx.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace GameTZ {

// Adds a single skill card to the shared top bar. The sprite is made by the first SetSkillCard
// with a valid id and kept from then on; later calls only change its picture and place. Hiding and
// Reset leave it in the tree, ready for the next hand.
CLayerGameInfoEx* CLayerGameInfoEx::create() {
    CLayerGameInfoEx* bar = new CLayerGameInfoEx();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

void CLayerGameInfoEx::SetSkillCard(int id, const eng::Point& from) {
    if (id < 1) {
        if (m_pSkillCard) m_pSkillCard->setVisible(false);
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "g_tz_skill_%de.png", id);
    const eng::Point place(kCardX, kCardY);
    if (!m_pSkillCard) {
        m_pSkillCard = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
        m_pSkillCard->setPosition(eng::Point(getContentSize().width / 2, getContentSize().height / 2));
        addChild(m_pSkillCard, 5, kTagSkillCard);
    } else {
        m_pSkillCard->setDisplayFrameWithName(name);
    }
    // A flight still running for the previous card would go on moving and scaling this one.
    m_pSkillCard->stopAllActions();
    if (from.x == 0 && from.y == 0) {
        m_pSkillCard->setPosition(place);
        m_pSkillCard->setScale(kCardScale);
    } else {
        // The card is a child of the bar, so the parent's point goes through world space into the
        // bar's own. Without a parent the point is taken as world space.
        const eng::Point world = getParent() ? getParent()->convertToWorldSpace(from) : from;
        m_pSkillCard->setPosition(convertToNodeSpace(world));
        m_pSkillCard->setScale(1);
        m_pSkillCard->runAction(eng::Spawn::create(
            {eng::MoveTo::create(kFlight, place), eng::ScaleTo::create(kFlight, kCardScale)}));
    }
    m_pSkillCard->setVisible(true);
}

void CLayerGameInfoEx::Reset() {
    CLayerGameInfo::Reset();
    if (m_pSkillCard) {
        m_pSkillCard->stopAllActions();
        m_pSkillCard->setVisible(false);
    }
}

}  // namespace GameTZ
