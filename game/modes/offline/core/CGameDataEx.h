// The offline table's game data: the table's data plus the three players' offline records, by view.
#pragma once

#include "game/modes/offline/core/OfflineRecords.h"
#include "game/rules/CGameData.h"

namespace GameOffline {

// Setting that keeps the highest rank score between visits; the only figure that survives leaving.
constexpr const char* kMaxRankScoreKey = "OfflineMaxRankScore";

class CGameDataEx : public CGameData {
public:
    // new, init, autorelease; null (and the object destroyed) when init fails.
    static CGameDataEx* create(int userId, int avatarId, char* name, tagCOACH_INFO* coach);

    // The base's reset, then the three records cleared.
    void Reset(bool all) override;

    // The local player's record for a new visit: user id 1, "玩家" (GBK), avatar 1, rank score and HP 100,
    // the highest rank score as given; everything else zero.
    static tagPLAYER_INFO LocalRecord(int highest);
    // The highest rank score kept in the settings store (0 on a fresh installation), and its update; they
    // live beside the emulated server (server/HighestScore.cpp), which has the store.
    static int ReadHighest();
    static void WriteHighest(const tagPLAYER_INFO& record);

    tagPLAYER_INFO m_Records[3];  // by view; view 1 = the local player
};

}  // namespace GameOffline
