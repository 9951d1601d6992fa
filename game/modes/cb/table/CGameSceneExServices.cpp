// The Versus table's services around the hands: the rest layer, the room's record and the once-a-second
// countdowns with their tips, period awards, potions, relief, the period ranking, leaving, the room closing
// and the failures of its requests.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/modes/cb/core/CGameDataEx.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/modes/cb/table/CGameSceneEx.h"
#include "game/modes/cb/table/CLayerRest.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/platform/StringUtils.h"
#include "game/table/CGameNotify.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameCB {

namespace {

// Handles what surrounds the hands of a Versus table. The GR_ methods mostly fill a zeroed request
// body and send it under a wait ID, and the RES_ and NTF_ methods take what the server reports. A
// room record starts UpdateSecond, which then feeds the rest layer, the ranking dialog and the
// rising tips from one outcome of the state each second. While the rest layer is open, the task
// board and the second menu are raised over it, and their old places are kept for LowerFromRest.
// The ways out of the table meet in RES_LeaveGame, which does its work once.
struct RoomRequest {
    int RoomID;
    char Reserved[16];
};
// The bodies are sent as raw bytes, so their size is part of the message: a 4-byte int and 16
// reserved bytes make 20. The checks on the other two bodies stop the build in the same way when a
// field changes the length.
static_assert(sizeof(RoomRequest) == 20, "reward table request");

struct BuyPotionRequest {
    int UserID;
    int Price;
    char Reserved[20];
};
static_assert(sizeof(BuyPotionRequest) == 28, "potion purchase request");

// First is left at zero by the sender's initialisation, while Count carries kRankingRows. Four
// ints and 16 reserved bytes make the 32 checked below.
struct RankingRequest {
    int RoomID;
    int UserID;
    int First;
    int Count;
    char Reserved[16];
};
static_assert(sizeof(RankingRequest) == 32, "period ranking request");

constexpr int kRankingRows = 100;
constexpr int kHelpFont = 32;

}  // namespace

// The format comes from the resources, so its conversions are checked before use: "d" for the
// number alone, "ds" when a text is given. A format asking for other arguments would read values
// that were never passed. A missing key yields an empty string.
std::string CGameSceneEx::KeyText(const char* key, int value, const char* text) {
    const char* format = StringUtils::getStringByKey(key);
    if (!table::HoldsConversions(format, text ? "ds" : "d")) {
        eng::log("GameCB::CGameSceneEx: \"%s\" shown unformatted, its conversions are not the table's", key);
        return format ? format : "";
    }
    return text ? table::FormatIntText(format, value, text) : table::FormatOneInt(format, value);
}

// --- The rest layer ---

CLayerRest* CGameSceneEx::GetRestLayer() const {
    // A layer that is already closing does not count, so a new rest layer can open while the old
    // one is still on its way out.
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagRestLayer && !layer->isClosing()) return dynamic_cast<CLayerRest*>(layer);
    return nullptr;
}

// Called by the timer and directly, so it first cancels a timer still pending. A rest layer
// already open is left as it is. The other layers are closed before the new one is made, and they
// stay closed even if its creation fails.
void CGameSceneEx::ShowRestLayer(float) {
    unschedule(schedule_selector(CGameSceneEx::ShowRestLayer));
    if (GetRestLayer()) return;
    CloseAllLayer(true);
    CGameDataEx& d = *GetDataEx();
    // The layer may come after the rest time has run out (30 s after a hand, rest times are often shorter):
    // it then shows no time left rather than no time at all.
    CLayerRest* rest =
        CLayerRest::create(&d.m_RoomInfo, &d.m_PlayerInfo[1], std::max(0, RoomData().m_nRestSec));
    if (!rest) return;
    rest->setTag(kTagRestLayer);
    AddTopLayer(rest, kEntranceSlide, nullptr, false);
    // The decoration starts once per scene: the one of an earlier rest layer goes first.
    StopCardDrop();
    CardDrop(rest->GetBG(), "");
    // Read after AddTopLayer, so these are the order and touch priority the layer has on the
    // table.
    RaiseOverRest(rest->getZOrder(), rest->getTouchPriority());
}

// Lowering first matters: a second raise would otherwise record the raised places as the original
// ones. With the rest layer at order 50 the board goes to 51 and the menu to 52, and the menu's
// touch priority is set one below the layer's to keep its buttons usable. If the board or the menu
// is missing, neither is moved.
void CGameSceneEx::RaiseOverRest(int restZ, int restPriority) {
    LowerFromRest();
    eng::Node* board = GetRankTaskBg();
    CCMyMenu* menu = GetMenu2();
    if (!board || !menu) return;
    m_nBoardZ = board->getZOrder();
    m_nMenu2Z = menu->getZOrder();
    m_nMenu2Priority = menu->getTouchPriority();
    reorderChild(board, restZ + 1);
    reorderChild(menu, restZ + 2);
    menu->setTouchPriority(restPriority - 1);
    m_bRaised = true;
}

