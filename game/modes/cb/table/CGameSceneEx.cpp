// The Versus table: setup and entry, the stamina check before a hand, the start and the restore, the end
// of a hand, talents, the own record on the bar, the auto-play notes, the player tip and the daily task.
#include "game/modes/cb/table/CGameSceneEx.h"

#include <cstring>

#include "engine/base/Log.h"
#include "game/modes/cb/core/CGameDataEx.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/modes/cb/table/CLayerRest.h"
#include "game/platform/AudioEngine.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/table/dialogs/CPlayerInfoTip.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"

namespace GameCB {

namespace {

// Runs a Versus table from the seating of the player to the end of each hand, on top of the shared
// table scene. GR_Start either opens the rest layer or goes on to GR_Continue, which checks the
// stamina before it asks for a hand. Start, restore and hand-end messages are first mapped to a
// form by CTableStateEx and then passed, inside EnterWith, to a longer overload of the same name.
// The Draw overrides let the base draw first and then give the Versus part of the outcome to
// DrawVersus. The own record sits in the table's data and is copied back to the room's data.
CGameScene::TableSetup versusSetup() {
    CGameScene::TableSetup setup;
    setup.notify = []() -> CGameNotify* { return Singleton<CGameNotifyEx>::instance(); };
    // The rest layer's tip letters.
    setup.sheets = {"g_tipani.plist"};
    setup.firstRequest = schedule_selector(CGameSceneEx::GR_Start);
    return setup;
}

}  // namespace

CGameSceneEx::CGameSceneEx() : CGameScene(GAME_TYPE_CB, versusSetup()) {}

CGameSceneEx::~CGameSceneEx() = default;

CGameSceneEx* CGameSceneEx::create(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                                   const tagROOM_INFO* roomInfo) {
    return eng::createAutoreleased<CGameSceneEx>(room, player, coach, roomInfo);
}

eng::Scene* CGameSceneEx::scene(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                                const tagROOM_INFO* roomInfo) {
    return BuildScene<CGameSceneEx>(room, player, coach, roomInfo);
}

// Takes player, room and coach out of the room's data and hands them to the other overload. The
// bool plays no part. The records are local copies passed by address, so they are good until that
// call returns and must not be kept as pointers.
eng::Scene* CGameSceneEx::scene(CRoomScene* room, bool) {
    auto* link = dynamic_cast<IVersusTableRoom*>(room);
    if (!link) {
        eng::log("GameCB::CGameSceneEx: a Versus table asked for without a Versus room");
        return nullptr;
    }
    const CRoomDataEx& data = link->GetRoomDataEx();
    const tagPLAYER_INFO player = data.m_PlayerInfo;
    // A player seated again after a new login names no room in his record: the room chosen is the one.
    const int roomId = player.RoomID > 0 ? player.RoomID : data.m_nSelRoomID;
    const tagROOM_INFO info = data.GetRoomInfoByID(roomId);
    // A record with room ID 0 is how the lookup's miss is recognised here.
    if (info.RoomID == 0) {
        eng::log("GameCB::CGameSceneEx: room %d is not among the rooms of the list", roomId);
        return nullptr;
    }
    // The coach falls back as the room does: with CoachID 0 in the record and 7 as the current
    // coach, coach 7 is looked up.
    const tagCOACH_INFO coach = data.GetCoachInfo(player.CoachID > 0 ? player.CoachID : data.m_nCurCoachID);
    return scene(room, &player, &coach, &info);
}

bool CGameSceneEx::init(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                        const tagROOM_INFO* roomInfo) {
    if (!player || !roomInfo) return false;
    // Set before InitSeat, so that RoomData() already answers with the room's data in whatever
    // runs during the seating. A room that is no Versus room leaves the link null, and the table
    // then works on m_ownRoomData.
    m_pRoomLink = dynamic_cast<IVersusTableRoom*>(room);
    if (!InitSeat(room, *player, coach)) return false;
    if (m_pGameSet) m_pGameSet->BTN_EnableComputer(true, true);
    // The rank and the task buttons go to the second menu, which stays usable over the rest layer while the
    // main menu with the seats' buttons stays under it.
    for (int tag : {kTagRank, kTagTask}) {
        // The base's lookup is named outright because the override also searches the second menu,
        // where the item is about to go.
        eng::MenuItem* item = CGameScene::MenuItem(tag);
        if (!item) continue;
        // The extra reference keeps the item alive between the two menus: removal from the first
        // may drop the last one. The release below balances it once the second menu has the item.
        item->retain();
        item->removeFromParent();
        AddMenuItem2(item, 0, tag);
        item->release();
    }
    CTableStateEx* state = GetTableStateEx();
    // The state gets the counter's address, not its value, so it shares one number with
    // ShowRestLayer, which reads it through RoomData(). The room's data must live as long as the
    // state uses that address.
    state->BindRestSeconds(&RoomData().m_nRestSec);
    m_bRestFirst = state->OnEnterTable(*player, *roomInfo).restFirst;
    return true;
}

eng::MenuItem* CGameSceneEx::MenuItem(int tag) {
    if (eng::MenuItem* item = CGameScene::MenuItem(tag)) return item;
    return MenuItem2(tag);
}

// The cast is unchecked. It holds because CreateData makes a CGameDataEx; GetTableStateEx leans on
// CreateTableState in the same way. Change a factory and its getter together.
CGameDataEx* CGameSceneEx::GetDataEx() const {
    return static_cast<CGameDataEx*>(m_pData);
}

CTableStateEx* CGameSceneEx::GetTableStateEx() const {
    return static_cast<CTableStateEx*>(GetTableState());
}

// Gives a reference in both cases, so callers need no null test. Once BackToMainScene has cleared
// the link, writes go to the table's own copy and no longer reach the room.
CRoomDataEx& CGameSceneEx::RoomData() {
    return m_pRoomLink ? m_pRoomLink->GetRoomDataEx() : m_ownRoomData;
}

CGameData* CGameSceneEx::CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return CGameDataEx::create(userId, avatarId, name, coach);
}

