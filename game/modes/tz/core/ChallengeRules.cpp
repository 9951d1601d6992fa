// The Challenge's shared rules: stars, boxes, the clear reward's counters, the give-up cost, stamina and
// potions, skill cards.
#include "game/modes/tz/core/ChallengeRules.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "game/rules/KorCards.h"
#include "game/rules/IntRange.h"
#include "game/session/SessionTypes.h"

namespace GameTZ {

namespace {

// The shortest bar of the box tip, in wins: with a box every 10 wins and 20 bouts, GetBoxTipLength
// still gives 35.
constexpr int kMinBoxBar = 35;
constexpr int kBoxTipWinWidth = 20;
constexpr int kBoxTipFrame = 304;

}  // namespace

int CalcStarFlag(const tagPLAYER_INFO* player, const tagLEVEL_INFO* level, int kind) {
    if (!player || !level) return 0;
    switch (kind) {
        case kStarRankScore:
            return player->RankScore >= level->StarRankScore ? 1 : 0;
        case kStarHP:
            return player->HP >= level->StarHP ? 1 : 0;
        case kStarComboWins:
            return player->MaxComboWins >= level->StarComboWins ? 1 : 0;
        case kStarCount:
            // The count calls back for the three single kinds, each worth 0 or 1, so the recursion
            // goes one level deep.
            return CalcStarFlag(player, level, kStarRankScore) + CalcStarFlag(player, level, kStarHP) +
                   CalcStarFlag(player, level, kStarComboWins);
        default:
            return 0;
    }
}

int GetBoxIndex(int wins, int perBox) {
    if (perBox <= 0 || wins < 0) return 0;
    // Wins beyond the last step stay on it: with perBox 5, 34 wins give step 6, and both 35 and
    // 1000 give step 7.
    return std::min(wins / perBox, kBoxSteps - 1);
}

float GetBoxScale(int wins, int perBox) {
    return GetBoxIndex(wins, perBox) % 2 ? 0.6f : 0.5f;
}

std::string GetBoxSprName(int wins, int perBox, bool lit) {
    // Steps 2k and 2k + 1 share picture k, so within such a pair only GetBoxScale tells them
    // apart.
    char name[48];
    std::snprintf(name, sizeof name, "g_tz_game_comb_win_box%d%s.png", GetBoxIndex(wins, perBox) / 2,
                  lit ? "e" : "d");
    return name;
}

int GetNextBoxWins(int wins, int perBox, bool opened) {
    if (perBox <= 0) return perBox;
    // Rounding up alone would give 0 for 0 wins, so everything up to perBox takes the first box.
    // With perBox 5, 3 gives 5, 5 gives 5 and 6 gives 10; an opened box at 10 wins moves on to 15.
    // The sum is taken in long long because wins + perBox can pass the int range.
    long long next = wins <= perBox ? perBox : (static_cast<long long>(wins) + perBox - 1) / perBox * perBox;
    if (opened) next += perBox;
    return ClampToInt(next);
}

int GetBoxTipLength(int perBox, int boutCount) {
    const long long bar = std::max(boutCount, kMinBoxBar);
    return ClampToInt(std::max(2LL * perBox, bar));
}

int GetBoxTipWidth(int perBox, int boutCount) {
    // A bar of 40 wins is 20 x 40 + 304 = 1104 wide. The length may be as large as INT_MAX, so the
    // product needs long long before it is clamped.
    return ClampToInt(static_cast<long long>(kBoxTipWinWidth) * GetBoxTipLength(perBox, boutCount) +
                      kBoxTipFrame);
}

bool tagValue::Update(float dt) {
    static const unsigned char kGreen[3] = {0, 255, 0};
    const float final = static_cast<float>(Final);
    const float mark = static_cast<float>(Mark);
    // Exact comparison of floats works here because the climb ends by taking the value of final
    // itself through std::min. The call that reaches it still returns false; the next one returns
    // true.
    if (Shown == final) {
        if (Shown >= mark) std::copy(kGreen, kGreen + 3, Color);
        return true;
    }
    // From 0, a final value of 100 over a mark of 50 climbs at 100 per second and takes one
    // second. A final value of 30 under that mark climbs at 40 per second and takes 0.75 seconds.
    const float rate = Mark < Final ? final : 0.8f * mark;
    if (rate > 0.0f && Shown < final)
        Shown = std::min(final, Shown + std::max(dt, 0.0f) * rate);
    else
        Shown = final;  // nothing climbs towards a final value below the shown one: it shows at once
    if (Shown >= mark) std::copy(kGreen, kGreen + 3, Color);
    return false;
}

int GiveUpCost(int baseScore, int bid, int bombs, bool banker, int skillId) {
    if (skillId == 3) return 0;
    // The exponent comes from the server: the cost stops at the int range.
    const int doublings = std::max(0, std::min(bombs, 40)) + (banker ? 1 : 0) + (skillId == 2 ? 1 : 0);
    // Base 10, bid 3, two bombs and the banker make three doublings: 30 becomes 240. The loop
    // stops once the cost leaves the int range, and the cast to int is reached only within that
    // range, where it is defined.
    long double cost = static_cast<long double>(baseScore) * bid;
    for (int i = 0; i < doublings && cost < INT_MAX && cost > INT_MIN; ++i) cost *= 2;
    return cost >= INT_MAX ? INT_MAX : cost <= INT_MIN ? INT_MIN : static_cast<int>(cost);
}

int PointsPerMinute(int secondsPerPoint) {
    // Whole division: 25 seconds per point show as 2, and more than 60 show as 0.
    return secondsPerPoint > 0 ? 60 / secondsPerPoint : 0;
}

int ValidBuyDrug(int purchasesLeft, int stamina, int potionMark, const std::function<bool()>& baseAllows) {
    if (purchasesLeft < 1) return -1;
    if (stamina >= potionMark) return -2;
    // The shared check runs only after both refusals above have passed; an empty function counts
    // as a refusal instead of being called.
    return baseAllows && baseAllows() ? 1 : 0;
}

bool ValidateSkillCards(int skillId, const int* cards, int n) {
    if (skillId != 1 && skillId != 5) return true;
    // A null or empty selection fails before the cards are read, and the length handed on is
    // capped at kMaxHandCards.
    return cards && n > 0 && KorGetCardsCount(cards, std::min(n, kMaxHandCards)) == 1;
}

tagDRUG_INFO ToDrugInfo(const tagDRUG_INFO_TZ& offer) {
    tagDRUG_INFO info;
    info.Stamina = offer.HP;
    info.Price = offer.Price;
    return info;
}

}  // namespace GameTZ
