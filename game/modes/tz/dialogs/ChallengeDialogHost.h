// What the Challenge's dialogs ask of the table that opened them, besides the table's shared operations
// (CGameScene::GR_GetDrug, GR_BuyDrug, OnBtnGameLeave). The table implements it; a dialog finds it as its
// parent, so a test hosts the dialogs in a scene of its own.
#pragma once

#include "game/modes/tz/core/TZRecords.h"
#include "game/ui/CTopLayer.h"

namespace GameTZ {

class IChallengeDialogHost {
public:
    virtual ~IChallengeDialogHost() = default;
    // Opens the treasure box of this id (5003); the answer comes back through the result dialog's
    // RES_GetBoxReward. Non-zero when the request went out.
    virtual int GR_GetBoxReward(int boxId) = 0;
    // Claims the clear reward, sent back unchanged (4007); the answer reaches the clear-reward dialog's
    // RES_GetClearReward. Non-zero when the request went out.
    virtual int GR_GetClearReward(tagCLEAR_REWARD* reward) = 0;
    // The result dialog's look button, after that dialog closed: the clear-reward dialog opens.
    virtual void OnLookReward(tagCLEAR_REWARD* reward) = 0;
};

// The layer of this kind stacked on `on` under `tag`, or null.
template <typename T>
T* FindStacked(CTopLayer* on, int tag) {
    if (!on) return nullptr;
    for (CTopLayer* layer : on->getStack())
        if (layer->getTag() == tag) return dynamic_cast<T*>(layer);
    return nullptr;
}

}  // namespace GameTZ
