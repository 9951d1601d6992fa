// The offline result dialog's texts and colours.
#include "game/modes/offline/core/ResultFigures.h"

namespace GameOffline {

// Turns one hand's result and the player's record into finished texts and flags for the dialog. A
// change of 0 reads "+0" yet is no win; -30 brings its own minus sign.
ResultFigures MakeResultFigures(const tagGAME_WIN_RESULT& result, const tagPLAYER_INFO& record) {
    ResultFigures f;
    const int change = result.ScoreChange;
    f.win = change > 0;
    f.roleFrame = result.LocalIsBanker ? "g_game_banker_1.png" : "g_game_farmer_1.png";
    f.handsPlayed = std::to_string(record.Played);
    f.change = (change >= 0 ? "+" : "") + std::to_string(change);
    f.rankScore = std::to_string(record.RankScore);
    f.highest = std::to_string(record.MaxRankScore);
    // The change test is needed because a hand that gained nothing can still end with both scores
    // equal.
    f.newBest = change > 0 && record.RankScore == record.MaxRankScore;
    return f;
}

}  // namespace GameOffline
