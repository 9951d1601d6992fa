// The offline table scene: the table played against the emulated server, hand after hand, with the local
// player's figures for the visit and the highest rank score kept between visits.
#pragma once

#include "game/modes/offline/dialogs/CDlgGameResultEx.h"
#include "game/modes/offline/core/CGameNotifyEx.h"
#include "game/modes/offline/core/CTableStateEx.h"
#include "game/table/CSteppedGameScene.h"

namespace eng {
class Scene;
}

namespace GameOffline {

class CGameDataEx;

class CGameSceneEx : public CSteppedGameScene, public IOfflineTableScene {
public:
    enum { kTagRankBoard = 2999, kTagRankLabel = 3000 };

    CGameSceneEx();
    ~CGameSceneEx() override;

    // The table in a new engine scene; the damaged-files screen when the table's sheets did not load,
    // null when the table cannot be built for another reason.
    static eng::Scene* scene();
    // The table alone (tests run it under their own scene); null when init fails.
    static CGameSceneEx* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Refuses while a hand runs; otherwise closes the stacked layers and asks for the next hand.
    bool GR_Continue() override;
    bool GR_NextSetp() override;
    void GR_Start(float dt);

    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override;
    // The offline applier keeps the players' records too.
    CTableState* CreateTableState(CGameData& data) override;
    CDlgGameResultEx* CreateGameWinDlg() override;
    CLayerPlayerInfo* CreateLayerPlayerInfo() override;
    int GR_BuyDrug(tagDRUG_INFO*) override { return 0; }
    void OnBtnPlayerDown(eng::Ref*) override {}
    void MenuTaskGo() override { OnGameLeave(); }

    // The offline table stays as it was when the application comes back.
    void ResumeFromBackground(float) override {}
    // Leaves without asking: the hall when the global parameters are loaded, else the start screen.
    void BackToMainScene(bool immediate) override;

    void OnGameLeave() override;
    void OnGameLeaveOK(eng::Ref* sender, unsigned int code);

    void UpdatePlayerInfo(int view, const tagPLAYER_INFO& record);
    void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* records) override;
    void DrawStart(const CTableState::Outcome& o, const int* worthTitles) override;
    void NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* record) override;

    CGameDataEx* GetDataEx() const;
    CTableStateEx* GetTableStateEx() const;
    CDlgGameResultEx* GetResultDialog();
    int GetServerToken() const { return m_nServerToken; }

    using CGameScene::init;
    using CGameScene::NTF_GameStart;
    using CGameScene::NTF_GameWin;
    using CGameScene::onEnter;
    using CGameScene::UpdatePlayerInfo;

private:
    void ReadData(tagPLAYER_INFO& record, tagCOACH_INFO& coach);
    void WriteData();

    int m_nServerToken = 0;
};

}  // namespace GameOffline
