// The match card.
#include "game/modes/ls/room/CMatchItem.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/SharedHelpers.h"

namespace GameLS {

namespace {

const char* const kFont = "Arial";
// Only 1 and 2 have frames of their own. Every other status, 0 included, gets the "over" frame.
const char* frameOf(int status) {
    return status == 1   ? "g_ls_room_match_not_start.png"
           : status == 2 ? "g_ls_room_match_playing.png"
                         : "g_ls_room_match_over.png";
}

// Whole seconds from now to a time of day, the next day's when it has passed.
int secondsTo(long long dateTime, float now) {
    // The current time is rounded down: a start at 72000 seconds seen at 71990.5 gives 10 seconds
    // left, and zero is reached only when the second itself arrives.
    long long left = static_cast<long long>(I64ToSec(dateTime)) - static_cast<long long>(std::floor(now));
    // A target already passed is taken as tomorrow's: one second late gives -1 + 86400 = 86399.
    if (left < 0) left += CMatchItem::kDaySeconds;
    return static_cast<int>(left);
}

}  // namespace

CMatchItem::CMatchItem(const tagMATCH_INFO& match, const IMatchClock* clock)
    : m_match(match), m_pClock(clock) {
    // In the card's copy Status means the status last shown. Clearing it lets the first
    // UpdateState see 1, 2 or 3 as a change and set the frame and colour. The clock is only
    // borrowed and is not deleted here.
    m_match.Status = 0;
}

CMatchItem* CMatchItem::create(const tagMATCH_INFO* match, int phoneCredit, const IMatchClock* clock) {
    if (!match) return nullptr;
    CMatchItem* item = new CMatchItem(*match, clock);
    if (!item->init(phoneCredit)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CMatchItem::init(int phoneCredit) {
    if (!eng::Sprite::init()) return false;
    // A frame has to be set before the content size is read, because the labels are centred on
    // half its width.
    setDisplayFrameWithName(frameOf(1));
    setCascadeColorEnabled(true);
    const float x = getContentSize().width / 2;
    eng::LabelTTF* prize =
        eng::LabelTTF::create(eng::boundedFormat("赢%d话费", phoneCredit), kFont, kPrizeFont);
    const long long start = m_match.Start.Get(), end = m_match.End.Get();
    // Only the time of day is shown, with leading zeros, as in "09:05 - 21:30".
    eng::LabelTTF* window =
        eng::LabelTTF::create(eng::boundedFormat("%02d:%02d - %02d:%02d", GetHour(start), GetMinute(start),
                                                 GetHour(end), GetMinute(end)),
                              kFont, kWindowFont);
    eng::LabelTTF* countdown = eng::LabelTTF::create("", kFont, kWindowFont);
    if (!prize || !window || !countdown) return false;
    prize->setPosition(x, kPrizeY);
    addChild(prize, 1, kTagPrize);
    window->setPosition(x, kWindowY);
    addChild(window, 1, kTagWindow);
    countdown->setPosition(x, kWindowY - kCountdownGap);
    addChild(countdown, 1, kTagCountdown);
    // Comes last because UpdateState looks the countdown up by its tag and returns early if it has
    // not been added yet.
    UpdateState();
    return true;
}

// The countdown text is renewed on each call while the match is waiting or playing. The steps
// after the comparison run only when the status differs from the one last shown.
void CMatchItem::UpdateState() {
    auto* countdown = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagCountdown));
    if (!countdown) return;
    // Without a clock the status is 0, equal to the initial one, so the card keeps the "not
    // started" frame and an empty countdown.
    const int status = m_pClock ? m_pClock->GetMatchStatus(m_match) : 0;
    const float now = m_pClock ? m_pClock->GetCurSec() : 0;
    if (status == 1)
        countdown->setString(
            eng::boundedFormat("%s后开始", ConvertTime(secondsTo(m_match.Start.Get(), now))));
    else if (status == 2)
        countdown->setString(eng::boundedFormat("%s后结束", ConvertTime(secondsTo(m_match.End.Get(), now))));
    if (status == m_match.Status) return;
    m_match.Status = status;
    setDisplayFrameWithName(frameOf(status));
    if (status == 1) {
        countdown->setColor(eng::Color3B(255, 255, 255));
    } else if (status == 2) {
        countdown->setColor(eng::Color3B(0, 255, 30));
    } else {
        // This text is set once, on the change, as it does not count down. The branch also takes a
        // return to status 0.
        countdown->setString("(已结束)");
        countdown->setColor(eng::Color3B(105, 105, 105));
    }
}

}  // namespace GameLS