CTableState* CGameSceneEx::CreateTableState(CGameData& data) {
    return new CTableStateEx(static_cast<CGameDataEx&>(data));
}

CLayerPlayerInfo* CGameSceneEx::CreateLayerPlayerInfo() {
    return parts::MakePlayerBar(this);
}

CDlgGameResult* CGameSceneEx::CreateGameWinDlg() {
    return parts::MakeResultDialog(&GetDataEx()->m_RoomInfo);
}

CDlgBuyHP* CGameSceneEx::CreateBuyHPDlg() {
    const CGameDataEx& d = *GetDataEx();
    return CDlgBuyHP::create(CDlgBuyHP::kPayGold, d.m_HP, d.m_MaxHP, d.m_RoomInfo.HandHP);
}

void CGameSceneEx::LoadResource() {
    CGameScene::LoadResource();
}

void CGameSceneEx::UnloadResource() {
    CGameScene::UnloadResource();
}

void CGameSceneEx::Reset() {
    CGameScene::Reset();
    if (m_pGameSet) m_pGameSet->BTN_EnableComputer(false, false);
}

void CGameSceneEx::onEnter() {
    CGameScene::onEnter();
    SetPulseTime(kPulseSeconds);
    UpdatePlayerInfo(1);
}

void CGameSceneEx::onExit() {
    CGameScene::onExit();
    const tagPLAYER_INFO& own = GetDataEx()->m_PlayerInfo[1];
    // An own seat without a user (ID 0) is not copied, as it would wipe the record from which
    // scene() builds the next table.
    if (own.UserID != 0) RoomData().m_PlayerInfo = own;
}

void CGameSceneEx::GR_Start(float) {
    GR_GetRewardTable();
    GR_UpdateRoomInfo();
    GR_GetWealth();
    // Seated between two hands (a new login while in the room): the player chooses to go on.
    if (m_bRestFirst)
        ShowRestLayer();
    else
        GR_Continue();
}

