// Valid Versus server bodies written byte by byte at the offsets the server's side uses (not through the
// game's record structs, so that a layout slip shows), and small helpers to damage them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/table/BodyKit.h"

namespace cbtest {

using tabletest::append;
using tabletest::appendWord;
using tabletest::Bytes;
using tabletest::Longer;
using tabletest::put;
using tabletest::putText;
using tabletest::Shorter;
using tabletest::WithWord;

constexpr int kOwn = 4343;
constexpr int kOwnClub = 3;

// A player (156 bytes) at a chair.
inline Bytes Player(int uid, int chair, int coachId = 0, int status = 0) {
    Bytes b(156, 0);
    put(b, 0, uid);
    putText(b, 4, "P" + std::to_string(chair));
    put(b, 36, 100 + chair);
    put(b, 40, kOwnClub);
    put(b, 44, 7);
    put(b, 48, chair % 2);
    put(b, 52, 4);
    put(b, 64, 2);
    put(b, 68, 1200);
    put(b, 72, 800);
    put(b, 76, 30);
    put(b, 80, 2);
    put(b, 92, status);
    put(b, 100, 5);
    put(b, 112, 1);
    put(b, 116, coachId);
    put(b, 132, chair);
    put(b, 140, 1);
    return b;
}

inline Bytes Coach(int uid, int coachId) {
    Bytes b(224, 0);
    put(b, 0, uid);
    put(b, 4, coachId);
    putText(b, 8, "C" + std::to_string(coachId));
    put(b, 72, 3);
    put(b, 76, 2);
    return b;
}

inline Bytes Help(int threshold = 1000, int amount = 300, int most = 3) {
    Bytes b(12, 0);
    put(b, 0, threshold);
    put(b, 4, amount);
    put(b, 8, most);
    return b;
}

// A room (108 bytes).
inline Bytes Room(int id, int level, int deposit, int flags = 1, int players = 5) {
    Bytes b(108, 0);
    put(b, 0, id);
    put(b, 4, level);
    put(b, 8, deposit);
    put(b, 12, flags);
    put(b, 16, 3600);
    put(b, 20, 1800);
    put(b, 24, 20);
    put(b, 28, players);
    put(b, 32, 50);
    put(b, 36, 100);
    put(b, 44, 10);
    put(b, 48, 30);
    put(b, 64, 2);
    put(b, 72, -1);
    put(b, 76, -1);
    put(b, 80, 3);
    return b;
}

// The room login: the rule, the player, its coach when it names one, the rest seconds when given.
inline Bytes Login(bool withCoach, int status = 0, bool withRest = false) {
    Bytes b = Help();
    append(b, Player(kOwn, 0, withCoach ? 9 : 0, status));
    if (withCoach) append(b, Coach(kOwn, 9));
    if (withRest) appendWord(b, 17);
    return b;
}

inline Bytes RoomList(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) append(b, Room(10 + i, 1 + i % 5, 1000 * (1 + i % 5)));
    return b;
}

inline Bytes CoachList(int n) {
    Bytes b;
    appendWord(b, 0);
    appendWord(b, 3);
    appendWord(b, 5);
    appendWord(b, n);
    for (int i = 0; i < n; ++i) append(b, Coach(kOwn, 20 + i));
    return b;
}

inline Bytes RewardRow(int kind, int level, int param, int subKind = 0) {
    Bytes b(52, 0);
    put(b, 0, kind);
    put(b, 4, level);
    put(b, 8, param);
    put(b, 12, subKind);
    put(b, 20, 500);
    put(b, 28, 40);
    return b;
}

// Two groups of level 2: two rank rows and a potion, then a bout row.
inline Bytes RewardTable(int level = 2) {
    Bytes b;
    appendWord(b, 0);
    appendWord(b, 3);
    append(b, RewardRow(16, level, 1));
    append(b, RewardRow(16, level, 10));
    append(b, RewardRow(64, level, 20, 30));
    appendWord(b, 0);
    appendWord(b, 1);
    append(b, RewardRow(8, level, 5));
    return b;
}

inline Bytes EnterRoom() {
    Bytes b(20, 0);
    put(b, 4, 12);
    put(b, 8, 9);
    put(b, 12, 1000);
    put(b, 16, 30);
    return b;
}

inline Bytes RankRow(int uid, int rank) {
    Bytes b(64, 0);
    put(b, 0, uid);
    put(b, 4, rank);
    put(b, 8, 1000 - rank);
    put(b, 12, kOwnClub);
    putText(b, 16, "U" + std::to_string(uid));
    return b;
}

inline Bytes Ranking(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) append(b, RankRow(i == 0 ? kOwn : 9000 + i, i == 0 ? -1 : i - 1));
    return b;
}

