// Card notation for the computer player's tests: "3".."9", "T", "J", "Q", "K", "A", "2", "s" small joker, "B"
// big joker.
#pragma once

#include <string>
#include <vector>

#include "game/rules/ai/CbitCard.h"

namespace aitest {

// Face bit index of a notation character; -1 for anything else (spaces are skipped by the callers).
inline int FaceOf(char c) {
    const std::string order = "3456789TJQKA2sB";
    const size_t at = order.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

inline GameOffline::CbitCard SetOf(const std::string& s) {
    GameOffline::CbitCard c;
    for (char ch : s)
        if (FaceOf(ch) >= 0) c.Add(FaceOf(ch));
    return c;
}

// Card id of a face bit index and suit.
inline int IdOf(int face, int suit) {
    if (face == GameOffline::FACE_SMALL_JOKER) return 52;
    if (face == GameOffline::FACE_BIG_JOKER) return 53;
    return suit * 13 + (face + 1) % 13;
}

// Ids for a notation string, each face's cards taken in suit order 0, 1, 2, 3; used[] marks ids taken so
// that several hands can be built from one pack.
inline std::vector<int> IdsOf(const std::string& s, bool* used = nullptr) {
    bool local[54] = {};
    bool* u = used ? used : local;
    std::vector<int> ids;
    for (char ch : s) {
        const int f = FaceOf(ch);
        if (f < 0) continue;
        for (int suit = 0; suit < 4; ++suit) {
            const int id = IdOf(f, suit);
            if (!u[id]) {
                u[id] = true;
                ids.push_back(id);
                break;
            }
        }
    }
    return ids;
}

// The notation of a set, faces ascending.
inline std::string Notation(GameOffline::CbitCard c) {
    const std::string order = "3456789TJQKA2sB";
    std::string s;
    for (int f = 0; f < GameOffline::BIT_FACES; ++f) s += std::string(c.Get(f), order[f]);
    return s;
}

// Ids of the pack not yet marked used, in id order, n of them (marked used).
inline std::vector<int> FillIds(int n, bool* used) {
    std::vector<int> ids;
    for (int id = 0; id < 54 && static_cast<int>(ids.size()) < n; ++id)
        if (!used[id]) {
            used[id] = true;
            ids.push_back(id);
        }
    return ids;
}

}  // namespace aitest
