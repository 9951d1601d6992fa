// The legacy session record: the current room's figures, its window on the local clock, the reward groups
// and the coaches.
#include "game/legacy/core/CbGameManage.h"

#include <climits>
#include <cstdio>

#include "engine/base/Clock.h"
#include "game/rules/IntRange.h"
#include "game/session/CCoachInfo.h"

namespace {

// HHMM of the local time of day.
int localHHMM() {
    const eng::LocalTime now = eng::WallClock::local();
    // 21:05 gives 2105, the form the room windows use. Such figures can be compared but not
    // subtracted, as 2100 follows 2059.
    return now.hour * 100 + now.minute;
}

}  // namespace

CbGameManage::CbGameManage() = default;
CbGameManage::~CbGameManage() = default;

void CbGameManage::InitSceneStatus() {
    m_nSceneStatus = kSceneNone;
    // The pointer may lead to m_CurCoach, which is zeroed next, or into m_CoachList, so it is
    // dropped with them.
    m_pCurCoach = nullptr;
    m_CurCoach = tagCOACH_INFO{};
}

void CbGameManage::Reset() {
    m_ServerIP.clear();
    m_ServerPort.clear();
    // This runs before the coach list is cleared below, so m_pCurCoach is null by the time the
    // records it may point at are gone.
    InitSceneStatus();
    m_nTableNO = 0;
    m_MyPlayer = ZP_SOLOPLAYER{};
    m_nUserComboWin = 0;
    m_nUserReachBout = 0;
    m_nRoomID = 0;
    m_CoachList.clear();
    m_bCoachListLoaded = false;
    m_nCapacity = 0;
    m_nMaxCapacity = 0;
    m_nCurCoachID = 0;
    m_Wealth = tagWEALTH{};
    m_HelpInfo = ZP_HELP_INFO{};
    m_RoomList.clear();
    m_RequestQueue.clear();
    m_RewardTables.clear();
    m_PlayTrace.clear();
}

ZP_ROOM_INFO CbGameManage::getRoomInfo() const {
    for (const ZP_ROOM_INFO& room : m_RoomList)
        if (room.RoomID == m_nRoomID) return room;
    // An id that matches no stored room, such as 0 after a reset, gets the first room, and the
    // caller cannot tell this from a match.
    if (!m_RoomList.empty()) return m_RoomList.front();
    return ZP_ROOM_INFO{};
}

int CbGameManage::getInitHp() const {
    const ZP_ROOM_INFO room = getRoomInfo();
    // Both figures come from the room record, so a sum too large for an int is held at the limit
    // instead of wrapping.
    return SaturatedAdd(room.Deposit, room.HPBonus);
}

int CbGameManage::getInitRp() const {
    return getRoomInfo().InitRP;
}

std::string CbGameManage::getRoomName() const {
    // The level names are the Versus rooms', already in the display's encoding.
    return getRoomInfo().GetRoomName();
}

std::string CbGameManage::getRoomTime() const {
    const ZP_ROOM_INFO room = getRoomInfo();
    if (room.WindowStart == -1) return std::string();
    return getRoomTime2(room);
}

std::string CbGameManage::getRoomTime2(const ZP_ROOM_INFO& room) {
    char text[64];
    // A window of 2000 to 2630 prints as "20:00--02:30": the end's 26 hours become 2.
    std::snprintf(text, sizeof text, "%02d:%02d--%02d:%02d", room.WindowStart / 100, room.WindowStart % 100,
                  room.WindowEnd / 100 % 24, room.WindowEnd % 100);
    return text;
}

bool CbGameManage::isActive(int start, int end) {
    if (start == -1 && end == -1) return true;
    const int now = localHHMM();
    // Both ends count as open. For 2000 to 2630, 23:15 passes here as 2315, while 01:30 fails here
    // and passes below, since 130 is within 2630 % 2400 = 230.
    if (start <= now && now <= end) return true;
    // A window past midnight is open again after it, up to the end's time of the next day.
    return end > 2400 && now >= 0 && now <= end % 2400;
}

int CbGameManage::getDiffEndTime(int start, int end) {
    if (start == -1 && end == -1) return -1;
    const eng::LocalTime now = eng::WallClock::local();
    // Hours and minutes are split before subtracting. An end of 2630 at 23:15:20 gives 95400 -
    // 83700 - 20 = 11680 seconds. The sum is a long long because a huge end would overflow an int
    // before the limits below apply.
    const long long seconds = static_cast<long long>(end / 100) * 3600 +
                              static_cast<long long>(end % 100) * 60 - (now.hour * 3600 + now.minute * 60) -
                              now.second;
    // A window's end is a server's figure: the difference is kept within an int.
    if (seconds > INT_MAX) return INT_MAX;
    if (seconds < INT_MIN) return INT_MIN;
    return static_cast<int>(seconds);
}

std::string CbGameManage::getFormatSeconds(int seconds) {
    char text[32];
    // Minutes are not carried into hours: 3725 seconds give "62:05".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

legacy::MY_ReWardTable CbGameManage::getAwardByFlag(int flag) const {
    for (const legacy::MY_ReWardTable& group : m_RewardTables)
        if (group.kind == flag) return group;
    return legacy::MY_ReWardTable{};
}

int CbGameManage::getMinBoutAward() const {
    // The loop binds to a member of the returned copy, which keeps that whole copy alive until the
    // loop ends.
    for (const ZP_REWARD_ITEM& row : getReachBout().rows)
        if (row.Exp > 0) return row.Param;
    return kDefaultMinBout;
}

tagCOACH_INFO* CbGameManage::getCoachInfoByCoachID(int id) {
    // The answer points into m_CoachList itself, so it must not be kept across a change to that
    // list.
    for (tagCOACH_INFO& coach : m_CoachList)
        if (coach.CoachID == id) return &coach;
    return nullptr;
}

int CbGameManage::GetAllCoachInfos(tagCOACH_INFO* out, int max) const {
    if (!out || max <= 0) return 0;
    for (int i = 0; i < max; ++i) out[i] = tagCOACH_INFO{};
    int n = 0;
    for (const tagCOACH_INFO& coach : m_CoachList) {
        if (n >= max) break;
        out[n++] = coach;
    }
    return n;
}

CCoachInfo* CbGameManage::ConvertCoachInfo(tagCOACH_INFO* coach) {
    // The leading :: picks the free function; without it the name would find this member and call
    // itself without end.
    return ::ConvertCoachInfo(coach);
}
