// Server bodies of the legacy core's tests, written at the offsets the server's side uses: the Versus bodies
// with what the legacy reads past them, and the table's pushes.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/modes_cb/VersusBodies.h"

namespace legacytest {

using tabletest::append;
using tabletest::appendWord;
using tabletest::Bytes;
using tabletest::Longer;
using tabletest::put;
using tabletest::putText;
using tabletest::Shorter;

constexpr int kTableNo = 7;
// A count written as the records it counts.
constexpr int kUndeclared = INT_MIN;

// The start push of a table of three (+8 of the head), table number at +4.
inline Bytes Start(int players = 3) {
    Bytes b = cbtest::StartBody();
    put(b, 4, kTableNo);
    put(b, 8, players);
    return b;
}

// The running hand of a log-in; its table number at +4 of the head after the snapshot.
inline Bytes Restore() {
    Bytes b = cbtest::Restore();
    put(b, 3364 + 4, kTableNo + 1);
    return b;
}

// The end of a hand with each chair's cards left at 740..751.
inline Bytes HandResult(int c0 = 0, int c1 = 3, int c2 = 5) {
    Bytes b = cbtest::Result();
    put(b, 740, c0);
    put(b, 744, c1);
    put(b, 748, c2);
    return b;
}

inline Bytes RankScore(int score, int len = 16) {
    Bytes b(static_cast<std::size_t>(len), 0);
    if (len >= 16) put(b, 12, score);
    return b;
}

inline Bytes Bid(int points, int next) {
    Bytes b(32, 0);
    put(b, 0, cbtest::kOwn);
    put(b, 8, points);
    put(b, 12, next);
    return b;
}

inline Bytes BidEnd(int banker) {
    Bytes b(48, 0);
    put(b, 0, banker);
    put(b, 4, 3);
    put(b, 12, banker);
    put(b, 32, 3);
    for (int i = 0; i < 3; ++i) put(b, 36 + 4 * i, 51 + i);
    return b;
}

inline Bytes Rob(int next) {
    Bytes b(32, 0);
    put(b, 8, 2);
    put(b, 12, next);
    return b;
}

inline Bytes RobEnd(int banker) {
    Bytes b(40, 0);
    put(b, 0, banker);
    put(b, 4, 2);
    put(b, 24, 3);
    for (int i = 0; i < 3; ++i) put(b, 28 + 4 * i, 51 + i);
    return b;
}

// A play of the given cards as the server pushes it: (11 + n) words, the count at +40 (declared, when given,
// in place of the cards' number).
inline Bytes Play(std::vector<int> cards, int next = 2, int declared = kUndeclared) {
    Bytes b(44, 0);
    put(b, 4, next);
    put(b, 28, 1);
    put(b, 40, declared != kUndeclared ? declared : static_cast<int>(cards.size()));
    for (int id : cards) appendWord(b, id);
    return b;
}

inline Bytes Pass(int next) {
    Bytes b(32, 0);
    put(b, 4, next);
    return b;
}

inline Bytes Offline(int chair) {
    Bytes b(16, 0);
    put(b, 12, chair);
    return b;
}

// A system note naming a chair.
inline Bytes Note(int subId, int chair) {
    Bytes b;
    for (int word : {0, subId, 4, chair}) appendWord(b, word);
    return b;
}

// One talent record: its head and n effects named "hp" (count declared, when given, in place of n).
inline Bytes TalentRecord(int talentId, int chair, int n, int declared = kUndeclared) {
    Bytes b(24, 0);
    put(b, 0, talentId);
    put(b, 4, 1);
    put(b, 8, chair);
    put(b, 16, 1);
    put(b, 20, declared != kUndeclared ? declared : n);
    for (int i = 0; i < n; ++i) {
        Bytes e(44, 0);
        putText(e, 0, "hp");
        put(e, 32, 5 + i);
        put(e, 36, 100 + i);
        append(b, e);
    }
    return b;
}

// The talent push: a 20-byte head, then the records.
inline Bytes Talents(std::initializer_list<Bytes> records) {
    Bytes b(20, 0);
    for (const Bytes& r : records) append(b, r);
    return b;
}

// The coach list as groups of {unread, capacity, most, n} and n coaches.
inline Bytes CoachGroups(std::initializer_list<int> counts) {
    Bytes b;
    int id = 20;
    for (int n : counts) {
        appendWord(b, 0);
        appendWord(b, 3 + n);
        appendWord(b, 9);
        appendWord(b, n);
        for (int i = 0; i < n; ++i) append(b, cbtest::Coach(cbtest::kOwn, id++));
    }
    return b;
}

// The reward table: a combo group of one row, a bout group of a row without experience and one with it (at
// 12 bouts), a rank group of two rows.
inline Bytes RewardGroups() {
    Bytes b;
    appendWord(b, 1);
    appendWord(b, 1);
    append(b, cbtest::RewardRow(1, 2, 3));
    appendWord(b, 8);
    appendWord(b, 2);
    append(b, tabletest::WithWord(cbtest::RewardRow(8, 2, 6), 28, 0));
    append(b, cbtest::RewardRow(8, 2, 12));
    appendWord(b, 16);
    appendWord(b, 2);
    append(b, cbtest::RewardRow(16, 2, 1));
    append(b, cbtest::RewardRow(16, 2, 10));
    return b;
}

inline Bytes Wealth(int gold) {
    Bytes b(44, 0);
    put(b, 4, 7);
    put(b, 8, gold);
    put(b, 12, 9);
    put(b, 24, 3);
    return b;
}

inline Bytes Word(int value) {
    Bytes b;
    appendWord(b, value);
    return b;
}

}  // namespace legacytest
