// The tip a pressed skill tab shows in the room: name, description and the uses per game.
#pragma once

#include "engine/scene/Node.h"
#include "game/modes/tz/core/TZRecords.h"

namespace GameTZ {

class CSprSkillTip : public eng::Node {
public:
    static constexpr float kWidth = 450, kHeight = 260;
    static CSprSkillTip* create(const tagSKILL_INFO* skill);
    bool init(const tagSKILL_INFO& skill);

    using eng::Node::init;
};

}  // namespace GameTZ
