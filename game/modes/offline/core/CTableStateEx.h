// The offline table's state applier: the table's, plus the three players' offline records kept by view.
#pragma once

#include "game/modes/offline/core/CGameDataEx.h"
#include "game/table/CTableState.h"

namespace GameOffline {

class CTableStateEx : public CTableState {
public:
    // The start push's records by chair (three), which come with the start.
    struct StartRecords : ModeRecords {
        const tagPLAYER_INFO* players = nullptr;
    };

    explicit CTableStateEx(CGameDataEx& data);

    // The table's start, then with StartRecords the players' records by view.
    Outcome OnStart(const Hand& hand, int luckCard) override;
    // The start's records by chair (three), kept by view; refused before the start has placed the seats.
    Outcome OnRecords(const tagPLAYER_INFO* records);
    // The table's figures, then the seat's record takes the same effects.
    Outcome OnTalent(const tagTRIGGER_TALENT& trigger) override;

private:
    CGameDataEx& m_dataEx;
};

}  // namespace GameOffline
