// The legacy stack's Versus lobby: the rooms as cards in a horizontal list over a bottom panel whose top edge
// an arrow notches under the selected card, the coach button and figure, the rules tip, the rewards of the
// selected room and the start; the room list first, the room log-in after it, and the legacy table or rest
// scene in its place once a room is entered.
#pragma once

#include <vector>

#include "game/legacy/base/CbBaseScene.h"
#include "game/legacy/core/CbScenes.h"
#include "game/table/dialogs/CDlgSetCoachListener.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "game/ui/widgets/MyTableView.h"

namespace eng {
class ClippingNode;
class MenuItem;
class Sprite;
}  // namespace eng
class CbCoachBtnSprite;
class CbCoachSprite;

class CbRoomScene : public CbBaseScene,
                    public legacy::ICbRoomScene,
                    public CMainTopLayerListener,
                    public CDlgSetCoachListener,
                    public MyTableViewDataSource,
                    public MyTableViewDelegate {
public:
    // Children by tag, all in one place (menu items: kTagCoachBtn, kTagRule, kTagStart).
    enum {
        kTagSetCoach = 3005,
        kTagClip = 3006,
        kTagRulePanel = 3007,
        kTagRuleText1 = 3008,
        kTagRuleText2 = 3009,
        kTagRoomList = 3010,
        kTagCellLight = 3011,
        kTagReward0 = 3012,  // up to 3019: the icons and their counts
        kTagRewardPeriod = 3020,
        kTagGuide = 3021,
        kTagCellItem = 3030,
        kTagCoachBtn = 3031,
        kTagRule = 3032,
        kTagStart = 3033,
        kTagTopBar = 3034,
        kTagCoachFigure = 3035,
        kTagTitle = 3036,
    };
    // Tutorial bits of the user: the first visit's guide seen, the out-of-gold guide seen.
    static constexpr int kFirstVisitBit = 0x100, kOutOfGoldBit = 0x200;
    static constexpr int kCellsShown = 3;
    static constexpr float kCellHeight = 320, kPanelHeight = 264, kPanelInset = 20, kPanelBottom = 5;
    static constexpr float kListBottom = 300, kArrowBelowTop = 12;
    static constexpr float kFirstLine = 0.595f, kSecondLine = 0.825f, kLineBottom = 25;
    static constexpr float kLightBottom = 37, kRewardRow = 40;
    static constexpr float kRuleBoardWidth = 528, kRuleBoardHeight = 180;
    static constexpr float kEnterDelay = 0.2f, kRegisterAgain = 0.5f, kResumeReturn = 0.05f;
    static constexpr float kListWaitDelay = 0.1f, kListWaitTimeout = 15.0f;
    static constexpr float kToastSeconds = 1.0f, kLogoutToastSeconds = 2.0f;
    static constexpr int kRuleFont = 30, kRewardFont = 28, kGuideFont = 30, kReliefFont = 32;
    static constexpr const char* kSelectKey = "CbRoomSelectIndex";
    static constexpr const char* kCoachKey = "Cb_Coach";

    // The room in an engine scene; null when it cannot be made.
    static eng::Scene* scene();
    static CbRoomScene* create();
    CbRoomScene();
    ~CbRoomScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onResume() override;
    // The back key logs out of the room (the hall follows the reply).
    void keyBackClicked() override;

    // Requests.
    virtual void loginRoom();
    virtual void logoutGame();
    virtual void getRoomList(float dt);
    virtual void registerAgain(float dt);

    // Replies from the legacy handler.
    void NTF_GetRoomInfo(const std::vector<ZP_ROOM_INFO>& rooms) override;
    void NTF_GetRoomInfo_NO() override;
    void NTF_LoginGame_OK(const GameCB::LoginReply& reply) override;
    void NTF_LoginGame_NO() override;
    void NTF_Get_CoachList_OK() override;
    void NTF_EnterRoom_OK(const GameCB::tagS_ENTER_ROOM& reply) override;
    void NTF_EnterRoom_NO() override;
    void NTF_Logout_Game_OK() override;
    void NTF_Logout_Game_NO() override;
    void NTF_GetTalent_OK(int) override {}
    void NTF_GetTalent_NO() override {}
    void NTF_UpdateWealth() override;
    void NTF_ReWardTable() override;
    void NTF_AddHelpGold(const ZP_HELP_INFO& rule) override;

    // Buttons.
    virtual void onStart(eng::Ref* sender);
    virtual void onSetting(eng::Ref* sender);
    virtual void onShowRule(eng::Ref* sender);
    virtual void onHideRule(eng::Ref* sender);
    virtual void onShowGoldLayer(eng::Ref* sender, unsigned int how);
    virtual void onCancelShowGoldLayer(eng::Ref*, unsigned int) {}
    virtual void onGuide_0(eng::Ref* sender, unsigned int how);
    virtual void onGuide_1(eng::Ref* sender, unsigned int how);
    virtual void onGuide_2(eng::Ref* sender, unsigned int how);

    // The coach dialog.
    void DlgSetCoachSave(tagCOACH_INFO* coach) override;
    void DlgSetCoachStart(tagCOACH_INFO* coach) override;

    // The top bar: back logs out as the back key does, add-gold opens the gold shop; the others have nothing
    // to open in this stack.
    void MainTopLayerListener_onBack() override;
    void MainTopLayerListener_onAddGold() override;

    // The selection.
    virtual void showEnterRoom(int position);
    virtual void showCoachInfo(bool fromList);
    virtual int getDefaultRoomIndex();
    virtual void updateTableOffset(int position);
    virtual void updateTableDefaultOffset(int position);
    virtual void updateTopLine();
    // The rooms' order: level, then room id.
    static bool get_room_info_callback(const ZP_ROOM_INFO& a, const ZP_ROOM_INFO& b);

    // The room list.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellHighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellUnhighlight(MyTableView* table, MyTableViewCell* cell) override;
    void endScrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidZoom(MyScrollView*) override {}

    // State for tests.
    MyTableView* getRoomList();
    int getSelectedPosition() const { return m_nSelected; }
    eng::Sprite* getArrow() const { return m_pArrow; }
    eng::Sprite* getNotch() const { return m_pNotch; }
    CbCoachBtnSprite* getCoachButton() const { return m_pCoachBtn; }
    CbCoachSprite* getCoachFigure() const { return m_pCoachFigure; }
    float getCellWidth() const { return m_fCellWidth; }
    bool isGoingToChallenge() const { return m_bGoToTZ; }

    using CbBaseScene::init;
    using CbBaseScene::onEnter;

private:
    void buildPanel();
    void buildButtons();
    int roomCount() const;
    // The light of a cell's card, or null.
    eng::Node* lightOf(MyTableViewCell* cell);
    void showFirstVisitGuide();
    void showOutOfGoldGuide();
    void showReliefDialog(const ZP_HELP_INFO& rule);
    void replaceWithNext(eng::Scene* next);
    // Unregisters from the legacy handler when still registered.
    void forget();

    MyTableView* m_pTable = nullptr;
    int m_nSelected = -1;
    float m_fCellWidth = 0, m_fPanelWidth = 0;
    eng::Sprite* m_pArrow = nullptr;  // hidden: where the notch is
    eng::Sprite* m_pNotch = nullptr;  // the clipping node's stencil, following the arrow
    CbCoachBtnSprite* m_pCoachBtn = nullptr;
    CbCoachSprite* m_pCoachFigure = nullptr;
    eng::Node* m_pTitle = nullptr;
    bool m_bGoToTZ = false;
    bool m_bLeavingForHall = false;
};
