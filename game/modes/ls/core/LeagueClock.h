// The League's clock: the server's date-time of the last league info and the seconds since, with the match
// status it gives.
#pragma once

#include <cstdint>

#include "game/modes/ls/core/LSRecords.h"

namespace GameLS {

// The one owner of the League's clock. The league info reply resets it; the per-frame update of whichever
// League scene runs advances it, once a frame whatever the number of scenes stepped in it (the frame's
// number comes from the caller, the engine's frame count). It does not run before the first reply.
class CLeagueClock {
public:
    // The clock the League's scenes share.
    static CLeagueClock& Shared();

    // The server's date-time (yyyyMMddHHmmss digits); the seconds since start again from 0.
    void Reset(long long serverTime);
    // dt seconds more, unless the server time is 0 or this frame has advanced the clock already; true when
    // it moved.
    bool Advance(float dt, uint64_t frame);

    long long ServerTime() const { return m_nServerTime; }
    float LastTime() const { return m_fLastTime; }
    // The server's time of day in seconds (its date does not count) plus the seconds since the reply; past
    // midnight it reads on beyond a day.
    float CurSec() const;

private:
    long long m_nServerTime = 0;
    float m_fLastTime = 0.0f;
    bool m_bAdvanced = false;  // a frame has advanced the clock, the one of m_nFrame
    uint64_t m_nFrame = 0;
};

// The shared clock's CurSec.
float GetCurSec();

enum enMATCH_STATUS { MATCH_NONE = 0, MATCH_NOT_STARTED = 1, MATCH_PLAYING = 2, MATCH_OVER = 3 };

// 0 for no match or while the clock reads 0; else by the times of day of its start and end: not started
// before the start, playing before the end, else over. A window whose end's time of day is before its
// start's passes midnight: it plays from its start until its end on the next day, and also while the clock
// reads after midnight and before the end.
int GetMatchStatus(const tagMATCH_INFO* match, const CLeagueClock& clock);
int GetMatchStatus(const tagMATCH_INFO* match);

// a starts before b (the date-times compared as numbers).
bool SortMatchInfo(const tagMATCH_INFO& a, const tagMATCH_INFO& b);

}  // namespace GameLS