constexpr int kStartPlayers = 64;
constexpr int kStartBlock = 64 + 3 * 156 + 3 * 224;  // 1204: the start record in the push

// The start push: the own player at chair 1, waiting for the hand.
inline Bytes StartBody(int ownStatus = 0x8000) {
    Bytes b(64, 0);
    for (int c = 0; c < 3; ++c)
        append(b, Player(c == 1 ? kOwn : 9000 + c, c, 30 + c, c == 1 ? ownStatus : 0));
    for (int c = 0; c < 3; ++c) append(b, Coach(c == 1 ? kOwn : 9000 + c, 30 + c));
    Bytes s(240, 0);
    put(s, 8, 2);
    put(s, 24, 2);
    put(s, 32, 15);
    put(s, 36, 20);
    put(s, 40, 15);
    for (int i = 0; i < 20; ++i) put(s, 48 + 4 * i, i < 17 ? i : -1);
    put(s, 132, 1);
    put(s, 212, 40);
    put(s, 216, 700);
    put(s, 220, -1);
    append(b, s);
    return b;
}

constexpr int kRestorePlayers = 3364 + 60;
constexpr int kTableDeck = 556;

// The snapshot of a hand in play: the own chair 1 holds 0..16, chair 0 17..33, chair 2 34..50 and the
// bottom 51..53; chair 2 played 34.
inline Bytes Restore(int phase = 0x101) {
    Bytes t(3364, 0);
    put(t, 8, 2);
    put(t, 20, 2);
    put(t, 24, 1);
    put(t, 28, phase);
    put(t, 32, 15);
    put(t, 36, 20);
    put(t, 40, 15);
    for (int i = 0; i < 20; ++i) put(t, 48 + 4 * i, i < 17 ? i : -1);
    put(t, 128, 3);
    put(t, 132, 2);
    for (int i = 0; i < 3; ++i) put(t, 136 + 4 * i, 51 + i);
    put(t, 220, -1);
    put(t, 224, 12);
    put(t, 240, 2);
    put(t, 244, 1);       // a single
    put(t, 244 + 12, 1);  // of one card
    put(t, 244 + 16, 34);
    put(t, 524 + 0, 0x10);  // chair 0 on auto-play
    put(t, 524 + 8, 0x08);  // chair 2 off line
    for (int i = 0; i < 54; ++i) {
        const int owner = i < 17 ? 1 : i < 34 ? 0 : 2;
        put(t, 556 + 28 * i, i);
        put(t, 572 + 28 * i, i == 34 ? 3 : 2);
        put(t, 576 + 28 * i, owner);
    }
    put(t, 2072, 1);
    put(t, 3100 + 88 * 1, 1);  // the own chair's first talent flashes
    Bytes b = t;
    append(b, Bytes(60, 0));
    for (int c = 0; c < 3; ++c)
        append(b, Player(c == 1 ? kOwn : 9000 + c, c, 30 + c, c == 1 ? 0x2000 | 0x4000 : 0));
    for (int c = 0; c < 3; ++c) append(b, Coach(c == 1 ? kOwn : 9000 + c, 30 + c));
    return b;
}

// The end of a hand: banker chair 2; the old values in A, B, C and F, the changes in score, stamina
// change, E and G; chair 1 (the own) won 12.
inline Bytes Result() {
    Bytes b(740, 0);
    put(b, 16, 2);
    for (int c = 0; c < 3; ++c) {
        put(b, 96 + 4 * c, 1000);
        put(b, 128 + 4 * c, 800);
        put(b, 160 + 4 * c, 30);
        put(b, 192 + 4 * c, c == 2 ? -24 : 12);
        put(b, 224 + 4 * c, c == 2 ? -24 : 12);
        put(b, 256 + 4 * c, 5);
        put(b, 320 + 4 * c, 1);
        put(b, 384 + 4 * c, c == 2 ? -1 : 1);
        put(b, 448 + 4 * c, 0);
    }
    for (int i = 0; i < 60; ++i) put(b, 500 + 4 * i, i % 20 < 3 ? 40 + i % 20 + (i / 20) * 3 : -1);
    return b;
}

// An award: a rank position 2 with gold and experience.
inline Bytes Award(int flags = 16, int param = 2) {
    Bytes b(40, 0);
    put(b, 8, flags);
    put(b, 16, param);
    put(b, 20, 1300);
    put(b, 28, 3000);
    put(b, 36, 25);
    return b;
}

inline Bytes RoomClose(int reason = 500540) {
    Bytes b;
    appendWord(b, reason);
    return b;
}

inline Bytes Relief(int times = 2, int gold = 300) {
    Bytes b(12, 0);
    put(b, 4, times);
    put(b, 8, gold);
    return b;
}

inline Bytes PotionBought() {
    Bytes b;
    appendWord(b, 900);
    return b;
}

}  // namespace cbtest
