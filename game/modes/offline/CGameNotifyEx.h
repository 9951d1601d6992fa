// The offline notification handler: the start and result pushes of offline play, the rest to the table's
// handler.
#pragma once

#include "game/modes/offline/OfflineRecords.h"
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

class CGameNotifyEx : public CGameNotify, public Singleton<CGameNotifyEx> {
public:
    CGameNotifyEx();

    // The start and end-of-hand pushes go to the registered table (dropped without an offline one, when
    // shorter than their records, or with a chair or card count out of range); every other push to the
    // table's handler.
    void OnNotifyReceived(int msgId, void* body, int len, bool live) override;
};

}  // namespace GameOffline
