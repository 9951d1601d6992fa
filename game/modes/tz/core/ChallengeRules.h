// The Challenge's rules that the table, the dialogs and the widgets share: stars, treasure boxes, the
// counters of the clear reward, the give-up cost, stamina recovery, potion purchases and skill cards.
#pragma once

#include <functional>
#include <string>

#include "game/modes/tz/core/TZRecords.h"

struct tagDRUG_INFO;  // game/session/SessionTypes.h

namespace GameTZ {

// Star kinds: 0 the rank score, 1 the stamina, 2 the best win streak at clearing, each not below the
// level's mark; -1 counts the kinds met (0..3). Any other kind, or a null record, gives 0.
enum { kStarRankScore = 0, kStarHP = 1, kStarComboWins = 2, kStarCount = -1 };
int CalcStarFlag(const tagPLAYER_INFO* player, const tagLEVEL_INFO* level, int kind);

// Treasure boxes every perBox accumulated wins, drawn in eight steps with four pictures.
constexpr int kBoxSteps = 8;
// The step of wins: 0 without boxes (perBox 0 or less), else wins / perBox within 0..7.
int GetBoxIndex(int wins, int perBox);
// 0.6 for an odd step, 0.5 for an even one.
float GetBoxScale(int wins, int perBox);
// "g_tz_game_comb_win_box%d%s.png": the step's picture (step / 2), "e" lit, "d" not.
std::string GetBoxSprName(int wins, int perBox, bool lit);
// The wins at which the next box opens, as the result dialog shows it beside the wins: perBox itself
// without boxes, else the first multiple of perBox not below wins (at least perBox), one box further on
// once the box of these wins has been opened.
int GetNextBoxWins(int wins, int perBox, bool opened);
// The box tip's bar: its length in wins, max(2 perBox, max(bout count, 35)), and its width 20 per win
// plus 304.
int GetBoxTipLength(int perBox, int boutCount);
int GetBoxTipWidth(int perBox, int boutCount);

// One counter of the clear-reward dialog: the shown value climbs to the final one, turning green once it
// reaches the mark.
struct tagValue {
    int Final = 0;
    int Mark = 0;
    float Shown = 0.0f;
    unsigned char Color[3] = {255, 255, 255};

    // Advances by dt seconds: at the final value per second when the mark is below it, else at 0.8 marks
    // per second, never past the final value. True once the final value was shown on an earlier call.
    bool Update(float dt);
    bool IsGreen() const { return Color[0] == 0 && Color[1] == 255 && Color[2] == 0; }
};

// Stamina a give-up costs: base score x bid x 2^bombs, doubled for the banker; skill 2 doubles it again,
// skill 3 makes it nothing. Never beyond the int range.
int GiveUpCost(int baseScore, int bid, int bombs, bool banker, int skillId);

// Stamina points recovered per minute, as the heal dialog shows them: 60 / seconds per point, 0 when the
// seconds are 0 or less.
int PointsPerMinute(int secondsPerPoint);

// The Challenge's purchase check of the potion dialog: -1 no purchases left (before any price check), -2
// the stamina is not below the level's potion mark, else 1 when baseAllows() (the shared dialog's price
// check) holds and 0 when it does not.
int ValidBuyDrug(int purchasesLeft, int stamina, int potionMark, const std::function<bool()>& baseAllows);

// A skill may be used with the cards selected: skills 1 and 5 need exactly one card, the others none.
bool ValidateSkillCards(int skillId, const int* cards, int n);

// A Challenge offer as the shared potion dialog shows it (its stamina and price).
tagDRUG_INFO ToDrugInfo(const tagDRUG_INFO_TZ& offer);

}  // namespace GameTZ