// True also covers the low-stamina case, where no hand was asked for and OnShowHPLow took over;
// false means the base declined.
bool CGameSceneEx::GR_Continue() {
    if (!GetTableStateEx()->StaminaCovers()) {
        OnShowHPLow();
        return true;
    }
    if (!CGameScene::GR_Continue()) return false;
    // The base closed every stacked layer, the rest layer with them.
    LowerFromRest();
    // A hand's end leaves the rest layer scheduled. Without this it would open during the new hand
    // and close the other layers as it came.
    unschedule(schedule_selector(CGameSceneEx::ShowRestLayer));
    GR_EnterGame();
    return true;
}

int CGameSceneEx::GR_EnterGame() {
    SendUser(cb::kWaitEnterGame, cb::kMsgEnterGame, 16);
    return 1;
}

void CGameSceneEx::RES_EnterGame() {
    CloseRestLayer();
    DrawVersus(GetTableStateEx()->OnEntered());
    // Comes after DrawVersus, so that Reset's BTN_EnableComputer(false, false) has the last word
    // even when the outcome has just enabled the button.
    Reset();
    ShowWaitAni(true);
}

// Decides in two steps. Relief is considered when the room's deposit passes the test against the
// lowest deposit of the list, and checkHelpInfo runs in that case alone; a nonzero answer counts
// as relief asked. LowStaminaAction then either ends the matter or lets the dialog open, whose OK
// leads to the potions.
void CGameSceneEx::OnShowHPLow() {
    CGameDataEx& d = *GetDataEx();
    const tagROOM_INFO& room = d.m_RoomInfo;
    const bool triesRelief = LowStaminaTriesRelief(room.Deposit, RoomData().LowestDeposit());
    bool reliefAsked = false;
    if (triesRelief)
        reliefAsked =
            checkHelpInfo(d.m_HP, room.HandHP, d.m_PlayerInfo[1].HelpCount, &RoomData().m_HelpInfo) != 0;
    if (LowStaminaAction(triesRelief, reliefAsked) == LowStaminaStep::kNothing) return;
    showMustDialog(NeedDialogText(room.HandHP).c_str(), callfuncOU_selector(CGameSceneEx::OnHPLowOK), nullptr,
                   false);
}

void CGameSceneEx::OnHPLowOK(eng::Ref*, unsigned int) {
    AudioEngine::shareAudioEngine()->playPressEffect();
    GR_GetDrug();
}

// The view fields are bit sets in which bit v stands for view v, and view 1 is the own seat. With
// computerViews 5 (binary 101) views 0 and 2 are marked; with 2 nothing is, because the own seat
// is skipped there. offlineViews has no such exception. An outcome that was not applied draws
// nothing.
void CGameSceneEx::DrawVersus(const CTableStateEx::VersusOutcome& o) {
    if (!o.applied) return;
    if (o.recordViews & 2) UpdatePlayerInfo(1);
    if (o.roomRecord) RoomData().m_PlayerInfo = GetDataEx()->m_PlayerInfo[1];
    if (o.computerButton && m_pGameSet) m_pGameSet->BTN_EnableComputer(true, true);
    for (int v = 0; v < 3; ++v) {
        if ((o.computerViews & (1 << v)) && v != 1) SetPlayerComputer(v, true);
        if (o.offlineViews & (1 << v)) SetPlayerOffline(v, true);
    }
    if (o.ownComputerCancelled) SendNote(table::kNoteComputerOff, true);
}

void CGameSceneEx::NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) {
    if (!start || !players || !coaches) return;
    CTableStateEx::StartForm f;
    if (!CTableStateEx::MapStart(*start, players, coaches, GetMyUserID(), f)) return;
    ShowPlayerInfo(false);
    ShowWaitAni(false);
    // Inside the lambda the argument list picks the long overload, so this is no recursion. The
    // form is captured by reference and must be used before this method returns; the lambda must
    // not be stored for later.
    EnterWith(f, [&] {
        NTF_GameStart(f.userIds, f.avatarIds, f.voices, f.names, f.worthTitles, f.coaches, f.ownChair, f.hp,
                      f.rp, f.rankScore, f.comboWins, f.bidTime, f.firstPlayTime, f.playTime, f.baseScore,
                      f.currentChair, f.luckCard, f.ownCards);
    });
}

