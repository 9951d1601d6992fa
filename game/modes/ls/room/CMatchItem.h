// The card of one scheduled match in the room's strip: its prize, its time window and a countdown to its
// start or end, on the frame of its status.
#pragma once

#include "engine/scene/Sprite.h"
#include "game/modes/ls/core/LSRecords.h"

namespace GameLS {

// What a card reads of the League clock: the seconds of the day now, and a match's status by it (0 none,
// 1 not started, 2 playing, 3 over). The room answers it from the League clock; it outlives its cards.
class IMatchClock {
public:
    virtual ~IMatchClock() = default;
    virtual float GetCurSec() const = 0;
    virtual int GetMatchStatus(const tagMATCH_INFO& match) const = 0;
};

class CMatchItem : public eng::Sprite {
public:
    enum { kTagCountdown = 3000, kTagPrize = 3001, kTagWindow = 3002 };
    static constexpr float kPrizeY = 260, kWindowY = 166, kCountdownGap = 40;
    static constexpr int kPrizeFont = 56, kWindowFont = 30;
    static constexpr int kDaySeconds = 24 * 3600;

    // Null without a match or when init fails.
    static CMatchItem* create(const tagMATCH_INFO* match, int phoneCredit, const IMatchClock* clock);
    virtual bool init(int phoneCredit);
    // Once a second: the countdown, and on a change of status the frame and the countdown's colour.
    virtual void UpdateState();

    const tagMATCH_INFO& GetMatchInfo() const { return m_match; }
    // The status last shown (0 before the first).
    int GetShownStatus() const { return m_match.Status; }

    using eng::Sprite::init;

protected:
    CMatchItem(const tagMATCH_INFO& match, const IMatchClock* clock);

private:
    tagMATCH_INFO m_match;
    const IMatchClock* m_pClock;
};

}  // namespace GameLS
