// The state of one card table as the local player's table scene sees it, and its throw checks.
#pragma once

#include "engine/base/Ref.h"
#include "game/rules/CSKTable.h"
#include "game/rules/CoachInfo.h"

// Per-seat arrays are indexed by view: 1 is always the local player, 0 the top-left seat, 2 the
// top-right seat; -1 in a view field means no seat. Every game mode derives its own data from this
// and may override Reset (calling this one first).
class CGameData : public eng::Ref {
public:
    // new, init, autorelease; null (and the object destroyed) when init fails.
    static CGameData* create(int userId, int avatarId, char* name, tagCOACH_INFO* coach);

    // Runs Reset(true). Public only so that the engine's create helper can build it.
    CGameData();
    ~CGameData() override;

    // Stores the local seat: ids, a copy of the coach record and the name (at most 31 bytes).
    // A null name or coach stores an empty name or an all-zero record.
    virtual bool init(int userId, int avatarId, char* name, tagCOACH_INFO* coach);
    virtual void initPlayerInfo(int hp, int maxHp, int rp, int maxRp, int rankScore, int comboWins);
    // Clears the table for a new hand; with all false the local seat and its six values stay.
    virtual void Reset(bool all);
    // 1 when the local player may throw these cards now; out receives the classified play when it
    // is not null and the turn is the local player's.
    virtual int ValidateThrow(int* cards, int n, tagUNITE_TYPE* out);
    // 1 when the local hand holds exactly one card and there is no play to beat.
    virtual int ValidateMustThrow();
    // 1 when the current play surely cannot be beaten: the rocket, or one card left against a
    // play of more than one card.
    virtual int ValidateMustPass();

    int m_UserID[3];
    int m_AvatarID[3];
    int m_Voice[3];      // 0 male, 1 female
    char m_Name[3][32];  // GBK, zero-terminated
    tagCOACH_INFO m_Coach[3];
    unsigned char m_Computer[3];  // the seat is in auto-play
    unsigned char m_Offline[3];
    int m_MyChair;  // the local player's chair on the server
    int m_HP;
    int m_MaxHP;
    int m_RP;
    int m_MaxRP;
    int m_RankScore;
    int m_ComboWins;
    int m_BidTime;        // seconds of a bidding or robbing turn
    int m_FirstPlayTime;  // seconds of the first turn after the bidding
    int m_PlayTime;       // seconds of a playing turn
    int m_BaseScore;
    int m_Turn;    // view whose turn it is; 1 = the local player may act
    int m_Banker;  // view of the landlord
    int m_Bid;
    int m_Multiplier;             // doubled on every rob
    int m_DoublingExp;            // the shown multiplier is m_Multiplier * 2^m_DoublingExp
    int m_LastPlayer;             // view whose play stands; -1 when the turn's player leads
    tagUNITE_TYPE m_CurrentPlay;  // zero-filled when leading
    int m_BottomCards[3];
    int m_Hands[3][kMaxHandCards];   // by view; view 1 is the local hand
    int m_LuckCards[kMaxHandCards];  // the local cards of the luck roll's face, kept apart until dealt
};
