// What the Challenge table needs of its room, its player bar and its dialogs, as small interfaces, and
// the factory functions that make those parts: the table builds and plays with the shared parts until the
// Challenge's own kinds answer these.
#pragma once

#include "game/modes/tz/TZRecords.h"

class CDlgBuyHP;
class CDlgGameResult;
class CLayerPlayerInfo;
class CRoomScene;
class CTopLayer;
class BaseScene;
struct tagDRUG_INFO;
namespace eng {
class Node;
}

namespace GameTZ {

class CRoomDataEx;

// The Challenge room as its table sees it (the room scene answers it beside IChallengeRoomScene).
class IChallengeTableRoom {
public:
    virtual ~IChallengeTableRoom() = default;
    virtual CRoomDataEx& GetRoomDataEx() = 0;
    // The level cards again, from the room data (the table changed the own record).
    virtual void ReloadLevelItem() = 0;
    // The server refused the start or the continue: the room puts back the own record it had before the
    // start, and its next entry asks for the chances again.
    virtual void OnTableStartRefused() = 0;
};

// The Challenge's player bar: the bout and the stars of the own record.
class IChallengePlayerBar {
public:
    virtual ~IChallengePlayerBar() = default;
    virtual void UpdateStar(const tagPLAYER_INFO& player, const tagLEVEL_INFO& level) = 0;
    virtual void UpdateBout(int bout, int boutCount) = 0;
};

// The Challenge's result dialog.
class IChallengeResultDialog {
public:
    virtual ~IChallengeResultDialog() = default;
    // box and clear are null unless the result flags them.
    virtual void SetGameResult(const tagGAME_WIN_RESULT& result, const tagREWARD_BOX* box,
                               const tagCLEAR_REWARD* clear, const tagPLAYER_INFO& player,
                               const tagLEVEL_INFO& level) = 0;
    virtual void RES_GetBoxReward(bool ok) = 0;
};

// The stamina dialog that waits for stamina to come back.
class IChallengeHealDialog {
public:
    virtual ~IChallengeHealDialog() = default;
    virtual void UpdateCurHP(int hp) = 0;
};

// The clear-reward dialog: the claim was paid.
class IChallengeClearDialog {
public:
    virtual ~IChallengeClearDialog() = default;
    virtual void OnRewardCollected() = 0;
};

// The ranking dialog: a tab's rows came, its bands came (into the room data), or a countdown ticked.
class IChallengeRankDialog {
public:
    virtual ~IChallengeRankDialog() = default;
    virtual void RES_GetGameRank(int tab, const tagRANK_INFO* rows, int n) = 0;
    virtual void RES_GetRankReward(int tab) = 0;
    virtual void UpdateSecond() = 0;
};

// What the Challenge table does for its dialogs (they find it among their parents).
class IChallengeTable {
public:
    virtual ~IChallengeTable() = default;
    virtual bool GR_Continue() = 0;
    virtual bool GR_GetDrug() = 0;
    virtual int GR_BuyDrug(tagDRUG_INFO* drug) = 0;
    virtual void GR_GetBoxReward(int boxId) = 0;
    virtual void OnLookReward(const tagCLEAR_REWARD& clear) = 0;
    virtual void GR_GetClearReward(const tagCLEAR_REWARD& clear) = 0;
    // Rows and bands of a ranking tab (0..3), through the room's requests.
    virtual void GR_GetGameRank(int tab) = 0;
    virtual void GR_GetRankReward(int tab) = 0;
    virtual void OnGameLeave() = 0;
};

// The parts' makers. Each answers a new autoreleased object, or null for none (the table then shows
// nothing of that kind).
namespace parts {

// The result dialog stacked at the end of a hand.
CDlgGameResult* MakeResultDialog();
// The potion dialog.
CDlgBuyHP* MakeBuyHPDialog(int hp, int maxHp, int purchasesLeft, const tagLEVEL_INFO& level);
// The dialog that waits for stamina to come back (tag 3004 at the table).
CTopLayer* MakeHealDialog(const tagROOM_INFO& room, const tagLEVEL_INFO& level, int hp);
// The clear-reward dialog (tag 3003).
CTopLayer* MakeClearRewardDialog(const tagPLAYER_INFO& player, const tagLEVEL_INFO& level,
                                 const tagCLEAR_REWARD& clear);
// The ranking dialog (tag 3005).
CTopLayer* MakeRankDialog(CRoomDataEx& room);
// The tip that the rank rewards are being paid, added over the table.
eng::Node* MakeRankTip();
// The own player bar.
CLayerPlayerInfo* MakePlayerBar(BaseScene* scene);

}  // namespace parts

}  // namespace GameTZ