// Can be called at any time: without a raise before it nothing happens, and clearing the flag
// makes a second call harmless. Board and menu are looked up again, so one that has gone since is
// skipped.
void CGameSceneEx::LowerFromRest() {
    if (!m_bRaised) return;
    m_bRaised = false;
    if (eng::Node* board = GetRankTaskBg()) reorderChild(board, m_nBoardZ);
    if (CCMyMenu* menu = GetMenu2()) {
        reorderChild(menu, m_nMenu2Z);
        menu->setTouchPriority(m_nMenu2Priority);
    }
}

void CGameSceneEx::CloseRestLayer() {
    LowerFromRest();
    if (GetRestLayer()) CloseLayerByTag(kTagRestLayer);
}

// --- The room's record and the countdowns ---

int CGameSceneEx::GR_UpdateRoomInfo() {
    Send(cb::kWaitRoomRefresh, cb::kMsgRoomList, nullptr, 0);
    return 1;
}

// The answer brings the whole list, from which the table's own room is picked by its ID. The clock
// is started even when the room is missing, and then runs on the record already held.
void CGameSceneEx::RES_UpdateRoomInfo() {
    const int id = GetDataEx()->m_RoomInfo.RoomID;
    const CTableStateEx::VersusOutcome o = GetTableStateEx()->OnRoomRecord(RoomData().GetRoomInfoByID(id));
    if (!o.applied)
        eng::log("GameCB::CGameSceneEx: room %d is missing from the room list; its record stays", id);
    schedule(schedule_selector(CGameSceneEx::UpdateSecond), kSecond);
    m_bSeconds = true;
}

void CGameSceneEx::StopSeconds() {
    unschedule(schedule_selector(CGameSceneEx::UpdateSecond));
    m_bSeconds = false;
}

// One call to OnSecond advances the state, and everything shown takes its numbers from that single
// outcome, so the rest layer and the ranking dialog agree. Tip minutes of 0 mean no tip this
// second. refreshRoom asks for a new record, whose answer comes back through RES_UpdateRoomInfo.
void CGameSceneEx::UpdateSecond(float) {
    const CTableStateEx::VersusOutcome o = GetTableStateEx()->OnSecond();
    if (!o.applied) return;
    if (CLayerRest* rest = GetRestLayer()) rest->SetRestSec(o.restSeconds);
    if (CTopLayer* dlg = RankDialog()) parts::RankSeconds(dlg, o.awardSeconds);
    if (o.awardTipMinutes > 0) ShowUpReward(KeyText(kAwardTipKey, o.awardTipMinutes), 0);
    if (o.refreshRoom) GR_UpdateRoomInfo();
    if (o.closeTipMinutes > 0) ShowUpReward(KeyText(kCloseTipKey, o.closeTipMinutes), 0);
}

int CGameSceneEx::GR_GetRewardTable() {
    RoomRequest body{};
    body.RoomID = GetDataEx()->m_RoomInfo.RoomID;
    Send(cb::kWaitRewardTable, cb::kMsgRewardTable, &body, sizeof body);
    return 1;
}

void CGameSceneEx::RES_GetRewardTable(int level, const std::vector<tagREWARD_ITEM>& rows) {
    // An empty answer keeps the rows already stored. New rows redraw the bar, because its next
    // thresholds are taken from them.
    if (rows.empty()) return;
    RoomData().InsertRoomRewardItems(level, rows);
    UpdatePlayerInfo(1);
}

// --- Awards ---

void CGameSceneEx::NTF_CalcReward(tagCALC_REWARD* award) {
    if (!award) return;
    // A rank award excludes the two tips below, while a combo and a bout award can come in one
    // message.
    if (award->Flags & cb::kAwardRank) {
        ShowCupReward(award, false);
        scheduleOnce(schedule_selector(CGameSceneEx::RankTip), kRankTipAfter);
        UpdateRankScore(award->RankScore);
        GR_UpdateRoomInfo();
    } else {
        const std::string amounts = AwardAmountsText(*award);
        if (award->Flags & cb::kAwardCombo)
            ShowUpReward(KeyText(kComboTipKey, award->Param, amounts.c_str()), 0);
        // Held back by kBoutTipAfter, 4 seconds. A combo tip shown at once rises for 3 seconds and
        // fades for 1.5, so it is already fading at the top when this one appears in the middle.
        if (award->Flags & cb::kAwardBout)
            ShowUpReward(KeyText(kBoutTipKey, award->Param, amounts.c_str()), kBoutTipAfter);
    }
    // The gold, medals and diamonds of the award are the server's: the session's wealth is asked again.
    GR_GetWealth();
}

