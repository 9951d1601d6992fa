// What the League's dialogs ask of the scene that opened them: the room for the rankings of a match and of
// the season, the table for the live rankings and the reset cards, either for a coach's full record. The
// scene implements its interface; a dialog finds it as its parent, so a test hosts the dialogs in a scene of
// its own.
#pragma once

#include "game/modes/ls/core/LSRecords.h"

namespace GameLS {

class ILeagueDialogHost {
public:
    virtual ~ILeagueDialogHost() = default;
    // The whole record of a coach a tip shows (kept by the room, else asked of the web service); it comes
    // back through the dialog's coach update.
    virtual void GR_GetCoachInfo(int coachId) = 0;
};

// The room: each list comes back through the open dialog's Update... operation, at once when it is kept.
class ILeagueRoomDialogHost : public virtual ILeagueDialogHost {
public:
    virtual void GR_GetMatchClubRank(int matchId) = 0;
    virtual void GR_GetMatchUserRank(int matchId) = 0;
    virtual void GR_GetLeagueClubRank() = 0;
    virtual void GR_GetLeagueUserRank() = 0;
    virtual void GR_GetLeagueReward() = 0;
};

// The table. Each answers non-zero when the request went out.
class ILeagueTableDialogHost : public virtual ILeagueDialogHost {
public:
    virtual int GR_GetGameUserRankList() = 0;
    virtual int GR_GetGameClubRankList() = 0;
    // A reset card bought by its shop item (the answer reaches the result dialog's RES_BuyGoods) or used by
    // its goods code (RES_UseGoods).
    virtual int GR_BuyGoods(int shopItemId) = 0;
    virtual int GR_UseGoods(int goodsCode) = 0;
};

}  // namespace GameLS
