// Drives the offline table with explicit requests written in card notation, on decks built for each case.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/modes/offline/core/GameTable.h"
#include "tests/modes_offline/Baseline.h"
#include "tests/modes_offline/HandHarness.h"
#include "tests/rules_ai/AiTestUtil.h"

namespace tabletest {

// Lets a test play the offline table by card notation instead of raw ids and request records.
// MakeDeck turns the notation into a full 54-card deck, Driver hands that deck to a real
// CGameTable, and FakeSettings supplies the configuration values a case wants to fix. A hand runs
// in order: Start, then Bid, Rob if the bidding led to robbing, then Play or Pass. Each step
// builds the request for a chair's user id, returns false as soon as the table refuses it, and
// otherwise also runs the follow-up call that ends the phase or checks for the win.
class FakeSettings : public GameOffline::IOfflineSettings {
public:
    // A key that was not put into values gives the caller's default, so a test sets just the
    // entries it depends on.
    int getIntegerForKey(const char* key, int defaultValue) override {
        auto it = values.find(key);
        return it == values.end() ? defaultValue : it->second;
    }
    std::map<std::string, int> values;
};

// Chair k's hand starts with hands[k] (notation) and is filled up to 17 cards; the bottom likewise to 3.
inline void MakeDeck(int deck[54], const std::string& h0, const std::string& h1, const std::string& h2,
                     const std::string& bottom = "") {
    bool used[54] = {};
    // All four notations are resolved against the shared used array before any filling, so a
    // filler card cannot take one that a later hand names. Each notation must fit its part: 17
    // cards for a hand, 3 for the bottom.
    std::vector<int> parts[4] = {aitest::IdsOf(h0, used), aitest::IdsOf(h1, used), aitest::IdsOf(h2, used),
                                 aitest::IdsOf(bottom, used)};
    const int sizes[4] = {17, 17, 17, 3};
    for (int k = 0; k < 4; ++k) {
        std::vector<int> more = aitest::FillIds(sizes[k] - static_cast<int>(parts[k].size()), used);
        parts[k].insert(parts[k].end(), more.begin(), more.end());
    }
    // Chair 0 gets deck places 0 to 16, chair 1 places 17 to 33, chair 2 places 34 to 50, and the
    // bottom 51 to 53.
    int at = 0;
    for (int k = 0; k < 4; ++k)
        for (int id : parts[k]) deck[at++] = id;
}

class Driver {
public:
    explicit Driver(GameOffline::IOfflineSettings* settings = nullptr) : table(settings) {}

    bool Start(const int deck[54]) {
        // The deck must be set before the start, which deals from it.
        table.SetNextDeck(deck);
        return table.OnStartGame(&player, nullptr);
    }
    int Uid(int chair) { return table.GetPlayerInfo(chair).UserID; }

    // points 0 = pass.
    bool Bid(int chair, int points, bool* finished = nullptr) {
        tagC_AUCTION_BANKER req;
        std::memset(&req, 0, sizeof(req));
        req.UserID = Uid(chair);
        req.Pass = points == 0 ? 1 : 0;
        req.Points = points;
        bool done = false;
        if (!table.OnAuctionBanker(&req, done)) return false;
        // The table just reports that bidding is over; closing the phase is the caller's job. On a
        // refused bid, finished is left as it was.
        if (done) table.OnAuctionFinish();
        if (finished) *finished = done;
        return true;
    }
    bool Rob(int chair, bool rob) {
        tagC_ROB_BANKER req;
        std::memset(&req, 0, sizeof(req));
        req.UserID = Uid(chair);
        req.GiveUp = rob ? 0 : 1;
        bool done = false;
        if (!table.OnRobBanker(&req, done)) return false;
        if (done) table.OnRobFinish();
        return true;
    }
    // Builds a play of the chair's own ids for the notation (may hold fewer cards when it lacks some).
    tagTHROW_CARDS MakePlay(int chair, const std::string& cards) {
        tagTHROW_CARDS play;
        std::memset(&play, 0, sizeof(play));
        play.UserID = Uid(chair);
        int hand[20];
        const int held = table.GetChairCards(chair, hand, 20);
        ddztest::PlaceIds(aitest::SetOf(cards), hand, held, play);
        return play;
    }
    // Plays; over is set when the hand ended with it.
    bool Play(int chair, const std::string& cards, bool* over = nullptr) {
        tagTHROW_CARDS play = MakePlay(chair, cards);
        if (!table.OnThrowCards(&play)) return false;
        last = play;
        const bool end = table.CalcWinOnThrow(&play);
        // Copied again after the win check, which gets the play by pointer, so last shows the
        // record as that call left it.
        last = play;
        if (over) *over = end;
        return true;
    }
    // Plays the chair's first card in deck order.
    bool PlayFirst(int chair, bool* over = nullptr) {
        int hand[20];
        if (table.GetChairCards(chair, hand, 20) == 0) return false;
        tagTHROW_CARDS play;
        std::memset(&play, 0, sizeof(play));
        play.UserID = Uid(chair);
        // 0 is a valid card id, so the unused places are marked with -1.
        std::fill(play.Unite.cards, play.Unite.cards + 64, -1);
        play.Unite.cards[0] = hand[0];
        play.Unite.count = 1;
        if (!table.OnThrowCards(&play)) return false;
        const bool end = table.CalcWinOnThrow(&play);
        if (over) *over = end;
        return true;
    }
    bool Pass(int chair, tagPASS_CARDS* out = nullptr) {
        tagPASS_CARDS pass;
        std::memset(&pass, 0, sizeof(pass));
        pass.UserID = Uid(chair);
        if (!table.OnPassCards(&pass)) return false;
        table.CalcWinOnPass(&pass);
        if (out) *out = pass;
        return true;
    }
    int Cards(int chair) {
        int ids[20];
        return table.GetChairCards(chair, ids, 20);
    }
    GameOffline::tagGAME_WIN_RESULT Result() {
        GameOffline::tagGAME_WIN_RESULT r;
        table.FillupGameWin(&r, sizeof(r), 0);
        return r;
    }

    GameOffline::CGameTable table;
    GameOffline::tagPLAYER_INFO player = ddztest::LocalPlayer();
    // The latest play accepted through Play; a refused play and PlayFirst leave it alone.
    tagTHROW_CARDS last = {};
};

}  // namespace tabletest
