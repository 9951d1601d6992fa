// The League's clock and the match status it gives.
#include "game/modes/ls/core/LeagueClock.h"

#include "game/platform/SharedHelpers.h"

namespace GameLS {

namespace {
constexpr float kDay = 86400.0f;
}

CLeagueClock& CLeagueClock::Shared() {
    static CLeagueClock clock;
    return clock;
}

void CLeagueClock::Reset(long long serverTime) {
    m_nServerTime = serverTime;
    // The seconds restart with the new server time, otherwise CurSec would count the time before
    // the reply twice. The frame mark stays, so a frame already counted is not added again after a
    // reset.
    m_fLastTime = 0.0f;
}

bool CLeagueClock::Advance(float dt, uint64_t frame) {
    // The flag is needed beside the number: m_nFrame starts at 0, and without the flag a first
    // call in frame 0 would look like a repeat.
    if (m_nServerTime == 0 || (m_bAdvanced && frame == m_nFrame)) return false;
    m_bAdvanced = true;
    m_nFrame = frame;
    m_fLastTime += dt;
    return true;
}

float CLeagueClock::CurSec() const {
    return I64ToSec(m_nServerTime) + m_fLastTime;
}

float GetCurSec() {
    return CLeagueClock::Shared().CurSec();
}

int GetMatchStatus(const tagMATCH_INFO* match, const CLeagueClock& clock) {
    const float now = clock.CurSec();
    if (!match || match->MatchID == 0 || now == 0.0f) return MATCH_NONE;
    const float start = I64ToSec(match->Start.Get());
    const float end = I64ToSec(match->End.Get());
    if (end >= start) {
        if (now < start) return MATCH_NOT_STARTED;
        return now < end ? MATCH_PLAYING : MATCH_OVER;
    }
    // Past midnight: the end is the next day's.
    if (now < start) return now < end ? MATCH_PLAYING : MATCH_NOT_STARTED;
    // A match from 22:00 to 02:00 has start 79200 and end 7200; a clock that ran on to 90000 is
    // below 7200 + 86400 = 93600, so it still plays.
    return now < end + kDay ? MATCH_PLAYING : MATCH_OVER;
}

int GetMatchStatus(const tagMATCH_INFO* match) {
    return GetMatchStatus(match, CLeagueClock::Shared());
}

bool SortMatchInfo(const tagMATCH_INFO& a, const tagMATCH_INFO& b) {
    return a.Start.Get() < b.Start.Get();
}

}  // namespace GameLS
