// The legacy table's per-hand state: the table's game data with the seats' legacy player records, the
// banker's chair and the legacy clocks, and the play-record conversions between the wire and the rules
// engine.
#pragma once

#include "game/legacy/core/CbRecords.h"
#include "game/rules/CGameData.h"

// The fields the legacy table reads are the table's own (CGameData): the multiplier, the base score, whose
// turn it is, the banker's view, the current bid, the two clocks (m_PlayTime is the regular one and also the
// bidding's, m_FirstPlayTime the banker's first play), the play to beat, the bottom cards, the seats'
// off-line and auto-play marks, coaches, the own hand and the luck cards. Deriving from it lets the table's
// applier (CTableState) and its play check (ValidateThrow) run on this state as they stand.
//
// The scene owns one by value; a copy (for the result layer) copies every field.
class CbGameData : public CGameData {
public:
    // The legacy's clocks before a start names its own.
    static constexpr int kRegularClock = 15;
    static constexpr int kFirstPlayClock = 25;

    CbGameData();
    CbGameData(const CbGameData& other);
    CbGameData& operator=(const CbGameData& other);
    ~CbGameData() override;

    // A new hand: the table's reset (the own seat's id, name and coach stay), then the legacy fields; every
    // seat's off-line and auto-play marks go. The multiplier is kept (a start sets it) unless all.
    void Reset(bool all) override;
    void Reset() { Reset(false); }

    // ValidateThrow is the table's (CGameData::ValidateThrow): 0 when it is not the own turn (out
    // untouched), else the rules table's classification into out, and 1 when it is a play that beats the one
    // on the table (or leads).

    // A play record with the source's type, mask, value and count, its first count ids and -1 in every
    // further slot (a count outside 0..64 is held within it). The own play to the wire, and a pushed play to
    // the rules engine: both forms are the same layout.
    static tagUNITE_TYPE convertZPUnite(const tagUNITE_TYPE& play);
    static tagUNITE_TYPE convertSKUnite(const tagUNITE_TYPE& play);

    // -1 until the bidding names one.
    int m_BankerChair = -1;
    // The seats' legacy records by view (1 the own seat), zeroed by a reset.
    ZP_SOLOPLAYER m_Players[3] = {};

private:
    void CopyFrom(const CbGameData& other);
};
