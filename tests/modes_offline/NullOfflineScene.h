// A registered table for the offline notification tests: every table push does nothing unless a test's
// subclass takes it.
#pragma once

#include "game/modes/offline/core/CGameNotifyEx.h"

namespace offlinetest {

// Gives the table callbacks empty bodies, so that a test can register a complete scene and
// override just the pushes it looks at. The two callbacks that return a value answer 0 and false.
// A push that a subclass does not override leaves no trace, so a test that must know whether one
// arrived has to count it in its own override.
class NullOfflineScene : public CGameNotifyTable, public GameOffline::IOfflineTableScene {
public:
    void NotifyHideWaiting() override {}
    void OnSocketConnectAgain() override {}
    void OnReconnectFailed(int) override {}
    int NTF_ResponseFailed(int, int, void*, int) override { return 0; }
    void RES_LogoutRoom() override {}
    void RES_GetWealth(tagWEALTH*) override {}
    bool DealCardIng() override { return false; }
    void NTF_AuctionBanker(tagS_AUCTION_BANKER*) override {}
    void NTF_AuctionFinish(tagS_AUCTION_FINISHED*) override {}
    void NTF_ThrowCards(tagTHROW_CARDS*, bool) override {}
    void NTF_RobBanker(tagS_ROB_BANKER*) override {}
    void NTF_RobFinish(tagS_ROB_FINISHED*) override {}
    void NTF_PassCards(tagPASS_CARDS*) override {}
    void NTF_PlayerOffline(int, bool) override {}
    void NTF_PlayerComputer(int, bool) override {}
    void NTF_TriggerTalent(tagTRIGGER_TALENT*) override {}
    void NTF_GameStart(GameOffline::tagGAME_START_INFO*, GameOffline::tagPLAYER_INFO*) override {}
    void NTF_GameWin(GameOffline::tagGAME_WIN_RESULT*, GameOffline::tagPLAYER_INFO*) override {}
};

}  // namespace offlinetest
