// The offline result dialog: board, win or lose banner, hands played, score change, rank score and the
// highest rank score, with leave and continue.
#pragma once

#include "game/modes/offline/OfflineRecords.h"
#include "game/ui/BaseLayer.h"

namespace eng {
class MenuItem;
}

namespace GameOffline {

// What the dialog's buttons ask of the table that stacked it (its parent).
class IResultDialogOwner {
public:
    virtual ~IResultDialogOwner() = default;
    virtual void OnGameLeave() = 0;
    virtual bool GR_Continue() = 0;
};

class CDlgGameResultEx : public BaseLayer {
public:
    enum {
        kTagHands = 3001,
        kTagRole = 3002,
        kTagChange = 3003,
        kTagRank = 3004,
        kTagHighest = 3005,
        kTagBanner = 3006,
        kTagLeave = 3010,
        kTagHeal = 3011,
        kTagContinue = 3012,
    };
    static constexpr float kBannerDelay = 0.3f;

    // new, init, autorelease; null (and the object destroyed) when init fails.
    static CDlgGameResultEx* create();
    bool init() override;
    // The back key asks the leave question instead of closing the dialog under the table.
    bool baseKeyBackClicked() override;

    // Leave and continue together; heal never (offline play sells no stamina).
    void BTN_ShowButtons(bool show);
    void SetGameResult(const tagGAME_WIN_RESULT* result, const tagPLAYER_INFO* record);

    // A null sender is a call by code and plays no sound.
    virtual void OnBtnGameLeave(eng::Ref* sender);
    virtual void OnBtnHeal(eng::Ref* sender);
    virtual void OnBtnContinue(eng::Ref* sender);

    eng::MenuItem* GetButton(int tag) { return MenuItem(tag); }

    using BaseLayer::init;

private:
    IResultDialogOwner* owner();
    void showBanner(bool win);
};

}  // namespace GameOffline
