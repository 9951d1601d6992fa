// The offline notification handler: the start and result pushes of offline play, the rest to the table's
// handler.
#pragma once

#include "game/modes/offline/core/OfflineRecords.h"
#include "game/platform/Singleton.h"
#include "game/table/CGameNotify.h"

namespace GameOffline {

// What the offline table scene adds to the table scene's pushes. Records arrive whole: three by chair for a
// start, the local player's for a result. The table registered with the handler takes them when it is one.
class IOfflineTableScene {
public:
    virtual ~IOfflineTableScene() = default;
    virtual void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* records) = 0;
    virtual void NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* record) = 0;
};

// A start push: the start record and the three players' records by chair.
struct tagSTART_PUSH {
    tagGAME_START_INFO start;
    tagPLAYER_INFO records[3];
};
// An end-of-hand push: the result and the local player's record.
struct tagWIN_PUSH {
    tagGAME_WIN_RESULT result;
    tagPLAYER_INFO record;
};

static_assert(sizeof(tagSTART_PUSH) == OFFLINE_START_PUSH && sizeof(tagWIN_PUSH) == OFFLINE_WIN_PUSH,
              "the pushes are their records back to back");

// Readers of the two pushes only offline play sends: false (logged) when shorter than their records, or a
// start with a chair or card count out of range.
bool ReadStartPush(const void* body, int len, tagSTART_PUSH& out);
bool ReadWinPush(const void* body, int len, tagWIN_PUSH& out);

// The table's dispatch with two rows more: the start and the end of a hand go to the registered table
// when it is an offline one.
class CGameNotifyEx : public CGameNotify, public Singleton<CGameNotifyEx> {
public:
    CGameNotifyEx();
};

}  // namespace GameOffline