void CGameSceneEx::RankTip(float) {
    // The percent sign is passed as the text argument, so the resource needs no literal one: a
    // share of 30 with the format "%d%s" reads "30%".
    ShowUpReward(KeyText(kRankTipKey, GetDataEx()->m_RoomInfo.AwardShare, "%"), 0);
}

void CGameSceneEx::NTF_NotEnoughPlayer(tagCALC_REWARD* notice) {
    if (!notice) return;
    ShowCupReward(notice, true);
    // Called directly, so the tip comes at once here, whereas a rank award schedules it
    // kRankTipAfter seconds later.
    RankTip(0);
    UpdateRankScore(notice->RankScore);
    GR_UpdateRoomInfo();
}

void CGameSceneEx::ShowCupReward(tagCALC_REWARD* award, bool notEnough) {
    eng::Node* panel = parts::MakeAwardPanel(award, &GetDataEx()->m_RoomInfo, notEnough);
    if (!panel) return;
    // Removed once the new panel exists, so a failed creation leaves the old one. At most one
    // panel carries this tag.
    removeChildByTag(kTagAwardPanel);
    const float right = VisibleRect::right().x;
    float y = VisibleRect::center().y;
    if (eng::MenuItem* rank = GetRankBtn()) y = rank->getPositionY() + rank->getContentSize().height * 2 / 3;
    // With its top left corner as anchor, a panel placed at the right edge starts just outside the
    // screen.
    panel->setAnchorPoint(eng::Point(0, 1));
    panel->setPosition(eng::Point(right, y));
    addChild(panel, 0, kTagAwardPanel);
    // With the edge at 960 and a panel 300 wide, the panel stops at 680, and its last 20 units
    // stay beyond the edge. It slides in for 0.2 seconds, stays 5, slides out for 0.2 and removes
    // itself.
    const float shown = right - (panel->getContentSize().width - kPanelInset);
    panel->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kPanelSlide, eng::Point(shown, y)), eng::DelayTime::create(kPanelStays),
         eng::MoveTo::create(kPanelSlide, eng::Point(right, y)), eng::RemoveSelf::create()}));
}

// The text is recorded before the label is made, so UpRewards() lists it even when the font gives
// no label. The label is added at once but hidden until its delay has passed: with a delay of 4 it
// is gone after 4 + 3 + 1.5 = 8.5 seconds.
void CGameSceneEx::ShowUpReward(const std::string& text, float delay) {
    m_UpRewards.push_back(UpReward{text, delay});
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, "fonts/cb_award.fnt");
    if (!label) return;
    label->setPosition(VisibleRect::center());
    label->setVisible(false);
    addChild(label, kUpRewardZ);
    label->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::Show::create(),
         eng::MoveTo::create(kUpRewardRise, VisibleRect::top() - eng::Point(0, kUpRewardBelowTop)),
         eng::FadeOut::create(kUpRewardFade), eng::RemoveSelf::create()}));
}

// --- Stamina: potions and relief ---

bool CGameSceneEx::GR_GetDrug() {
    if (!CGameScene::GR_GetDrug()) return false;
    std::vector<tagREWARD_ITEM> rows =
        RoomData().RewardItems(GetDataEx()->m_RoomInfo.Level, cb::kRewardPotion, kMaxPotionRows);
    RES_GetDrug(rows.data(), static_cast<int>(rows.size()));
    return true;
}

void CGameSceneEx::RES_GetDrug(tagREWARD_ITEM* rows, int n) {
    if (!rows || n < 0) return;
    // Copies at most kMaxPotionRows rows however large n is; n must not exceed what rows really
    // holds.
    const std::vector<tagREWARD_ITEM> levelRows(rows, rows + std::min(n, kMaxPotionRows));
    std::vector<tagDRUG_INFO> offers = PotionOffers(levelRows);
    CGameScene::RES_GetDrug(offers.data(), static_cast<int>(offers.size()));
}

int CGameSceneEx::GR_BuyDrug(tagDRUG_INFO* drug) {
    if (!drug) return 0;
    BuyPotionRequest body{};
    body.UserID = GetMyUserID();
    body.Price = drug->Price;
    Send(cb::kWaitBuyPotion, cb::kMsgBuyPotion, &body, sizeof body);
    return 1;
}

