// One golden decision of the computer player: what a seat knows at a moment of a hand, and what it decides.
// Line format (one position per line, '#' starts a comment):
//   <bid|rob|throw> me=<chair> banker=<chair|-1> bid=<n> lead=<0|1> seed=<n> dealt=<ids> bottom=<ids>
//   throws=<chair>:<ids>/<chair>:<ids>... -> <answer>
// ids are comma-separated; the answer is the bid points, 1/0 for a rob, or the thrown ids ascending ("pass").
#pragma once

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/ai/LandlordsAI.h"

namespace golden {

struct Position {
    std::string kind;
    int me = 0;
    int banker = -1;
    int bid = 0;
    int lead = 0;
    long seed = 0;
    std::vector<int> dealt;
    std::vector<int> bottom;
    std::vector<std::pair<int, std::vector<int>>> throws;
    std::string answer;
};

inline std::string JoinIds(std::vector<int> ids, bool sorted = false) {
    if (sorted) std::sort(ids.begin(), ids.end());
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
    return s;
}

inline std::vector<int> SplitIds(const std::string& s) {
    std::vector<int> ids;
    std::istringstream in(s);
    std::string part;
    while (std::getline(in, part, ','))
        if (!part.empty()) ids.push_back(std::atoi(part.c_str()));
    return ids;
}

inline std::string Format(const Position& p) {
    std::string t;
    for (size_t i = 0; i < p.throws.size(); ++i)
        t += (i ? "/" : "") + std::to_string(p.throws[i].first) + ":" + JoinIds(p.throws[i].second);
    return p.kind + " me=" + std::to_string(p.me) + " banker=" + std::to_string(p.banker) +
           " bid=" + std::to_string(p.bid) + " lead=" + std::to_string(p.lead) +
           " seed=" + std::to_string(p.seed) + " dealt=" + JoinIds(p.dealt) + " bottom=" + JoinIds(p.bottom) +
           " throws=" + t + " -> " + p.answer;
}

// False for a line that is no position (blank, comment or malformed).
inline bool Parse(const std::string& line, Position& p) {
    if (line.empty() || line[0] == '#') return false;
    const size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) return false;
    p = Position();
    p.answer = line.substr(arrow + 4);
    std::istringstream in(line.substr(0, arrow));
    in >> p.kind;
    std::string tok;
    while (in >> tok) {
        const size_t eq = tok.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = tok.substr(0, eq), value = tok.substr(eq + 1);
        if (key == "me") p.me = std::atoi(value.c_str());
        if (key == "banker") p.banker = std::atoi(value.c_str());
        if (key == "bid") p.bid = std::atoi(value.c_str());
        if (key == "lead") p.lead = std::atoi(value.c_str());
        if (key == "seed") p.seed = std::atol(value.c_str());
        if (key == "dealt") p.dealt = SplitIds(value);
        if (key == "bottom") p.bottom = SplitIds(value);
        if (key == "throws") {
            std::istringstream ts(value);
            std::string one;
            while (std::getline(ts, one, '/')) {
                const size_t colon = one.find(':');
                if (colon == std::string::npos) return false;
                p.throws.push_back(
                    {std::atoi(one.substr(0, colon).c_str()), SplitIds(one.substr(colon + 1))});
            }
        }
    }
    return p.kind == "bid" || p.kind == "rob" || p.kind == "throw";
}

// Gives the seat the events of the position: its deal, the bids, the banker and bottom, the throws.
inline void Seat(const Position& p, GameOffline::CLandlordsAI& ai) {
    ai.ResetMember();
    std::vector<int> dealt = p.dealt;
    ai.InitMyCards(p.me, dealt.data(), static_cast<int>(dealt.size()));
    if (p.bid > 0) ai.OnAuction(p.me, p.bid);
    if (p.banker >= 0) {
        ai.InitBankerChair(p.banker, p.bid);
        std::vector<int> bottom = p.bottom;
        ai.InitBottomCards(bottom.data(), static_cast<int>(bottom.size()));
    }
    for (const auto& t : p.throws) {
        std::vector<int> ids = t.second;
        ai.OnThrowCards(t.first, ids.data(), static_cast<int>(ids.size()));
    }
}

// The decision of a seat given the position's events, in the answer's notation.
inline std::string Answer(const Position& p, GameOffline::CLandlordsAI& ai) {
    srand48(p.seed);
    if (p.kind == "bid") return std::to_string(ai.AutoAuction());
    if (p.kind == "rob") return std::to_string(ai.AutoRob());
    int out[20];
    const int n = ai.AutoThrow(p.lead, out, 20);
    if (n == 0) return "pass";
    return JoinIds(std::vector<int>(out, out + n), true);
}

// Rebuilds the seat's knowledge from the events of the position and answers its decision.
inline std::string Decide(const Position& p) {
    GameOffline::CLandlordsAI ai;
    Seat(p, ai);
    return Answer(p, ai);
}

}  // namespace golden
