// The ranking rows' shared pieces.
#include "game/modes/ls/room/RankRows.h"

#include "engine/base/Format.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/session/Coach.h"

namespace GameLS {
namespace rows {

// The header's extern declarations have to be included here: a namespace constant without one
// would be private to this file and the other users would not link.
const eng::Color3B kOwn(244, 245, 5);
const eng::Color3B kOther(255, 255, 255);

// Rank 2 gives medal 2, or the text "2" when it is the own row at the head; rank 4 gives "4" and
// rank 0 "--". Only one of the two fields is filled, and AddRank chooses by medal being 0.
RankLook LookOf(int rankFromOne, bool ownAtHead) {
    RankLook look;
    if (rankFromOne >= 1 && rankFromOne <= kMedalRanks && !ownAtHead)
        look.medal = rankFromOne;
    else
        look.text = rankFromOne >= 1 ? std::to_string(rankFromOne) : "--";
    return look;
}

eng::LabelTTF* AddText(eng::Node* cell, const std::string& text, float x, float y, bool own, int size) {
    eng::LabelTTF* label = eng::LabelTTF::create(text, "Arial", size);
    if (!label) return nullptr;
    label->setPosition(x, y);
    label->setColor(own ? kOwn : kOther);
    cell->addChild(label, 1);
    return label;
}

void AddRank(eng::Node* cell, const RankLook& look, float x, float y, bool own) {
    // The own colour touches only the text; a medal looks the same in each row.
    if (look.medal == 0) {
        AddText(cell, look.text, x, y, own);
        return;
    }
    eng::Sprite* medal =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(eng::boundedFormat("rank_order_%d.png", look.medal));
    medal->setPosition(x, y);
    cell->addChild(medal, 1);
}

void AddCoachHead(eng::Node* cell, int avatarId, int quality, int rare, float x, float y, float scale) {
    eng::Node* head = Coach::instance()->getAvaterSpriteEx(avatarId, quality, rare);
    if (!head) return;
    head->setScale(scale);
    head->setPosition(x, y);
    cell->addChild(head, 1);
}

}  // namespace rows
}  // namespace GameLS
