// The League room's window-free decisions.
#include "game/modes/ls/core/RoomRules.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "game/platform/SharedHelpers.h"

namespace GameLS {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}

int CalcDefaultMatchID(const std::vector<tagMATCH_INFO>& matches, const CLeagueClock& clock) {
    const tagMATCH_INFO* upcoming = nullptr;
    const tagMATCH_INFO* ended = nullptr;
    for (const tagMATCH_INFO& m : matches) {
        switch (GetMatchStatus(&m, clock)) {
            case MATCH_PLAYING:
                // A playing match ends the search at once, so upcoming and ended matter only when
                // the whole list holds none.
                return m.MatchID;
            case MATCH_NOT_STARTED:
                // The strict comparison keeps the earlier entry on equal starts. The pointer
                // refers into matches, which does not change during the search.
                if (!upcoming || m.Start.Get() < upcoming->Start.Get()) upcoming = &m;
                break;
            case MATCH_OVER:
                if (!ended || m.End.Get() > ended->End.Get()) ended = &m;
                break;
            // Matches without a status are passed over; while the clock reads 0 that is each of
            // them, and the result is 0.
            default:
                break;
        }
    }
    if (upcoming) return upcoming->MatchID;
    return ended ? ended->MatchID : 0;
}

int FirstVisibleMatchCell(int index, int count) {
    if (index < 0 || index >= count) return -1;
    if (index < 2) return 0;
    // With 5 cards, index 2 gives 1 and index 3 gives 2, which puts the match in the middle; index
    // 4 falls through to 2, so the strip ends on the last card.
    if (index < count - 1) return index - 1;
    return index - 2;
}

StartButton StartButtonFor(int defaultStatus, bool inThisMatch) {
    switch (defaultStatus) {
        case MATCH_PLAYING:
            return inThisMatch ? StartButton::kContinue : StartButton::kStart;
        case MATCH_OVER:
            return StartButton::kOver;
        case MATCH_NOT_STARTED:
            return StartButton::kNotStarted;
        default:
            return StartButton::kNone;
    }
}

std::string DaysLeftText(double secondsToEnd, float lastTime) {
    const double left = secondsToEnd - lastTime;
    // Whole days, held within int however far the season's end lies.
    const double days = std::floor(left / kSecondsPerDay);
    // 200000 seconds left are 2.31 days and show 2; 86399 seconds floor to 0 and take the text for
    // less than a day, as does exactly 0.
    if (days >= 1) {
        char text[64];
        // The limit is tested before the cast, because converting a double outside int's range is
        // undefined.
        std::snprintf(text, sizeof text, "剩余%d天", days >= INT_MAX ? INT_MAX : static_cast<int>(days));
        return text;
    }
    return left >= 0 ? "剩余小于1天" : "赛季结束";
}

std::string DaysLeftText(const tagLEAGUE_INFO& league, const CLeagueClock& clock) {
    return DaysLeftText(GetSecondDiff(clock.ServerTime(), league.SeasonEnd.Get()), clock.LastTime());
}

bool CSecondGate::Pass(float curSec) {
    const long long second = static_cast<long long>(std::floor(curSec));
    // Readings of 12.0, 12.4 and 12.9 pass once. The test is for a different second, not a later
    // one, so a clock set back by a reset passes too. The flag lets second 0 pass on a new gate.
    if (m_bPassed && second == m_nSecond) return false;
    m_bPassed = true;
    m_nSecond = second;
    return true;
}

}  // namespace GameLS