void CGameSceneEx::DrawStart(const CTableState::Outcome& o, const int* worthTitles) {
    CGameScene::DrawStart(o, worthTitles);
    DrawVersus(CTableStateEx::Versus(o));
}

void CGameSceneEx::NTF_GameDXXW(tagGAME_TABLE_INFO* snapshot, tagPLAYER_INFO* players,
                                tagCOACH_INFO* coaches) {
    if (!snapshot || !players || !coaches) return;
    ShowPlayerInfo(false);
    SendNote(table::kNoteRestored, false);
    CTableStateEx::RestoreForm f;
    if (!CTableStateEx::MapRestore(*snapshot, players, coaches, GetMyUserID(), f)) return;
    // Closed after the mapping has succeeded: a snapshot that cannot be mapped leaves an open rest
    // layer and its buttons in place.
    CloseRestLayer();
    EnterWith(f, [&] {
        NTF_GameDXXW(f.userIds, f.avatarIds, f.voices, f.names, f.coaches, f.ownChair, f.hp, f.rp,
                     f.rankScore, f.comboWins, f.bidTime, f.firstPlayTime, f.playTime, f.clockLeft,
                     f.baseScore, f.currentChair, f.luckCard, f.tableStatus, f.bankerChair, f.bid,
                     f.multiplier, f.doublings, f.lastChair, &f.currentPlay, f.ownCards, f.cardCounts,
                     f.bottomCards, f.talentFlags);
    });
}

void CGameSceneEx::DrawRestore(const CTableState::Outcome& o, const int* talentFlags) {
    CGameScene::DrawRestore(o, talentFlags);
    DrawVersus(CTableStateEx::Versus(o));
}

void CGameSceneEx::NTF_GameWin(tagGAME_WIN_RESULT* result) {
    if (!result || !(GetStatus() & kRunning)) return;
    ShowPlayerInfo(true);
    // Kept before EnterWith because DrawHandEnd is not given the message, yet fills the result
    // dialog from it.
    m_LastResult = *result;
    const CTableStateEx::HandEndForm f =
        CTableStateEx::MapHandEnd(*result, GetMyChairNO(), GetDataEx()->m_RoomInfo.HandCost);
    EnterWith(f, [&] {
        // The form is const, so the cards go through a local array. The copy takes three full rows
        // of kMaxHandCards ints, and f.cards must be at least that large.
        int cards[3][kMaxHandCards];
        std::memcpy(cards, f.cards, sizeof cards);
        NTF_GameWin(f.win, f.hpChange, f.scoreShown, f.hp, f.rp, f.rankScore, f.comboWins, cards, f.sound);
    });
}

void CGameSceneEx::DrawHandEnd(const CTableState::Outcome& o, bool win, int hpChange, bool sound) {
    CGameScene::DrawHandEnd(o, win, hpChange, sound);
    const CTableStateEx::VersusOutcome& part = CTableStateEx::Versus(o);
    if (!part.applied) return;
    DrawVersus(part);
    if (CDlgGameResult* dlg = GetGameWinDlg())
        parts::ResultFill(dlg, GetDataEx()->m_PlayerInfo, &m_LastResult);
    if (m_pGameSet) m_pGameSet->BTN_EnableComputer(false, false);
    // If the player does nothing, the rest layer comes by itself after kRestAfter, 30 seconds.
    // GR_Continue, RES_LeaveGame and OnRoomClose each cancel it. An outcome that was not applied
    // returns above and schedules nothing.
    scheduleOnce(schedule_selector(CGameSceneEx::ShowRestLayer), kRestAfter);
}

void CGameSceneEx::DrawTalent(const CTableState::Outcome& o, tagTRIGGER_TALENT* trigger) {
    CGameScene::DrawTalent(o, trigger);
    DrawVersus(CTableStateEx::Versus(o));
}

