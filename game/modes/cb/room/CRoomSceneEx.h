// The Versus room: the rooms of the current time windows as a row of cards with the default one marked,
// the coach board, the rules, the quick start, entering a room and the table pushed over it, the first-visit
// and out-of-gold guides, the shop offer and relief gold.
#pragma once

#include <vector>

#include "game/modes/cb/core/CBScenes.h"
#include "game/modes/cb/core/CRoomDataEx.h"
#include "game/modes/cb/core/VersusTableRoom.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/widgets/MyTableView.h"

class CGameNotify;
class CRichColorLabel;

namespace GameCB {

class CRoomItem;

class CRoomSceneEx : public CRoomScene,
                     public IVersusRoomScene,
                     public IVersusTableRoom,
                     public MyTableViewDelegate,
                     public MyTableViewDataSource {
public:
    // Children and menu items by tag, all in one place.
    enum {
        kTagRoomList = 3000,
        kTagRulePanel = 3001,
        kTagCellItem = 3002,
        kTagQuickStart = 3003,  // a menu item
        kTagRule = 3004,        // a menu item
        kTagRoomTip = 3005,
    };
    // Tutorial bits of the user: the first visit's guide seen, the out-of-gold guide seen.
    static constexpr int kFirstVisitBit = 0x100, kOutOfGoldBit = 0x200;
    static constexpr int kPulseSeconds = 120;
    static constexpr float kListMargin = 40, kCellHeight = 320, kListBelowCentre = 220;
    static constexpr float kTipInset = 20, kTipAboveCentre = 144, kRuleInset = 20, kRulePanelLeft = 100;
    static constexpr float kQuickStartRight = 170;
    static constexpr float kRulePadding = 20, kRuleLineGap = 6;
    static constexpr int kRuleFont = 30, kGuideFont = 30, kReliefFont = 32;
    static constexpr float kToastSeconds = 2.0f, kFailureToastSeconds = 1.5f;

    // The room in an engine scene: the damaged-files message when its sheets did not load, null when it
    // cannot be made otherwise.
    static eng::Scene* scene();
    CRoomSceneEx();
    ~CRoomSceneEx() override;
    bool init() override;
    void onEnter() override;

    CGameNotify* shareGameNotify() override;
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    void OnSocketConnectAgain() override;
    void DlgSetCoachStart(tagCOACH_INFO* coach) override;
    void SetCurCoach(tagCOACH_INFO* coach) override;
    void RES_LoginRoom(void* body, int len) override;
    void RES_LogoutRoom() override;
    void OnBtnCoach(eng::Ref* sender) override;
    virtual void OnLoadFinished(float dt);

    // The room list.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellHighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellUnhighlight(MyTableView* table, MyTableViewCell* cell) override;
    void endScrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidZoom(MyScrollView*) override {}

    // The relief the server granted: the count is stored before the base grants the gold, whose wealth
    // broadcast checks the rule again at once.
    void RES_AddHelpGold(tagADD_HELP_GOLD* gold) override;
    using CRoomScene::RES_AddHelpGold;

    // Requests and their replies.
    virtual void GR_GetRoomList();
    virtual void GR_GetCoachList();
    virtual void GR_GetRewardTable(int roomId);
    virtual void GR_EnterRoom();
    void RES_GetRoomList(const std::vector<tagROOM_INFO>& rooms, bool refresh) override;
    void RES_GetCoachList(const CoachListReply& list) override;
    void RES_GetRewardTable(int level, const std::vector<tagREWARD_ITEM>& rows) override;
    void RES_EnterRoom(tagS_ENTER_ROOM* reply) override;
    void OnRoomClose() override;
    void OB_UpdateWealth(eng::Ref* sender) override;

    // The cards, the coach and the starts.
    virtual int CalcDefaultRoomID();
    virtual void SetDefaultRoom();
    virtual void ReloadRoomItem();
    virtual void SetDefaultCoach();
    virtual void OnStartGame();
    virtual void OnBtnRoomItem(CRoomItem* item);
    virtual void OnBtnQuickStart(eng::Ref* sender);
    virtual void OnBtnRuleDown(eng::Ref* sender);
    virtual void OnBtnRuleUp(eng::Ref* sender);

    // The guides and the shop.
    virtual void onShowGoldLayer(eng::Ref* sender, unsigned int how);
    virtual void OnGuideGoToTZ(eng::Ref* sender, unsigned int how);
    virtual void onGuideStartGame(eng::Ref* sender, unsigned int how);
    // A login reply the room cannot read: told, then back to the hall.
    virtual void OnLoginRefusedOK(eng::Ref* sender, unsigned int how);

    CRoomDataEx& GetRoomDataEx() override { return m_RoomData; }
    MyTableView* GetRoomList();
    // The card of a room, when its cell is alive.
    CRoomItem* GetRoomItem(int roomId);
    float GetCellWidth() const { return m_fCellWidth; }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsGoingToChallenge() const { return m_bGoToTZ; }

    using CRoomScene::init;
    using CRoomScene::onEnter;

protected:
    // The table of this visit through the scene factory; false (and a toast) when there is none.
    bool PushTable(bool restart);
    int RoomCount() const;
    // The first visit's tip pointing at the quick start, which it copies.
    void ShowFirstVisitGuide();
    // Out of gold with the day's relief used: the shop, or gold earned in the Challenge.
    void ShowOutOfGoldGuide();
    void ShowReliefDialog(const tagADD_HELP_GOLD& gold);

    CRoomDataEx m_RoomData;
    float m_fCellWidth = 0;
    bool m_bLoaded = false;
    bool m_bGoToTZ = false;
    // The first-visit guide is open: it stands in for the quick start until its button is pressed.
    bool m_bFirstGuideOpen = false;
};

}  // namespace GameCB
