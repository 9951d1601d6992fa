// The sign-in streak's arithmetic.
#include "game/lobby/signin/SigninDays.h"

#include <algorithm>

#include "game/session/Signin.h"

namespace signin {

namespace {
// A streak the service could not mean (negative, or past any calendar) is held within these bounds, so
// that no sum below runs over; every day a real streak reaches is inside them.
constexpr long long kLongestStreak = 1000000;
}  // namespace

int today(const SigninInfo& panel) {
    const long long day = static_cast<long long>(panel.ContinueDay) - (panel.IfSignToday == 1 ? 1 : 0) + 1;
    return static_cast<int>(std::clamp(day, 0LL, kLongestStreak));
}

int dayOfCell(int cell, int today) {
    return today <= 3 ? cell : today - 3 + cell;
}

bool received(int day, int today, bool signedToday) {
    return day < today || (day == today && signedToday);
}

const SigninAwardInfo* awardOf(const SigninInfo& panel, int day) {
    if (day < 1 || !panel.ContinueAwardList) return nullptr;
    const std::size_t entry = static_cast<std::size_t>(std::min(day, kAwardDays));
    if (entry > panel.ContinueAwardList->count()) return nullptr;
    return panel.ContinueAwardList->at<SigninAwardInfo>(entry - 1);
}

}  // namespace signin
