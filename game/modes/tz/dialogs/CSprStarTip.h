// The tip of the three stars of a level: each row names a condition of clearing and lights while the
// player's record meets it.
#pragma once

#include "engine/scene/Node.h"
#include "game/modes/tz/core/TZRecords.h"

namespace GameTZ {

class CSprStarTip : public eng::Node {
public:
    enum { kTagBack = 3000, kTagStar0 = 3001, kTagLabel0 = 3005 };  // + star kind 0..2
    static constexpr float kWidth = 405, kHeight = 130;

    // Copies the level; null for a null level.
    static CSprStarTip* create(const tagLEVEL_INFO* level);
    bool init(const tagLEVEL_INFO* level);

    // A met condition shows the lit star and a green text, an unmet one the dark star and a white text.
    void UpdatePlayerInfo(const tagPLAYER_INFO* player);

    using eng::Node::init;

private:
    tagLEVEL_INFO m_level{};
};

}  // namespace GameTZ
