// What the offline result dialog shows for one hand, worked out apart from the dialog's widgets.
#pragma once

#include <string>

#include "game/modes/offline/core/OfflineRecords.h"

namespace GameOffline {

struct ResultFigures {
    bool win;                 // the banner: a change of 0 counts as a loss
    const char* roleFrame;    // "g_game_banker_1.png" or "g_game_farmer_1.png"
    std::string handsPlayed;  // label 3001
    std::string change;       // label 3003: "+" for 0 and above
    std::string rankScore;    // label 3004
    std::string highest;      // label 3005
    bool newBest;             // 3004 and 3005 green (0, 255, 0) instead of white
};

ResultFigures MakeResultFigures(const tagGAME_WIN_RESULT& result, const tagPLAYER_INFO& record);

}  // namespace GameOffline
