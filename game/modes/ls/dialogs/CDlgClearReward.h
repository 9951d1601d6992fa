// The reward of a finished match: the player's figures in it, the prize sent to the mailbox and the coach
// among it with its tip.
#pragma once

#include "game/modes/ls/core/LSRecords.h"
#include "game/ui/BaseLayer.h"

class CMenuCoach;
class CSprCoachTip;

namespace GameLS {

class CDlgClearReward : public BaseLayer {
public:
    enum {
        kTagBack = 3000,
        kTagGet = 3001,
        kTagLook = 3002,
        kTagCount = 3003,  // the count beside its caption, then the rank score, the rank, the games played,
        kTagRankScore = 3004,  // the games won and the win rate
        kTagRank = 3005,
        kTagGames = 3006,
        kTagWins = 3007,
        kTagWinRate = 3008,
        kTagReward = 3009,
        kTagCoach = 3010,
        kTagCoachTip = 3011,
    };
    static constexpr float kCloseDelay = 1.5f, kToastSeconds = 2.0f;

    static CDlgClearReward* create();
    ~CDlgClearReward() override;
    bool init() override;

    // Keeps the record and shows it; fromTable tells who opened the dialog (the one asked for the coach).
    // Without an amount above 0 and a coach only the look button shows, in the middle.
    void SetClearReward(const tagLS_RANK_REWARD* reward, bool fromTable);
    // The whole coach of the prize, for the open tip.
    void SetRewardCoach(const tagCOACH_INFO* coach);
    void OnBtnGetReward(eng::Ref* sender);
    void OnBtnLookRank(eng::Ref* sender);
    void OnBtnRewardTipDown(eng::Ref* sender);
    void OnBtnRewardTipUp(eng::Ref* sender);
    void OnTimeClose(float dt);

    const tagLS_RANK_REWARD& GetReward() const { return m_reward; }
    bool IsFromTable() const { return m_bFromTable; }
    CSprCoachTip* GetCoachTip();

    // "0" without a game played, else the whole percentage of games won.
    static std::string WinRate(int played, int won);

    using BaseLayer::init;

private:
    tagLS_RANK_REWARD m_reward{};
    bool m_bFromTable = false;
    bool m_bLoadedSheet = false;  // the sheet was loaded for this dialog: it goes with it
};

}  // namespace GameLS
