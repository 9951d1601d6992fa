// The season banner of the League room: "第 n 赛季" in its pictures and digits, with the glow at the number.
#pragma once

#include "engine/scene/Sprite.h"

namespace GameLS {

class CSprLeagueTitle : public eng::Sprite {
public:
    enum { kTagBefore = 3000, kTagNumber = 3001, kTagAfter = 3002, kTagLight = 3003 };
    static constexpr int kDigitCells = 10;
    static constexpr float kBottom = 10, kLightLeft = 12, kLightDown = 6, kLightOneLeft = 6;

    static CSprLeagueTitle* create(int seasonNumber);
    virtual bool init(int seasonNumber);

    using eng::Sprite::init;
};

}  // namespace GameLS
