// What the Challenge table needs of its room, of the room's player bar and ranking, as small interfaces,
// and the factory functions that make those parts (the room scene, CLayerPlayerInfoEx and CDlgGameRank
// take these bases), so that the table's sources need none of the room's headers.
#pragma once

#include "engine/base/Callbacks.h"
#include "game/modes/tz/core/TZRecords.h"

class BaseScene;
class CLayerPlayerInfo;
class CTopLayer;
namespace eng {
class Node;
class Ref;
}  // namespace eng

namespace GameTZ {

class CRoomDataEx;

// The Challenge room as its table sees it.
class IChallengeTableRoom {
public:
    virtual ~IChallengeTableRoom() = default;
    virtual CRoomDataEx& GetRoomDataEx() = 0;
    // What the table is pushed with: the coach and the level of the start or continue (the own record is
    // the room data's).
    virtual tagCOACH_INFO* GetStartCoach() = 0;
    virtual tagLEVEL_INFO* GetStartLevel() = 0;
    // The level cards again, from the room data (the table changed the own record).
    virtual void ReloadLevelItem() = 0;
    // The server refused the start or the continue: the room puts back the own record it had before the
    // start, and its next entry asks for the chances again.
    virtual void OnGameStartFailed() = 0;
};

// The Challenge's player bar: the bout and the stars of the own record.
class IChallengePlayerBar {
public:
    virtual ~IChallengePlayerBar() = default;
    virtual void UpdateStar(const tagPLAYER_INFO* player, const tagLEVEL_INFO* level) = 0;
    virtual void UpdateBout(int bout, int count) = 0;
};

// The ranking dialog: a tab's rows, a tab's bands, the four payment countdowns.
class IChallengeRankDialog {
public:
    virtual ~IChallengeRankDialog() = default;
    virtual void SetGameRank(int tab, const tagRANK_INFO* rows, int n) = 0;
    virtual void SetRankReward(int tab, const tagRANK_REWARD* bands, int n) = 0;
    virtual void SetRewardSec(const int* seconds) = 0;
};

// The parts' makers. Each answers a new autoreleased object, or null for none (the table then shows
// nothing of that kind).
namespace parts {

// The ranking dialog (tag 3005): its first two tabs ask for their rows through rows (tab 0 or 1), the last
// two through rowsNew (tab 2 or 3), both members of target.
CTopLayer* MakeRankDialog(eng::Ref* target, eng::SEL_SCHEDULE rows, eng::SEL_SCHEDULE rowsNew);
// The tip that the rank rewards are being paid, added over the table.
eng::Node* MakeRankTip();
// The own player bar.
CLayerPlayerInfo* MakePlayerBar(BaseScene* scene);

}  // namespace parts

}  // namespace GameTZ
