// The skill's price plate.
#include "game/modes/tz/table/CSprSkillCost.h"

#include "engine/scene/Sprite.h"
#include "game/ui/widgets/NumberLabel.h"

namespace GameTZ {

// Builds a small node out of a background, a coin and a number. The background's size becomes the
// node's size, and the other pieces are placed by it. The number label may fail to load; the plate
// then still works, and SetCost does nothing.
CSprSkillCost* CSprSkillCost::create() {
    CSprSkillCost* plate = new CSprSkillCost();
    if (!plate->init()) {
        delete plate;
        return nullptr;
    }
    plate->autorelease();
    return plate;
}

bool CSprSkillCost::init() {
    if (!eng::Node::init()) return false;
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_unlock_skill_gold_back.png");
    const eng::Size size = back->getContentSize();
    setContentSize(size);
    setAnchorPoint(eng::Point(0.5f, 0.5f));
    back->setPosition(eng::Point(size.width / 2, size.height / 2));
    addChild(back);
    eng::Sprite* gold = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    // With the anchor at 0.7 on the right edge, 70 percent of the coin lies over the plate and 30
    // percent sticks out.
    gold->setAnchorPoint(eng::Point(0.7f, 0.5f));
    gold->setPosition(eng::Point(size.width, size.height / 2));
    addChild(gold, 1);
    m_pCost = NumberLabel::create("number.plist", "number.pvr.ccz", "n1_");
    if (m_pCost) {
        m_pCost->setPosition(eng::Point(size.width / 2, size.height / 2));
        addChild(m_pCost, 1, kTagCost);
    }
    return true;
}

void CSprSkillCost::SetCost(int gold) {
    if (m_pCost) m_pCost->setNumber(gold);
}

}  // namespace GameTZ
