// The Versus table's own player bar: the shared bar with the period's hands played and the combo wins,
// each with the threshold of its next award when there is one.
#pragma once

#include <string>

#include "game/table/coach/CLayerPlayerInfo.h"

class CSKScene;
class CSprNumber;

namespace GameCB {

class CLayerPlayerInfoEx : public CLayerPlayerInfo {
public:
    enum { kTagBout = 3000, kTagWinBout = 3001 };
    // Design x of the combo caption (times the horizontal scale); the numbers' gaps from their captions'
    // places, in points.
    static constexpr float kWinBoutX = 480, kBoutGap = 90, kWinBoutGap = 60;

    // The scene is not retained.
    static CLayerPlayerInfoEx* create(enGAME_TYPE type, CSKScene* scene);
    CLayerPlayerInfoEx(enGAME_TYPE type, CSKScene* scene);
    bool init() override;

    // The value alone while no award lies ahead (next below 0), else the value and the next threshold.
    void UpdateBout(int played, int next);
    void UpdateWinBout(int combo, int next);

    // What a counter shows: "%d", or "%d+%d" with the next threshold.
    static std::string CounterText(int value, int next);
    CSprNumber* GetNumber(int tag);

    using CLayerPlayerInfo::init;
};

}  // namespace GameCB
