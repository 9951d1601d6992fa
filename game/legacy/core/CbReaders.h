// Checked readers of what the legacy stack reads beyond the Versus readers: each reads its records within
// the bytes it is given and answers them filled, or refuses them with one log line and out unchanged.
#pragma once

#include <vector>

#include "game/legacy/core/CTriggerTalent.h"
#include "game/legacy/core/CbRecords.h"

namespace legacy {

// The start push with its table number (+4 of the head); its player count (+8) must be three.
struct CbStart {
    GameCB::StartPush push;
    int tableNo = 0;
};
// The running hand after a log-in, with its table number (+4 of the 60-byte head after the snapshot).
struct CbRestore {
    GameCB::RestoreReply restore;
    int tableNo = 0;
};
// The coach list: groups of {unread word, capacity, most, n} and n coaches up to the body's end; the
// capacities of the last group, the coaches of all (the first kMaxCoaches).
struct CbCoachList {
    int capacity = 0;
    int maxCapacity = 0;
    std::vector<tagCOACH_INFO> coaches;
};

// The Versus start push (exactly its 1444 bytes) whose head counts three players.
bool ReadStart(const void* body, int len, CbStart& out);
// The Versus restore reply and the table number of its head.
bool ReadRestore(const void* body, int len, CbRestore& out);
// The Versus result and each chair's card count at 740..751 (0..20 each): kHandResultWire bytes at least.
bool ReadHandResult(const void* body, int len, CbHandResult& out);
// The own rank score at +12: kRankScoreLeast bytes at least.
bool ReadRankScore(const void* body, int len, int& score);
bool ReadCoachList(const void* body, int len, CbCoachList& out);
// Groups of {kind, n} and n reward rows up to the body's end, one group each, in arrival order.
bool ReadRewardGroups(const void* body, int len, std::vector<MY_ReWardTable>& out);
// The talent list of a room login (slot 15): its first word, a count of 0 or more.
bool ReadTalentCount(const void* body, int len, int& count);
// The talent push: its 20-byte head, then records up to the end, each through CTriggerTalent; a record of
// no seat is left out (and logged). False only when the head itself is cut.
bool ReadTalentPush(const void* body, int len, std::vector<CTriggerTalent>& out);

}  // namespace legacy
