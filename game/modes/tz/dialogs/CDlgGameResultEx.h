// The Challenge's result dialog: the table's result dialog with the hand's numbers, the treasure box of
// accumulated wins with its tip and its opening, and after a clearing hand the way to the clear reward.
#pragma once

#include "game/modes/tz/core/TZRecords.h"
#include "game/table/CDlgGameResult.h"

class CGameScene;
class MyMenuItemSprite;

namespace GameTZ {

class CSprBoxTip;

class CDlgGameResultEx : public CDlgGameResult {
public:
    enum {
        kTagFirst = 3001,
        kTagHPChange = 3002,
        kTagPoints = 3003,
        kTagCombWin = 3004,
        kTagCombWinNumber = 3005,
        kTagBox = 3006,
        kTagBoxWins = 3007,
        kTagBoxLight = 3008,
        kTagBoxTip = 3009,
        kTagLookReward = 3010,
    };
    // The box: none this hand, one ready to open, opened, or its opening refused.
    enum { kBoxNone = 0, kBoxReady = 1, kBoxOpened = 2, kBoxFailed = 3 };
    static constexpr float kBoxScale = 1.8f;
    static constexpr float kFailToastSeconds = 2.0f;

    static CDlgGameResultEx* create();
    // The table's result dialog when it is this kind (the table stacks it at the end of a hand).
    static CDlgGameResultEx* Find(CGameScene* table);
    bool init() override;

    // The banner, the hand's numbers and the box (box and clear are read only when the result flags
    // them); after a clearing hand only the look button shows, else leave, heal and continue. A missing
    // result, player or level changes nothing.
    void SetGameResult(const tagGAME_WIN_RESULT* result, const tagREWARD_BOX* box,
                       const tagCLEAR_REWARD* clear, const tagPLAYER_INFO* player,
                       const tagLEVEL_INFO* level);
    // The wins beside the next box's, the box's picture and size, and its glow while it is ready.
    void UpdateBox();
    // The table's answer to the opening: the reward flies to the wealth, or a toast says why not.
    void RES_GetBoxReward(bool ok);
    // Leave, heal and continue together.
    void BTN_ShowButtons(bool show);
    void BTN_ShowRewardButton(bool show);
    // Pressed without a ready box: the tip shows the wins.
    void OnBtnBoxDown(eng::Ref* sender);
    // Released: a ready box is opened, otherwise the tip hides.
    void OnBtnBoxUp(eng::Ref* sender);
    // A ready box is opened first; without one the table is asked for the next hand.
    void OnBtnContinue(eng::Ref* sender) override;
    // The dialog closes and the table shows the clear reward.
    void OnBtnLookReward(eng::Ref* sender);

    int GetBoxState() const { return m_nBoxState; }
    const tagPLAYER_INFO& GetPlayer() const { return m_player; }
    MyMenuItemSprite* GetBoxButton();
    MyMenuItemSprite* GetLookButton();
    CSprBoxTip* GetBoxTip();

    using CDlgGameResult::init;
    using CDlgGameResult::SetGameResult;

private:
    void OpenBox();
    void FlyReward();

    tagPLAYER_INFO m_player{};
    tagLEVEL_INFO m_level{};
    tagCLEAR_REWARD m_clear{};
    tagREWARD_BOX m_box{};
    int m_nBoxState = kBoxNone;
};

}  // namespace GameTZ
