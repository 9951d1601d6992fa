// The Versus room's data, kept by the room scene for the whole stay in the mode: the relief rule, the own
// player, the rest seconds, the coaches, the rooms and each level's reward table.
#pragma once

#include <map>
#include <vector>

#include "game/modes/cb/core/CBReaders.h"

namespace GameCB {

// a before b when a's level is lower, or at the same level a's room id is lower.
bool SortRoomInfo(const tagROOM_INFO& a, const tagROOM_INFO& b);

// A plain holder owned by the room scene by value; the table reads and writes it through the room.
class CRoomDataEx {
public:
    // Appends a copy unless kMaxRooms are kept already.
    void InsertRoomInfo(const tagROOM_INFO& room);
    // Zero-fills max records of out when given, then copies the kept rooms in order, at most max; answers
    // how many (with a null out, how many are kept).
    int GetAllRoomInfos(tagROOM_INFO* out, int max) const;
    // The kept room of that id, else an all-zero record.
    tagROOM_INFO GetRoomInfoByID(int roomId) const;
    // The room at that position among the first kMaxRoomLookups, else all zero.
    tagROOM_INFO GetRoomInfoByIndex(int index) const;
    // The position of the room of that id: 0 for an id of 0 or less, -1 when absent.
    int GetIndexByRoomID(int roomId) const;

    // Removes a kept coach with the same id, then appends the record.
    void InsertCoachInfo(const tagCOACH_INFO& coach);
    // Copies at most max coaches; answers how many.
    int GetAllCoachInfos(tagCOACH_INFO* out, int max) const;
    // The kept coach of that id, else all zero.
    tagCOACH_INFO GetCoachInfo(int coachId) const;

    // Replaces the level's rows.
    void InsertRoomRewardItems(int level, const std::vector<tagREWARD_ITEM>& rows);
    // Zero-fills max rows of out when given, then copies the level's rows of that kind in stored order, at
    // most max; answers how many (with a null out, how many there are up to max).
    int GetAllRewardItems(int level, unsigned long kind, tagREWARD_ITEM* out, int max) const;
    // The level's rows of that kind, at most max.
    std::vector<tagREWARD_ITEM> RewardItems(int level, int kind, int max) const;

    // The login's rule and own record, its coach kept when it names one, and the rest seconds when sent
    // (else they stay as they were).
    void OnLogin(const LoginReply& reply);
    // The rooms replaced by the list's, sorted by SortRoomInfo and cut to kMaxRooms.
    void OnRoomList(const std::vector<tagROOM_INFO>& rooms);
    // The coach places; the kept coaches emptied before the list's come.
    void OnCoachList(const CoachListReply& reply);
    // The level's rows replaced by the reply's; an empty reply changes nothing.
    void OnRewardTable(const RewardTableReply& reply);
    // The reply's room, coach, stamina and RP into the own record.
    void OnEnterRoom(const tagS_ENTER_ROOM& reply);
    // The room closed while no table was open: out of the room, no status left.
    void OnRoomClose();
    // The lowest deposit among the kept rooms; 0 without rooms.
    int LowestDeposit() const;

    tagHELP_INFO m_HelpInfo{};
    tagPLAYER_INFO m_PlayerInfo{};
    int m_nRestSec = 0;  // rest seconds still to run; the table counts them down
    int m_nCoachCapacity = 0;
    int m_nCoachMaxCapacity = 0;
    int m_nSelRoomID = 0;  // 0 none yet
    int m_nCurCoachID = 0;
    std::vector<tagROOM_INFO> m_Rooms;
    std::vector<tagCOACH_INFO> m_Coaches;
    std::map<int, std::vector<tagREWARD_ITEM>> m_RewardItems;  // by room level
};

}  // namespace GameCB
