// Valid League server bodies written byte by byte at the offsets the server's side uses (not through the
// game's record structs, so that a layout slip shows), and small helpers to damage them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/table/BodyKit.h"

namespace lstest {

using tabletest::append;
using tabletest::appendWord;
using tabletest::Bytes;
using tabletest::Cut;
using tabletest::Longer;
using tabletest::put;
using tabletest::put64;
using tabletest::putText;
using tabletest::Shorter;
using tabletest::WithWord;
using tabletest::WordAt;

constexpr int kOwn = 4242;
constexpr int kOwnClub = 3;

// A player (152 bytes) at a chair.
inline Bytes Player(int uid, int chair, int coachId = 0) {
    Bytes b(152, 0);
    put(b, 0, uid);
    putText(b, 4, "P" + std::to_string(chair));
    put(b, 36, 100 + chair);
    put(b, 40, kOwnClub);
    put(b, 44, 7);
    put(b, 48, chair % 2);
    put(b, 52, 4);
    put(b, 68, 1200);
    put(b, 72, 80);
    put(b, 76, 30);
    put(b, 80, 2);
    put(b, 96, 5);
    put(b, 104, 1);
    put(b, 116, coachId);
    put(b, 132, chair);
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

// One match (252 bytes).
inline Bytes Match(int id, long long start, long long end, int group = 1) {
    Bytes b(252, 0);
    put(b, 8, 10);
    put(b, 16, 100);
    put(b, 36, 3);
    put(b, 60, id);
    put(b, 64, group);
    put64(b, 212, start);
    put64(b, 220, end);
    put(b, 228, 0);
    return b;
}

inline Bytes Season(int number, long long end) {
    Bytes b(184, 0);
    put(b, 0, 1);
    put64(b, 156, end);
    put(b, 168, number);
    return b;
}

inline Bytes RewardRow(int kind, int group, int param, int subKind, int teleFee = 0) {
    Bytes b(64, 0);
    put(b, 0, kind);
    put(b, 4, group);
    put(b, 8, param);
    put(b, 12, subKind);
    put(b, 20, 500);
    put(b, 36, teleFee);
    return b;
}

inline Bytes ClubRow(int clubId, int rank, int points) {
    Bytes b(48, 0);
    put(b, 0, clubId);
    put(b, 4, rank);
    put(b, 12, points);
    putText(b, 16, "club" + std::to_string(clubId));
    return b;
}

inline Bytes UserRow(int uid, int rank) {
    Bytes b(80, 0);
    put(b, 0, uid);
    put(b, 4, 1000 - rank);
    put(b, 8, rank);
    putText(b, 12, "U" + std::to_string(uid));
    put(b, 44, kOwnClub);
    return b;
}

// The room login's tail: the player, its coach when it names one, a dropped word.
inline Bytes Login(bool withCoach) {
    Bytes b = Player(kOwn, 0, withCoach ? 9 : 0);
    if (withCoach) append(b, Coach(kOwn, 9));
    appendWord(b, 0);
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

constexpr long long kServerTime = 20261228103000LL;

inline Bytes LeagueInfo(int blocks, int matches) {
    Bytes b;
    put64(b, 0, kServerTime);
    appendWord(b, blocks);
    for (int i = 0; i < blocks; ++i) append(b, Season(10 + i, 20270101000000LL));
    if (blocks == 0) return b;
    appendWord(b, matches);
    for (int i = 0; i < matches; ++i)
        append(b, Match(i + 1, 20261228090000LL + 20000LL * i, 20261228100000LL + 20000LL * i));
    return b;
}

// Two groups: group 1 with two rank rows and a potion, group 2 with a base row.
inline Bytes RewardTable() {
    Bytes b;
    appendWord(b, 0);
    appendWord(b, 3);
    append(b, RewardRow(1, 1, 1, 0, 50));
    append(b, RewardRow(1, 1, 10, 0, 10));
    append(b, RewardRow(64, 1, 20, 30));
    appendWord(b, 0);
    appendWord(b, 1);
    append(b, RewardRow(4, 2, 5, 0));
    return b;
}

inline Bytes EnterMatch() {
    Bytes b(56, 0);
    put(b, 4, 3);
    put(b, 8, kOwnClub);
    put(b, 12, 9);
    put(b, 16, 1000);
    put(b, 20, 60);
    put(b, 24, 20);
    put(b, 28, 2);
    put(b, 40, 4);
    put(b, 44, 3);
    return b;
}

constexpr int kStartBlock = 64 + 3 * 152 + 3 * 224;  // 1192: the start record in the push

// The start push: the own player at chair 1.
inline Bytes StartBody() {
    Bytes b(64, 0);
    for (int c = 0; c < 3; ++c) append(b, Player(c == 1 ? kOwn : 9000 + c, c, 30 + c));
    for (int c = 0; c < 3; ++c) append(b, Coach(c == 1 ? kOwn : 9000 + c, 30 + c));
    Bytes s(240, 0);
    put(s, 8, 2);
    put(s, 24, 2);
    put(s, 32, 15);
    put(s, 36, 30);
    put(s, 40, 20);
    for (int i = 0; i < 20; ++i) put(s, 48 + 4 * i, i < 17 ? i : -1);
    put(s, 212, 40);
    put(s, 216, 70);
    put(s, 220, -1);
    append(b, s);
    return b;
}

constexpr int kRestorePlayers = 3364 + 60;

// The snapshot of a game in play: the own chair 1 holds 0..16, chair 0 17..33, chair 2 34..50; the bottom
// 51..53 went to chair 2, who played 34.
inline Bytes Restore() {
    Bytes t(3364, 0);
    put(t, 8, 2);
    put(t, 20, 2);
    put(t, 24, 1);
    put(t, 28, 0x101);
    put(t, 32, 15);
    put(t, 36, 30);
    put(t, 40, 20);
    for (int i = 0; i < 20; ++i) put(t, 48 + 4 * i, i < 17 ? i : -1);
    put(t, 128, 3);
    for (int i = 0; i < 3; ++i) put(t, 136 + 4 * i, 51 + i);
    put(t, 220, -1);
    put(t, 224, 12);
    put(t, 240, 2);
    put(t, 244, 1);       // a single
    put(t, 244 + 12, 1);  // of one card
    put(t, 244 + 16, 34);
    put(t, 524 + 0, 0x10);  // chair 0 on auto-play
    put(t, 524 + 4, 0x10);  // the own chair too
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
    for (int c = 0; c < 3; ++c) append(b, Player(c == 1 ? kOwn : 9000 + c, c, 30 + c));
    for (int c = 0; c < 3; ++c) append(b, Coach(c == 1 ? kOwn : 9000 + c, 30 + c));
    return b;
}

// The end of a game as words: banker chair 2; chair 1 (the own) won 12 with old values in A, B, C, F.
inline Bytes Result() {
    Bytes b(888, 0);
    put(b, 4 * 4, 2);
    for (int c = 0; c < 3; ++c) {
        put(b, 4 * (24 + c), 1000);
        put(b, 4 * (32 + c), 80);
        put(b, 4 * (40 + c), 30);
        put(b, 4 * (48 + c), c == 2 ? -24 : 12);
        put(b, 4 * (56 + c), -10);
        put(b, 4 * (64 + c), 5);
        put(b, 4 * (80 + c), 1);
        put(b, 4 * (96 + c), c == 2 ? -1 : 1);
    }
    for (int i = 0; i < 60; ++i) put(b, 4 * (125 + i), i % 20 < 3 ? 40 + i % 20 + (i / 20) * 3 : -1);
    put(b, 4 * 221, 4);
    return b;
}

inline Bytes LiveRank() {
    Bytes b(28, 0);
    put(b, 16, 2);
    put(b, 20, 3);
    put(b, 24, 150);
    append(b, ClubRow(1, 0, 900));
    append(b, ClubRow(kOwnClub, 1, 700));
    append(b, ClubRow(5, 2, 500));
    b.resize(188, 0);
    return b;
}

inline Bytes RankReward() {
    Bytes b(84, 0);
    put(b, 4, 2);
    put(b, 8, 3000);
    put(b, 56, 1300);
    put(b, 60, 9);
    put(b, 64, 6);
    return b;
}

inline Bytes UserRanks(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) append(b, UserRow(i == 1 ? kOwn : 9000 + i, i));
    return b;
}

inline Bytes ClubRanks(int n) {
    Bytes b = ClubRow(kOwnClub, 1, 700);
    appendWord(b, n);
    for (int i = 0; i < n; ++i) append(b, ClubRow(i + 1, i, 900 - i));
    return b;
}

inline Bytes Text(const std::string& name) {
    Bytes b;
    appendWord(b, static_cast<int>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

// Two reset cards, codes 1 and 2.
inline Bytes GoodsList() {
    Bytes b;
    appendWord(b, 2);
    for (int code = 1; code <= 2; ++code) {
        appendWord(b, 0);
        append(b, Text(code == 1 ? "card one" : "card two"));
        appendWord(b, 0);
        appendWord(b, code == 1 ? 1000 : 800);
        appendWord(b, code);
        appendWord(b, 0);
        appendWord(b, code == 1 ? 1500 : 1200);
    }
    return b;
}

inline Bytes UserGoods() {
    Bytes b;
    appendWord(b, 1);
    appendWord(b, 2);
    appendWord(b, 1);
    append(b, Text("card one"));
    return b;
}

inline Bytes Wealth() {
    Bytes b(44, 0);
    put(b, 4, 90);
    put(b, 8, 5000);
    return b;
}

inline Bytes PotionBought() {
    Bytes b;
    appendWord(b, 90);
    return b;
}

}  // namespace lstest
