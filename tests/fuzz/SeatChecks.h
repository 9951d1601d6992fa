// What the mode targets require of whatever a table's reader accepted: chairs 0..2, card ids 0..53 (-1 where
// a place may be empty), names that end within their field and seats with both.
#pragma once

#include <cstddef>
#include <cstring>

#include "tests/fuzz/FuzzSupport.h"

namespace fuzz::seats {

inline void require(bool ok) {
    check(ok, "a chair, card id or count out of range was read or reached a scene");
}

inline bool chair(int c) {
    return c >= 0 && c <= 2;
}
inline bool chairOrNone(int c) {
    return c == -1 || chair(c);
}
inline bool card(int id) {
    return id >= 0 && id <= 53;
}
inline void cardsOrNone(const int* ids, int n) {
    for (int i = 0; i < n; ++i) require(ids[i] == -1 || card(ids[i]));
}
inline void cards(const int* ids, int n) {
    for (int i = 0; i < n; ++i) require(card(ids[i]));
}
template <std::size_t N>
void terminated(const char (&text)[N]) {
    require(std::memchr(text, 0, N) != nullptr);
}
// The first n seats of a reader's array: each on a chair, with a name that ends within its field.
template <typename Seat>
void checkPlayers(const Seat* players, int n) {
    for (int i = 0; i < n; ++i) {
        require(chair(players[i].Chair));
        terminated(players[i].NickName);
    }
}

}  // namespace fuzz::seats
