// Strength of the computer player on mirrored deals against a baseline that plays a random valid play.
#pragma once

#include "tests/modes_offline/Baseline.h"
#include "tests/modes_offline/HandHarness.h"

namespace ddztest {

struct SideResult {
    int games = 0;
    int wins = 0;
    long long score = 0;
    double WinRate() const { return games ? static_cast<double>(wins) / games : 0.0; }
    double AverageScore() const { return games ? static_cast<double>(score) / games : 0.0; }
};

struct MirrorResult {
    SideResult aiBanker, aiFarmer, baseBanker, baseFarmer;
    int faults = 0;
};

// Each deal is played twice: the computer player as banker against two baseline farmers, then the
// baseline as banker against two computer farmers. Every seat bids with the computer player, so both
// games of a deal have the same banker. Farmer scores are per farmer seat.
inline MirrorResult EvaluateMirrored(int deals, long seed) {
    using namespace GameOffline;
    MirrorResult res;
    srand48(seed);
    for (int d = 0; d < deals; ++d) {
        int deck[54];
        for (int i = 0; i < 54; ++i) deck[i] = i;
        SvrKorTRandomSort(deck, 54);
        const long dealSeed = lrand48();
        for (int mirror = 0; mirror < 2; ++mirror) {
            const long keep = lrand48();
            srand48(dealSeed);
            CGameTable table;
            table.SetNextDeck(deck);
            tagPLAYER_INFO player = LocalPlayer();
            ThrowChooser choosers[3];
            for (int k = 0; k < 3; ++k)
                choosers[k] = [mirror](CGameTable& t, int chair, tagTHROW_CARDS& play) {
                    const bool aiSeat = (chair == t.GetBankerChair()) == (mirror == 0);
                    if (!aiSeat) return RandomThrow(t, chair, play);
                    bool thrown = false;
                    t.OnAutoThrow(thrown, &play);
                    return thrown;
                };
            const HandOutcome o = PlayHand(table, player, choosers);
            srand48(keep);
            if (!o.fault.empty() || o.banker < 0) {
                ++res.faults;
                continue;
            }
            const bool bankerWon = o.winner == o.banker;
            const int bankerScore = o.diffs[o.banker];
            const int farmerScore = o.diffs[(o.banker + 1) % 3];
            SideResult& ai = mirror == 0 ? res.aiBanker : res.aiFarmer;
            SideResult& base = mirror == 0 ? res.baseFarmer : res.baseBanker;
            const bool aiWon = mirror == 0 ? bankerWon : !bankerWon;
            ai.games += 1;
            base.games += 1;
            ai.wins += aiWon ? 1 : 0;
            base.wins += aiWon ? 0 : 1;
            ai.score += mirror == 0 ? bankerScore : farmerScore;
            base.score += mirror == 0 ? farmerScore : bankerScore;
        }
    }
    return res;
}

}  // namespace ddztest
