// Plays whole hands on the offline table with a computer player in every seat, checking every step.
#pragma once

#include <time.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/modes/offline/core/GameTable.h"
#include "game/rules/KorCards.h"

namespace ddztest {

// Drives one hand through the table: each round of the loop reads the phase from the status, gets
// a decision from the computer player or a chooser, submits it as a request and records it as a
// text. A failed check leaves its reason in the outcome and, up to the score check, returns at
// once. After the winning throw the cards are counted and the score changes are checked. The
// player's record is then handed back and the table prepared, so a caller can play hand after hand
// with the same table and player.
enum DecisionKind { kBid = 0, kRob = 1, kLead = 2, kFollow = 3 };

// finished only says that a throw won the hand. The card count and score checks come later, so a
// finished hand can still carry a fault, and callers have to test fault. banker and diffs keep
// their defaults when the hand stops early.
struct HandOutcome {
    bool finished = false;
    int rejected = 0;
    int steps = 0;
    int banker = -1;
    int winner = -1;
    int diffs[3] = {0, 0, 0};
    std::string fault;  // empty when every check held
    // One text per accepted request, with the kind, the chair and then its values: "bid 1 3", "rob
    // 2 0", "play 0 5 6", "pass 1". The value of a rob is GiveUp, so 1 means declined. Other tests
    // parse these texts, so a change of format has to be made there too.
    std::vector<std::string> moves;
};

// A seat's chooser: fills the play for the chair (ids and count) and answers whether it throws. The default
// asks the table's computer player.
typedef std::function<bool(GameOffline::CGameTable&, int chair, tagTHROW_CARDS&)> ThrowChooser;
// Receives the time of every decision in microseconds.
typedef std::function<void(DecisionKind, double)> DecisionTimer;

// The calling thread's processor time in microseconds: what a decision costs, without the time other
// processes of a busy machine take from it.
inline double ThreadUs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

inline GameOffline::tagPLAYER_INFO LocalPlayer() {
    GameOffline::tagPLAYER_INFO p;
    // Clearing the whole record first makes every field not set below start at 0, such as the
    // count of hands played.
    std::memset(&p, 0, sizeof(p));
    p.UserID = 1;
    std::strcpy(p.Name, "local");
    p.Hundred = 100;
    p.RankScore = 100;
    p.MaxRankScore = 100;
    p.HP = 100;
    return p;
}

// Plays one hand from the start request to the result. choosers[k] may be empty (the computer player).
inline HandOutcome PlayHand(GameOffline::CGameTable& table, GameOffline::tagPLAYER_INFO& player,
                            const ThrowChooser* choosers = nullptr,
                            const DecisionTimer& timer = DecisionTimer()) {
    using namespace GameOffline;
    HandOutcome out;
    tagCOACH_INFO coach;
    std::memset(&coach, 0, sizeof(coach));
    if (!table.OnStartGame(&player, &coach)) {
        out.fault = "start refused";
        return out;
    }
    int dealt[3][20];
    for (int k = 0; k < 3; ++k) table.GetChairCards(k, dealt[k], 20);
    std::vector<int> played;
    int plays[3] = {0, 0, 0};
    // The limit turns a hand that never ends into the fault "hand did not end" instead of a
    // hanging test.
    while (out.steps < 400) {
        ++out.steps;
        const int chair = table.GetCurrentChair();
        // Checked first because the chair indexes choosers and plays, which have three entries.
        if (chair < 0 || chair > 2) {
            out.fault = "no current chair";
            return out;
        }
        const int uid = table.GetPlayerInfo(chair).UserID;
        const unsigned long status = table.GetStatus();
        if (status & table::kStatusBidding) {
            tagC_AUCTION_BANKER req;
            std::memset(&req, 0, sizeof(req));
            req.UserID = uid;
            const double t0 = ThreadUs();
            table.OnAutoAuction(&req);
            // The time is taken before the request is submitted, so it covers the decision and not
            // the table's own checks.
            if (timer) timer(kBid, ThreadUs() - t0);
            bool finished = false;
            if (!table.OnAuctionBanker(&req, finished)) {
                ++out.rejected;
                out.fault = "bid rejected";
                return out;
            }
            out.moves.push_back("bid " + std::to_string(chair) + " " + std::to_string(req.Points));
            // OnAuctionBanker only reports through finished that the bidding is over; the caller
            // has to make the closing call. Robbing works the same way.
            if (finished) table.OnAuctionFinish();
        } else if (status & table::kStatusRobbing) {
            tagC_ROB_BANKER req;
            std::memset(&req, 0, sizeof(req));
            req.UserID = uid;
            const double t0 = ThreadUs();
            table.OnAutoRob(&req);
            if (timer) timer(kRob, ThreadUs() - t0);
            bool finished = false;
            if (!table.OnRobBanker(&req, finished)) {
                ++out.rejected;
                out.fault = "rob rejected";
                return out;
            }
            out.moves.push_back("rob " + std::to_string(chair) + " " + std::to_string(req.GiveUp));
            if (finished) table.OnRobFinish();
        } else if (status & table::kStatusPlaying) {
            const bool leading = table.GetLastThrower() < 0;
            // A copy taken before the throw, so that the later comparison uses the play the chair
            // had to beat and not its own.
            const tagUNITE_TYPE before = table.GetCurrentPlay();
            int hand[20];
            // Read before the throw is submitted, because the ownership check below needs the hand
            // as it was when the chair decided.
            const int held = table.GetChairCards(chair, hand, 20);
            tagTHROW_CARDS play;
            std::memset(&play, 0, sizeof(play));
            play.UserID = uid;
            bool thrown = false;
            const double t0 = ThreadUs();
            if (choosers && choosers[chair])
                thrown = choosers[chair](table, chair, play);
            else
                table.OnAutoThrow(thrown, &play);
            if (timer) timer(leading ? kLead : kFollow, ThreadUs() - t0);
            if (thrown) {
                const int n = play.Unite.count;
                int ids[20];
                // The ids are copied out before the table receives the request through a pointer,
                // so the checks and the move text use what the chooser picked.
                std::memcpy(ids, play.Unite.cards, sizeof(ids));
                for (int i = 0; i < n; ++i)
                    if (KorGetCardIndexIn(ids[i], hand, held) < 0) {
                        out.fault = "played a card it does not hold";
                        return out;
                    }
                if (!table.OnThrowCards(&play)) {
                    ++out.rejected;
                    out.fault = "play rejected";
                    return out;
                }
                // A second check on a play the table has already accepted. A leading play is
                // exempt because there is nothing to beat.
                if (!leading && !table.CompareCards(before, play.Unite)) {
                    out.fault = "play does not beat the play to beat";
                    return out;
                }
                ++plays[chair];
                std::string m = "play " + std::to_string(chair);
                for (int i = 0; i < n; ++i) {
                    played.push_back(ids[i]);
                    m += " " + std::to_string(ids[i]);
                }
                out.moves.push_back(m);
                // The only way out of the loop that counts as a finished hand; the chair that
                // threw is the winner.
                if (table.CalcWinOnThrow(&play)) {
                    out.finished = true;
                    out.winner = chair;
                    break;
                }
            } else {
                // Someone has to open the round, so a pass with no play on the table is a fault of
                // the decision, found before the table is asked.
                if (leading) {
                    out.fault = "passed while leading";
                    return out;
                }
                tagPASS_CARDS pass;
                std::memset(&pass, 0, sizeof(pass));
                pass.UserID = uid;
                if (!table.OnPassCards(&pass)) {
                    ++out.rejected;
                    out.fault = "pass rejected";
                    return out;
                }
                out.moves.push_back("pass " + std::to_string(chair));
                table.CalcWinOnPass(&pass);
            }
        } else {
            out.fault = "no phase";
            return out;
        }
    }
    if (!out.finished) {
        out.fault = "hand did not end";
        return out;
    }
    out.banker = table.GetBankerChair();
    // Every card is either still held or was played exactly once.
    int seen[54] = {};
    for (int id : played) ++seen[id];
    for (int k = 0; k < 3; ++k) {
        int left[20];
        const int n = table.GetChairCards(k, left, 20);
        for (int i = 0; i < n; ++i) ++seen[left[i]];
    }
    // A count of 0 means a card was lost, and 2 means it was played twice or played and still
    // held.
    for (int id = 0; id < 54; ++id)
        if (seen[id] != 1) {
            out.fault = "card " + std::to_string(id) + " counted " + std::to_string(seen[id]) + " times";
            return out;
        }
    tagGAME_WIN_RESULT result;
    if (!table.FillupGameWin(&result, sizeof(result), 0)) {
        out.fault = "no result";
        return out;
    }
    int spare[3];
    table.CalcResultDiffs(&result, 0, out.diffs, spare);
    const int sum = out.diffs[0] + out.diffs[1] + out.diffs[2];
    const int farmer = (out.banker + 1) % 3;
    // With banker 1 winning 48, the changes are -24, 48, -24. Testing one farmer is enough: if the
    // sum is 0 and the banker has minus twice that farmer's change, the other farmer's change must
    // be the same.
    if (sum != 0 || out.diffs[out.banker] != -2 * out.diffs[farmer])
        out.fault = "score changes do not balance";
    // Hands the record of chair 0 back to the caller, so the next hand starts from the updated
    // scores and count. It is read before the table is prepared for the next bout.
    player = table.GetPlayerInfo(0);
    table.SetStatusOnEnd();
    table.PrepareNextBout(&result, sizeof(result));
    return out;
}

}  // namespace ddztest