void CGameSceneEx::NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) {
    CGameScene::NTF_TriggerTalent(trigger);
}

void CGameSceneEx::UpdatePlayerInfo(int view) {
    if (view != 1 || !GetTableStateEx()->StoreOwnFigures()) return;
    CGameDataEx& d = *GetDataEx();
    tagPLAYER_INFO& own = d.m_PlayerInfo[1];
    // Looked up with find, since operator[] would insert an empty entry for a level whose rows
    // have not come. Such a level uses the static empty list, which outlives the reference to it;
    // RES_GetRewardTable calls this method again when rows arrive.
    const auto it = RoomData().m_RewardItems.find(d.m_RoomInfo.Level);
    static const std::vector<tagREWARD_ITEM> kNone;
    const std::vector<tagREWARD_ITEM>& rows = it == RoomData().m_RewardItems.end() ? kNone : it->second;
    parts::BarCounters(m_pPlayerInfo, own.GameCount, NextThreshold(rows, cb::kRewardBout, own.GameCount),
                       own.ComboWins, NextThreshold(rows, cb::kRewardCombo, own.ComboWins));
    if (CLayerRest* rest = GetRestLayer()) rest->UpdatePlayerInfo(&own);
}

void CGameSceneEx::OnPlayerOffline(float) {
    const int turn = m_pData ? m_pData->m_Turn : -1;
    // Leaves views 0 and 2. This also keeps the index into m_Offline in range, and a table without
    // data counts as turn -1.
    if (turn < 0 || turn > 2 || turn == 1) return;
    SendNote(m_pData->m_Offline[turn] ? table::kNoteOtherOffline : table::kNoteOtherOnline, false);
}

void CGameSceneEx::OnBtnComputer(eng::Ref* sender) {
    // The flag is read before the base's handler, which may change it. Pressing while auto-play is
    // already on sends no second note; OnComputerCancel mirrors this for switching off.
    if (m_pData && !m_pData->m_Computer[1]) SendNote(table::kNoteComputerOn, true);
    CGameScene::OnBtnComputer(sender);
}

void CGameSceneEx::OnComputerCancel() {
    if (m_pData && m_pData->m_Computer[1]) SendNote(table::kNoteComputerOff, true);
    CGameScene::OnComputerCancel();
}

void CGameSceneEx::OnBtnPlayerDown(eng::Ref* sender) {
    CGameScene::OnBtnPlayerDown(sender);
    auto* tip = dynamic_cast<CPlayerInfoTip*>(m_pPlayerTip);
    if (!tip) return;
    int view = -1;
    for (int v = 0; v < 3; ++v)
        if (sender && sender == GetHead(v)) view = v;
    if (view < 0) return;
    CGameDataEx& d = *GetDataEx();
    tagPLAYER_INFO& seat = d.m_PlayerInfo[view];
    if (seat.UserID < 1) return;
    // Another seat shows the level and worth of its own record together with its coach. The own
    // seat below takes them from the session's user, 0 when there is none, and shows the wealth
    // instead of a coach.
    if (view != 1) {
        tip->UpdatePlayerInfo(seat.NickName, seat.Level, seat.ClubID, seat.WorthTitle, &d.m_Coach[view]);
        return;
    }
    Global* g = Global::instance();
    tagWEALTH wealth = g->GetWealth();
    const ::UserInfo* user = g->UserInfo.get();
    tip->UpdatePlayerInfo(seat.NickName, user ? user->LevelID : 0, seat.ClubID, user ? user->PriceID : 0,
                          &wealth);
}

// Never changes the scene: it clears the pending flag and tells the player where he stands. Task
// scene 2 gives kHereText, any other number kElsewhereText.
void CGameSceneEx::MenuTaskGo() {
    Global* g = Global::instance();
    g->TaskGoPending = false;
    const bool here = PlaysTaskScene(g->TaskInfo.TaskSence);
    Toast::show(here ? kHereText : kElsewhereText, kTaskToast, this);
}

}  // namespace GameCB
