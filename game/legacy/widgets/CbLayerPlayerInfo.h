// The legacy table's own player bar: the table's bar with the bouts reached and the combo wins, each against
// its next award threshold.
#pragma once

#include <string>

#include "game/table/coach/CLayerPlayerInfo.h"

class CSprNumber;

class CbLayerPlayerInfo : public CLayerPlayerInfo {
public:
    enum { kTagComboWin = 3000, kTagBout = 3001 };
    static constexpr int kDigitCells = 11;
    static constexpr float kDigitScale = 0.7f;

    // The scene is not retained; the legacy table passes game type 2.
    static CbLayerPlayerInfo* create(enGAME_TYPE type, BaseScene* scene);
    CbLayerPlayerInfo(enGAME_TYPE type, BaseScene* scene);
    ~CbLayerPlayerInfo() override;

    // The stamina bar, the combo caption and both counters at "0+0".
    void CreatePlayerInfo(int stamina, int maxStamina);
    // "reached+next", or "reached" alone.
    void UpdateBout(int reached, int next);
    void UpdateBout(int reached);
    void UpdateComBowin(int combo, int next);

    // Null before CreatePlayerInfo.
    CSprNumber* GetCounter(int tag);

private:
    void AddNumber(float x, float y, int tag);
    void Show(int tag, const std::string& text);
};
