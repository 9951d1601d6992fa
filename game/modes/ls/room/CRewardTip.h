// The tip of a match reward row that holds a phone credit or a coach: what the row gives beyond its badges.
#pragma once

#include "engine/scene/Node.h"
#include "game/modes/ls/core/LSRecords.h"

namespace GameLS {

class CRewardTip : public eng::Node {
public:
    enum { kTagBack = 3000, kTagTeleFee = 3001, kTagCoach = 3002 };
    static constexpr float kWidth = 300, kOneLine = 60, kTwoLines = 96;
    static constexpr float kLeft = 30, kFirstDown = 30, kLineStep = 36;
    static constexpr int kFont = 26;

    // Null without a row.
    static CRewardTip* create(const tagREWARD_ITEM* row);
    virtual bool init(const tagREWARD_ITEM& row);

    using eng::Node::init;
};

}  // namespace GameLS
