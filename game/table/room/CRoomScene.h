// The base of every online mode's room: login on first entry, the lobby top bar, the table picture with
// the mode's title and the coach board, the coach choice, logout and the return to the hall.
#pragma once

#include <string>
#include <vector>

#include "game/rules/CoachInfo.h"
#include "game/table/CSKScene.h"
#include "game/table/dialogs/CDlgSetCoachListener.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "game/ui/widgets/MyTableView.h"

namespace eng {
class Action;
class MenuItem;
class Node;
}  // namespace eng
class CDlgSetCoach;

// The start buttons' endless attention animation: a 3 s rest, then a shake to 5°, -5° and back.
eng::Action* CreateStartBtnAction();

// A mode's room derives from this, supplies shareGameNotify and OnBtnCoach, and pushes its table
// scene over the room for each game; the table pops back to it, and the room stays logged in.
class CRoomScene : public CSKScene,
                   public virtual CGameNotifyRoom,
                   public CMainTopLayerListener,
                   public CDlgSetCoachListener {
public:
    // Tags of the room's children and menu items, all in one place.
    enum { kTagCenterBg = 2000, kTagCoachBtn = 2001, kTagTopBar = 2002, kTagSetCoach = 2003 };
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kTitleAbove = 155, kTableRaise = 30, kBoardBelow = 225, kBoardLeft = 20;
    static constexpr const char* kBusyText = "玩家不存在, 或者房间繁忙, 刷新至房间场景";

    // The mode's own sheets (modeSheets) load after the rooms' common ones and unload before them.
    explicit CRoomScene(enGAME_TYPE type, std::vector<std::string> modeSheets = {});
    ~CRoomScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Sends the logout, queued behind a reply still awaited. The key reaches the room only while no
    // layer is stacked over it (a stacked panel or dialog takes it first).
    void keyBackClicked() override;

    virtual eng::Node* GetCenterBg();
    virtual eng::MenuItem* GetCoachBtn();
    void DlgSetCoachSave(tagCOACH_INFO* coach) override;
    // The modes start a match with the chosen coach; here it is only kept.
    void DlgSetCoachStart(tagCOACH_INFO* coach) override;
    virtual void SetCurCoach(tagCOACH_INFO* coach);
    virtual void UpdateTopPlayerInfo();
    // Opens the coach choice unless it is open already, then gives it the grid, the coaches and the
    // current one.
    virtual void OpenSetCoachDlg(int unlocked, int total, int coachId, tagCOACH_INFO* coaches, int n);
    // The open coach choice, or null.
    CDlgSetCoach* GetSetCoachDlg();

    void MainTopLayerListener_onHead() override;
    void MainTopLayerListener_onAddDiamond() override;
    void MainTopLayerListener_onAddMedal() override;
    void MainTopLayerListener_onAddGold() override;
    void MainTopLayerListener_onFirstPay() override;
    void MainTopLayerListener_onBack() override;

    virtual void GR_LoginRoom();
    void RES_LoginRoom(void* body, int len) override;
    virtual void GR_LogoutRoom();
    void RES_LogoutRoom() override;
    virtual void OnBtnCoach(eng::Ref* sender) = 0;

    // Table requests (wait ids above 3999) are the table's; a busy room or a missing player drops the
    // room's registration and request state. Non-zero when handled.
    int NTF_ResponseFailed(int waitId, int result, void* body, int len) override;
    // Forgets the registration and the request state; the modes log in again.
    void OnSocketConnectAgain() override;
    // Leaves the mode: unregisters, drops the connection and replaces the scene with the hall (or the
    // start scene while there is no hall), at once when immediate, else under a slide from the left.
    void BackToMainScene(bool immediate) override;

    void LoadResource() override;
    void UnloadResource() override;

    bool IsLoggedIn() const { return m_bLoggedIn; }
    CMainTopLayer* GetTopBar();
    // The settings key that keeps a mode's chosen coach: its row's in the list of modes, the League's for a
    // type without one.
    static const char* CoachKey(enGAME_TYPE type);

    using CSKScene::init;
    using CSKScene::onEnter;

protected:
    // A cell for a row of the mode's card list: one the list gives back, emptied, else a new one.
    static MyTableViewCell* EmptyCell(MyTableView* table);
    // The card of the list's cells in use (their child tagged tag) that match accepts, or null.
    template <typename Item, typename Match>
    static Item* ShownItem(MyTableView* list, int tag, Match&& match) {
        if (!list) return nullptr;
        for (MyTableViewCell* cell : list->usedCells()) {
            auto* item = dynamic_cast<Item*>(cell->getChildByTag(tag));
            if (item && match(*item)) return item;
        }
        return nullptr;
    }
    // A request to the mode's server, the room waiting on its answer as waitId.
    void SendRequest(int waitId, int msgId, const void* body, int size);
    // A button of one frame on the room's menu at a place; null when its frame is missing.
    eng::Node* AddButton(const char* frame, eng::SEL_MenuHandler action, int tag, const eng::Point& at);

    bool m_bLoggedIn = false;

private:
    std::vector<std::string> m_ModeSheets;
    // The notification singleton this room registered with, told when the room goes away while still
    // registered (a switch to offline play replaces the room without leaving the mode).
    CGameNotify* m_pRegistered = nullptr;
};
