// The offline result dialog: the table's result dialog with the hands played, the score change, the rank
// score and the highest rank score, and only leave and continue.
#pragma once

#include "game/modes/offline/core/OfflineRecords.h"
#include "game/table/CDlgGameResult.h"

namespace eng {
class MenuItem;
}

namespace GameOffline {

class CDlgGameResultEx : public CDlgGameResult {
public:
    enum {
        kTagHands = 3001,
        kTagRole = 3002,
        kTagChange = 3003,
        kTagRank = 3004,
        kTagHighest = 3005,
        kTagLeave = 3010,
        kTagHeal = 3011,
        kTagContinue = 3012,
    };
    static constexpr float kButtonDx = 160;

    // new, init, autorelease; null (and the object destroyed) when init fails.
    static CDlgGameResultEx* create();
    bool init() override;

    // Leave and continue together; heal never (offline play sells no stamina).
    void BTN_ShowButtons(bool show);
    // The banner and the base's buttons, then the hand's figures; leave and continue shown.
    void SetGameResult(const tagGAME_WIN_RESULT* result, const tagPLAYER_INFO* record);
    // The base's buttons by their tags here; null for another tag.
    eng::MenuItem* GetButton(int tag);

    using CDlgGameResult::init;
    using CDlgGameResult::SetGameResult;
};

}  // namespace GameOffline