void CGameSceneEx::RES_BuyDrug(int hp) {
    MobClickCppHelp::logEvent("event:LeageRoomBuyPhysical");
    // Suppose 300 is held and o.hp is 800: m_HP is set back to 300 before the base is given 800,
    // so the base can show a gain of 500. Without the step back it could find 800 on both sides.
    const int before = m_pData->m_HP;
    const CTableStateEx::VersusOutcome o = GetTableStateEx()->OnBuyDrug(hp);
    // The base shows the change from the stamina before.
    m_pData->m_HP = before;
    CGameScene::RES_BuyDrug(o.hp);
    UpdatePlayerInfo(1);
}

void CGameSceneEx::RES_AddHelpGold(tagADD_HELP_GOLD* gold) {
    if (!gold) return;
    // The count first: the base's grant posts the wealth at once, and whatever checks the relief rule on it
    // must see this grant counted, or it asks for a second one.
    DrawVersus(GetTableStateEx()->OnRelief(*gold));
    // The room's copy of the record gets the same count, since scene() builds the next table from
    // that copy.
    RoomData().m_PlayerInfo.HelpCount = gold->Times;
    CSKScene::RES_AddHelpGold(gold, &RoomData().m_HelpInfo);
    ShowHelpInfo(*gold);
}

// Builds one line from white words and yellow numbers. With 50 stamina, 100 needed, the 2nd
// relief, 500 gold and 3 allowed a day, it says that 50 is short of 100, that this is the 2nd
// time, that 500 was given, and that it happens 3 times a day. Times comes from the message, the
// daily limit from the room's help data.
void CGameSceneEx::ShowHelpInfo(const tagADD_HELP_GOLD& gold) {
    CRichColorLabel* label = CRichColorLabel::create("Arial", kHelpFont);
    if (!label) return;
    const CGameDataEx& d = *GetDataEx();
    const eng::Color3B white(255, 255, 255), yellow(244, 245, 5);
    label->AddString("体力(", white, 0);
    label->AddString(std::to_string(d.m_HP).c_str(), yellow, 0);
    label->AddString(")不足", white, 0);
    label->AddString(std::to_string(d.m_RoomInfo.HandHP).c_str(), yellow, 0);
    label->AddString(",小钹第", white, 0);
    label->AddString(std::to_string(gold.Times).c_str(), yellow, 0);
    label->AddString("次为\n您补满", white, 0);
    label->AddString(std::to_string(gold.Gold).c_str(), yellow, 0);
    eng::Sprite* coin = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    coin->setScale(0.8f);
    label->AddString(coin, 0);
    label->AddString("(每日", white, 0);
    label->AddString(std::to_string(RoomData().m_HelpInfo.Most).c_str(), yellow, 0);
    label->AddString("次)", white, 0);
    showInfoDialog(label);
}

// --- The period ranking ---

CTopLayer* CGameSceneEx::RankDialog() {
    for (CTopLayer* layer : getStack())
        if (layer->getTag() == kTagRankDlg && !layer->isClosing()) return layer;
    return nullptr;
}

void CGameSceneEx::OnBtnGameRank(eng::Ref* sender) {
    CGameScene::OnBtnGameRank(sender);
    CTopLayer* dlg = RankDialog();
    // A dialog already open is used again, so another press refreshes it rather than stacking a
    // second one. Rewards and countdown are filled from data at hand; the ranking rows follow in
    // RES_GetGameRankList.
    if (!dlg) {
        dlg = parts::MakeRankDialog();
        if (!dlg) return;
        dlg->setTag(kTagRankDlg);
        AddTopLayer(dlg, kEntrancePop, nullptr, true);
    }
    std::vector<tagREWARD_ITEM> rows =
        RoomData().RewardItems(GetDataEx()->m_RoomInfo.Level, cb::kRewardRank, kMaxPotionRows);
    parts::RankRewards(dlg, rows.data(), static_cast<int>(rows.size()));
    parts::RankSeconds(dlg, GetDataEx()->m_RoomInfo.AwardSeconds);
    GR_GetGameRankList();
}

int CGameSceneEx::GR_GetGameRankList() {
    RankingRequest body{};
    body.RoomID = GetDataEx()->m_RoomInfo.RoomID;
    body.UserID = GetMyUserID();
    body.Count = kRankingRows;
    Send(cb::kWaitRanking, cb::kMsgRanking, &body, sizeof body);
    return 1;
}

void CGameSceneEx::RES_GetGameRankList(tagRANK_INFO* rows, int n) {
    // The player may have closed the dialog before the answer came, and the rows are then dropped.
    if (CTopLayer* dlg = RankDialog()) parts::RankRows(dlg, rows, n);
}

