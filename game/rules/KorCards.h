// Card-array helpers (count, find, join, remove, compact card ids), name shortening and random numbers.
#pragma once

#include <string>

// Card arrays are int arrays of card ids 0..53 padded with -1. None of these keeps state.

// Number of entries >= 0 among the first n.
int KorGetCardsCount(const int* cards, int n);
// Sum of the n counts (the cards left over all chairs).
int KorCardRemains(const int* counts, int n);
// Index of the first entry equal to id; -1 when id is -1 or absent.
int KorGetCardIndexIn(int id, const int* cards, int n);
int KorHaveCardID(int id, const int* cards, int n);
// 1 when every id other than -1 among the m ids is present in cards (m = 0 gives 1).
int KorHaveCardsIn(const int* cards, int n, const int* ids, int m);
// Presence both ways when na == nb; how often an id occurs is not compared.
int KorSameCards(const int* a, int na, const int* b, int nb);
void KorInitChairCards(int* cards, int n);
// Writes id into the first -1 entry; 0 when the array is full, or with unique set when id is present.
int KorJoinCardID(int* cards, int n, int id, bool unique);
// Joins each id other than -1; answers the card count afterwards.
int KorJoinCards(int* cards, int n, const int* ids, int m, bool unique);
// Moves the entries other than -1 to the front in their order; answers how many there are.
int KorSortCardIDs(int* cards, int n);
// Clears the first occurrence of each listed id, then compacts; answers how many were removed.
int KorRemoveCardIDs(int* cards, int n, const int* ids, int m);
// Shortens a GBK name for display: a name longer than len bytes becomes its first len - 2 bytes
// (one less when that would split a double-byte character) and "...". The result must fit the
// 32-byte display buffer, so len above 30 (or below 2) is refused with an empty result.
std::string KorConvertUserName(const char* name, unsigned len);

// Sorts the n values ascending in place; answers values.
int* ReversalLess(int* values, int n);
// A value in [a, b] from the process's 48-bit generator (a when a >= b). Nothing here seeds it.
int R_int(int a, int b);
// A value in [a, b] in steps of 0.01.
float R_float(float a, float b);
