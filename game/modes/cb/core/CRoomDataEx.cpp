// The Versus room's data: the kept rooms, coaches and reward tables, and what each reply changes in them.
#include "game/modes/cb/core/CRoomDataEx.h"

#include <algorithm>
#include <cstring>

namespace GameCB {

// Orders by level, then by room id: level 1 room 9 comes before level 2 room 3, which comes before
// level 2 room 5. Equal pairs give false both ways, as the sort requires.
bool SortRoomInfo(const tagROOM_INFO& a, const tagROOM_INFO& b) {
    if (a.Level != b.Level) return a.Level < b.Level;
    return a.RoomID < b.RoomID;
}

// A full list drops the room without notice, so the order of insertion decides which rooms are
// kept. Duplicate ids are not checked.
void CRoomDataEx::InsertRoomInfo(const tagROOM_INFO& room) {
    if (static_cast<int>(m_Rooms.size()) < kMaxRooms) m_Rooms.push_back(room);
}

int CRoomDataEx::GetAllRoomInfos(tagROOM_INFO* out, int max) const {
    // A null buffer asks for the full count, whatever max is.
    if (!out) return static_cast<int>(m_Rooms.size());
    // Must come before the memset: a negative max cast to size_t would become a huge length.
    if (max <= 0) return 0;
    // Clears the unused tail too: with 3 rooms and max 5, the last two places are zero records.
    std::memset(out, 0, sizeof(tagROOM_INFO) * static_cast<std::size_t>(max));
    int n = 0;
    for (const tagROOM_INFO& room : m_Rooms) {
        if (n >= max) break;
        out[n++] = room;
    }
    return n;
}

tagROOM_INFO CRoomDataEx::GetRoomInfoByID(int roomId) const {
    for (const tagROOM_INFO& room : m_Rooms)
        if (room.RoomID == roomId) return room;
    return tagROOM_INFO{};
}

tagROOM_INFO CRoomDataEx::GetRoomInfoByIndex(int index) const {
    if (index < 0 || index >= kMaxRoomLookups || index >= static_cast<int>(m_Rooms.size()))
        return tagROOM_INFO{};
    return m_Rooms[static_cast<std::size_t>(index)];
}

// An id of zero or less gives index 0 without a search, even when the list is empty; a positive id
// that is not kept gives -1.
int CRoomDataEx::GetIndexByRoomID(int roomId) const {
    if (roomId <= 0) return 0;
    for (std::size_t i = 0; i < m_Rooms.size(); ++i)
        if (m_Rooms[i].RoomID == roomId) return static_cast<int>(i);
    return -1;
}

void CRoomDataEx::InsertCoachInfo(const tagCOACH_INFO& coach) {
    // A second login names the same coach again: one record per id.
    m_Coaches.erase(std::remove_if(m_Coaches.begin(), m_Coaches.end(),
                                   [&](const tagCOACH_INFO& c) { return c.CoachID == coach.CoachID; }),
                    m_Coaches.end());
    // The replaced coach moves to the end: inserting A again into A, B, C leaves B, C, A.
    m_Coaches.push_back(coach);
}

// A null buffer counts only, but still up to max, unlike the room version. Places past the
// returned count are left untouched.
int CRoomDataEx::GetAllCoachInfos(tagCOACH_INFO* out, int max) const {
    int n = 0;
    for (const tagCOACH_INFO& coach : m_Coaches) {
        if (n >= max) break;
        if (out) out[n] = coach;
        ++n;
    }
    return n;
}

tagCOACH_INFO CRoomDataEx::GetCoachInfo(int coachId) const {
    for (const tagCOACH_INFO& coach : m_Coaches)
        if (coach.CoachID == coachId) return coach;
    return tagCOACH_INFO{};
}

void CRoomDataEx::InsertRoomRewardItems(int level, const std::vector<tagREWARD_ITEM>& rows) {
    m_RewardItems[level] = rows;
}

int CRoomDataEx::GetAllRewardItems(int level, unsigned long kind, tagREWARD_ITEM* out, int max) const {
    // Cleared before the lookup, so an unknown level also leaves zero records behind.
    if (out && max > 0) std::memset(out, 0, sizeof(tagREWARD_ITEM) * static_cast<std::size_t>(max));
    const auto it = m_RewardItems.find(level);
    if (it == m_RewardItems.end()) return 0;
    int n = 0;
    for (const tagREWARD_ITEM& row : it->second) {
        if (n >= max) break;
        // Going through unsigned keeps a negative Kind at 32 bits where unsigned long has 64: -1
        // compares as 4294967295 and is not sign-extended.
        if (static_cast<unsigned long>(static_cast<unsigned>(row.Kind)) != kind) continue;
        if (out) out[n] = row;
        ++n;
    }
    return n;
}

std::vector<tagREWARD_ITEM> CRoomDataEx::RewardItems(int level, int kind, int max) const {
    std::vector<tagREWARD_ITEM> rows;
    const auto it = m_RewardItems.find(level);
    if (it == m_RewardItems.end()) return rows;
    for (const tagREWARD_ITEM& row : it->second) {
        if (static_cast<int>(rows.size()) >= max) break;
        if (row.Kind == kind) rows.push_back(row);
    }
    return rows;
}

void CRoomDataEx::OnLogin(const LoginReply& reply) {
    m_HelpInfo = reply.help;
    m_PlayerInfo = reply.player;
    if (reply.hasCoach) InsertCoachInfo(reply.coach);
    // Without a rest time in the reply the earlier value stays; the coach is optional in the same
    // way.
    if (reply.hasRest) m_nRestSec = reply.restSeconds;
}

void CRoomDataEx::OnRoomList(const std::vector<tagROOM_INFO>& rooms) {
    std::vector<tagROOM_INFO> sorted = rooms;
    // Sorted before inserting, so that when the list exceeds kMaxRooms the highest levels are the
    // ones dropped.
    std::stable_sort(sorted.begin(), sorted.end(), SortRoomInfo);
    m_Rooms.clear();
    for (const tagROOM_INFO& room : sorted) InsertRoomInfo(room);
}

void CRoomDataEx::OnCoachList(const CoachListReply& reply) {
    m_nCoachCapacity = reply.capacity;
    m_nCoachMaxCapacity = reply.maxCapacity;
    m_Coaches.clear();
    for (const tagCOACH_INFO& coach : reply.coaches) InsertCoachInfo(coach);
}

void CRoomDataEx::OnRewardTable(const RewardTableReply& reply) {
    // An empty reply keeps the rows already held for that level; any other replaces them whole.
    if (reply.rows.empty()) return;
    InsertRoomRewardItems(reply.level, reply.rows);
}

// Only these four fields change; the rest of the player record stays as the login left it.
void CRoomDataEx::OnEnterRoom(const tagS_ENTER_ROOM& reply) {
    m_PlayerInfo.RoomID = reply.RoomID;
    m_PlayerInfo.CoachID = reply.CoachID;
    m_PlayerInfo.HP = reply.HP;
    m_PlayerInfo.RP = reply.RP;
}

void CRoomDataEx::OnRoomClose() {
    m_PlayerInfo.RoomID = 0;
    m_PlayerInfo.Status = 0;
}

int CRoomDataEx::LowestDeposit() const {
    if (m_Rooms.empty()) return 0;
    // Starts from a real deposit, since starting at 0 would hide every positive one: 300, 100, 200
    // gives 100.
    int lowest = m_Rooms.front().Deposit;
    for (const tagROOM_INFO& room : m_Rooms) lowest = std::min(lowest, room.Deposit);
    return lowest;
}

}  // namespace GameCB