// --- Leaving and the room closing ---

void CGameSceneEx::OnGameLeave() {
    const CGameDataEx& d = *GetDataEx();
    // LeaveAction weighs three things: whether the potion dialog is open, the own seat's status
    // and the stamina left. In the first case leaving means closing that dialog and returning to
    // the rest layer, not quitting the room.
    switch (LeaveAction(GetBuyHPDlg() != nullptr, d.m_PlayerInfo[1].Status, d.m_HP)) {
        case LeaveStep::kCloseBuyDialog:
            CloseLayerByTag(kTagBuyHP);
            ShowRestLayer();
            return;
        case LeaveStep::kRefuseInHand:
            Toast::show(kInHandText, kLeaveToast, this);
            return;
        case LeaveStep::kLeaveNow:
            GR_LeaveGame();
            return;
        case LeaveStep::kConfirm:
            showMustDialog(LeaveConfirmText(d.m_HP).c_str(), callfuncOU_selector(CGameSceneEx::OnLeaveOK),
                           nullptr, true);
            return;
    }
}

void CGameSceneEx::OnLeaveOK(eng::Ref*, unsigned int) {
    GR_LeaveGame();
}

// Only asks the server. The table is left in RES_LeaveGame, so a refusal reported to
// NTF_ResponseFailed finds the player still seated.
int CGameSceneEx::GR_LeaveGame() {
    SendUser(cb::kWaitLeaveRoom, cb::kMsgLeaveRoom, 24);
    return 1;
}

void CGameSceneEx::RES_LeaveGame() {
    // The answer to the leave request, a room closing and the OK of its dialog can all lead here.
    // The guard keeps a second arrival from popping another scene.
    if (m_bLeft) return;
    GR_GetWealth();
    DrawVersus(GetTableStateEx()->OnLeaveRoom());
    m_bLeft = true;
    StopSeconds();
    unschedule(schedule_selector(CGameSceneEx::ShowRestLayer));
    SetLeaving(true);
    if (CGameNotify* notify = shareGameNotify())
        if (notify->GetGameScene() == this) notify->SetGameScene(nullptr);
    // With a room underneath, popping the table's scene uncovers it again. A table without a room
    // takes the way to the main scene instead.
    if (m_pRoom) {
        eng::Director::getInstance()->popScene();
        return;
    }
    BackToMainScene(false);
}

void CGameSceneEx::OnRoomClose(int reason) {
    // Stops every timer of the scene, including the second clock and a pending rest layer, which
    // is why the flag is cleared by hand instead of through StopSeconds. For the two reasons
    // tested below the player reads a dialog first and leaves on its OK; other reasons leave at
    // once.
    unscheduleAllSelectors();
    m_bSeconds = false;
    if (reason == cb::kResultWindowOver || reason == cb::kResultRoomClosed) {
        showMustDialog(RoomClosedText(GetDataEx()->m_HP).c_str(),
                       callfuncOU_selector(CGameSceneEx::OnRoomClosedOK), nullptr, false);
        return;
    }
    RES_LeaveGame();
}

void CGameSceneEx::OnRoomClosedOK(eng::Ref*, unsigned int) {
    RES_LeaveGame();
}

int CGameSceneEx::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    // A refused hand leaves the player the rest layer's buttons rather than an empty table; the shared
    // codes that send the table back to the room keep that path.
    if (waitId == cb::kWaitEnterGame && !table::SendsBackToRoom(result)) {
        eng::log("GameCB::CGameSceneEx: the next hand was refused (result %d)", result);
        ShowRestLayer();
        return 1;
    }
    const int handled = CGameScene::NTF_ResponseFailed(waitId, result, body, len);
    // The base has already seen the failure at this point. A refusal because a hand is running
    // shows its toast just for a leave request and is otherwise passed over. Every path of this
    // method returns 1, so failures the base did not handle show up in the log and not in the
    // return value.
    if (result == cb::kResultInGame) {
        if (waitId == cb::kWaitLeaveRoom) Toast::show(kInHandText, kLeaveToast, this);
        return 1;
    }
    if (!handled)
        eng::log("GameCB::CGameSceneEx: NTF_ResponseFailed nStatus=%d, nRequestID=%d", waitId, result);
    return 1;
}

void CGameSceneEx::BackToMainScene(bool immediate) {
    // The room goes in the same step: the table touches it no more.
    m_pRoomLink = nullptr;
    // The state holds the address of the room's rest seconds since init, so the tick that drives
    // the state has to end before the room goes.
    StopSeconds();
    CGameScene::BackToMainScene(immediate);
}

}  // namespace GameCB
