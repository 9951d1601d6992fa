// The sign-in streak's arithmetic: today's day, the day each of the five cells shows, which days are
// received, and the award of a day; no window.
#pragma once

class SigninAwardInfo;
class SigninInfo;

namespace signin {

// Cells in the row, and the streak days that have an award of their own (later days repeat the last).
constexpr int kCells = 5;
constexpr int kAwardDays = 7;

// Today's day of the streak: the streak counts today once it is signed.
int today(const SigninInfo& panel);
// The day cell (1..kCells) shows: the first five days while today is one of the first three, otherwise
// today in the middle cell.
int dayOfCell(int cell, int today);
// A day before today, or today once signed.
bool received(int day, int today, bool signedToday);
// The award of a day: entry min(day, kAwardDays) of the panel's list, counted from 1; null when the list
// does not reach it (a short reply) or it is not an award.
const SigninAwardInfo* awardOf(const SigninInfo& panel, int day);

}  // namespace signin
