// The offline table: deal, bidding, robbing, checked plays and passes, end of hand and score, three computer
// players.
#pragma once

#include "game/modes/offline/core/OfflineRecords.h"
#include "game/modes/offline/core/OfflineSettings.h"
#include "game/modes/offline/core/ServerRecords.h"
#include "game/rules/CSKTable.h"
#include "game/rules/CoachInfo.h"
#include "game/rules/ai/LandlordsAI.h"

namespace GameOffline {

// Card statuses of the card records.
constexpr int CARD_IN_DECK = 1;
constexpr int CARD_IN_HAND = 2;
constexpr int CARD_PLAYED = 4;
constexpr int CARD_BOTTOM = 256;

struct tagCARD_RECORD {
    int id;
    int index;  // face index of the rules engine
    int shape;
    int value;
    int status;
    int owner;
    int order;  // deck position; for a played card its position within its play
};

struct tagROB_RECORD {
    bool acted;
    bool declined;
};

// Draws n keys from the process's 48-bit generator and sorts the values into descending key order.
void SvrKorTRandomSort(int* values, int n);

// Every operation that rejects a request changes nothing and answers false. A request is taken only in its
// own phase: a bid while bidding, a rob while robbing, a play or a pass while playing.
class CGameTable : public CSKTable {
public:
    explicit CGameTable(IOfflineSettings* settings = nullptr);
    ~CGameTable() override;

    virtual void ResetMembers(bool resetFirstBidder);
    // False while a hand is running.
    virtual bool OnStartGame(tagPLAYER_INFO* player, tagCOACH_INFO* coach);
    virtual void PrepareNextBout(void* result, int len);
    virtual void StartDeal();
    virtual int GetCurrentChair();
    virtual void SetCurrentChair(int chair);
    virtual int GetNextChair(int chair);
    virtual int GetPrevChair(int chair);
    virtual void AddStatus(unsigned long bits);
    virtual void RemoveStatus(unsigned long bits);
    virtual void SetStatus(unsigned long bits);
    virtual bool FillupGameStart(void* out, int len);
    virtual bool FillupGameWin(void* out, int len, int localChair);
    virtual void CalcResultDiffs(void* result, int localChair, int* diffs, int* spare);
    virtual void CatchCardByIndex(int chair, int position);
    virtual void CatchCardByID(int chair, int id);
    virtual tagCARD_RECORD* GetCard(int id);
    virtual int GetChairCards(int chair, int* out, int max);
    virtual bool IsCardInHand(int chair, const int* ids, int n);
    virtual bool HaveRepeatCard(int* ids, int n);
    virtual void SetStatusOnStart();
    virtual void SetStatusOnAuction();
    virtual void SetStatusOnRob();
    virtual int CalcBankerChairAfter(void* result, int len);
    virtual void SetCurrentChairOnStart();
    virtual bool ValidateAuction(tagC_AUCTION_BANKER* request);
    virtual bool OnAuctionBanker(tagC_AUCTION_BANKER* request, bool& finished);
    virtual void OnAuctionFinish();
    virtual bool ValidateRob(tagC_ROB_BANKER* request);
    virtual bool OnRobBanker(tagC_ROB_BANKER* request, bool& finished);
    virtual void OnRobFinish();
    virtual bool ValidateThrow(tagTHROW_CARDS* play);
    virtual bool OnThrowCards(tagTHROW_CARDS* play);
    virtual void ThrowCards(int chair, int* ids, int n);
    virtual bool CalcWinOnThrow(tagTHROW_CARDS* play);
    virtual bool ValidatePass(tagPASS_CARDS* pass);
    virtual bool OnPassCards(tagPASS_CARDS* pass);
    virtual void CalcWinOnPass(tagPASS_CARDS* pass);
    virtual void SetStatusOnEnd();
    virtual void CalcBombInThrow(int chair, const tagTHROW_CARDS* play);
    virtual bool HaveCards(int chair);

    int ChairNO(int userId) const;
    bool IsPartner(int a, int b) const;
    void InitCards();
    void DealCards();
    void CatchBottomCards();
    void OnAutoAuction(tagC_AUCTION_BANKER* request);
    void OnAutoRob(tagC_ROB_BANKER* request);
    void OnAutoThrow(bool& thrown, tagTHROW_CARDS* play);

    // The next deal uses this deck order once instead of a shuffle (fixtures and replays).
    void SetNextDeck(const int deck[54]);

    // Readers for the emulated server.
    unsigned long GetStatus() const { return m_nStatus; }
    int GetBankerChair() const { return m_nBanker; }
    int GetBidScore() const { return m_nBidScore; }
    int GetRobMultiple() const { return m_nRobMultiple; }
    const int* GetBottomCards() const { return m_nBottomCards; }
    int GetBombCount() const { return m_nBombCount; }
    int GetLastThrower() const { return m_nLastThrower; }
    const tagUNITE_TYPE& GetCurrentPlay() const { return m_CurrentPlay; }
    const tagPLAYER_INFO& GetPlayerInfo(int chair) const { return m_Players[chair]; }
    int GetPlayCount(int chair) const { return m_nPlayCount[chair]; }
    const tagROB_RECORD& GetRobRecord(int chair) const { return m_Rob[chair]; }
    CLandlordsAI& GetAI(int chair) { return m_AI[chair]; }

private:
    bool ValidChair(int chair) const { return chair >= 0 && chair < 3; }
    // A hand is running and in the given phase.
    bool InPhase(unsigned long phase) const {
        return (m_nStatus & (table::kStatusRunning | phase)) == (table::kStatusRunning | phase);
    }
    bool HasBidRecord(int chair) const;
    int NextUndecided(int from) const;

    CLandlordsAI m_AI[3];
    int m_nMaxBid;
    int m_nNobodyBidScore;
    int m_nChairCount;
    int m_nBaseScore;
    unsigned long m_nStatus;
    int m_nBanker;
    int m_nCurrentChair;
    int m_nBidCount;
    tagC_AUCTION_BANKER m_Bids[32];
    tagROB_RECORD m_Rob[3];
    int m_nBidScore;
    int m_nRobMultiple;
    tagCARD_RECORD m_Cards[54];
    int m_nBottomCards[3];
    int m_nBombCount;
    int m_nLastThrower;
    tagUNITE_TYPE m_CurrentPlay;
    tagPLAYER_INFO m_Players[3];
    tagCOACH_INFO m_Coach;
    int m_nEndReason;
    int m_nRankCounts[3][16];
    int m_nPlayCount[3];

    IOfflineSettings* m_pSettings;
    bool m_bNextDeck;
    int m_nNextDeck[54];
};

}  // namespace GameOffline
