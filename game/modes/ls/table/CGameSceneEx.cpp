// The League table: setup and entry, the stamina check before a game, the start and the restore, the end of a
// game, talents, the start tip and the auto-play notes.
#include "game/modes/ls/table/CGameSceneEx.h"

#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/ls/core/CGameDataEx.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/dialogs/CDlgGameResultEx.h"
#include "game/platform/AudioEngine.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/widgets/CRichColorLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameLS {

namespace {

// Runs while the base constructor's argument is being made, before any member of CGameSceneEx
// exists, so it can only describe the table and must not touch it.
CGameScene::TableSetup leagueSetup() {
    CGameScene::TableSetup setup;
    setup.notify = []() -> CGameNotify* { return Singleton<CGameNotifyEx>::instance(); };
    setup.sheets = {"g_ls_game.plist"};
    setup.firstRequest = schedule_selector(CGameSceneEx::GR_Start);
    return setup;
}

}  // namespace

CGameSceneEx::CGameSceneEx() : CGameScene(GAME_TYPE_LS, leagueSetup()) {}

CGameSceneEx::~CGameSceneEx() = default;

CGameSceneEx* CGameSceneEx::create(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                                   const tagMATCH_INFO* match) {
    return eng::createAutoreleased<CGameSceneEx>(room, player, coach, match);
}

eng::Scene* CGameSceneEx::scene(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                                const tagMATCH_INFO* match) {
    return BuildScene<CGameSceneEx>(room, player, coach, match);
}

// Takes everything from the room, which has to be a League room with a chosen match; a null room
// fails the same test. The restart flag is not used. The player record is copied, so the table
// does not start from a pointer into the room's data.
eng::Scene* CGameSceneEx::scene(CRoomScene* room, bool) {
    auto* link = dynamic_cast<ILeagueTableRoom*>(room);
    if (!link || !link->GetStartMatch()) {
        eng::log("CGameSceneEx: a League table asked for without a League room");
        return nullptr;
    }
    const tagPLAYER_INFO player = link->GetRoomDataEx().m_PlayerInfo;
    return scene(room, &player, link->GetStartCoach(), link->GetStartMatch());
}

bool CGameSceneEx::init(CRoomScene* room, const tagPLAYER_INFO* player, const tagCOACH_INFO* coach,
                        const tagMATCH_INFO* match) {
    if (!player || !match) return false;
    // Null for a room of another kind, which is no failure: RoomData then falls back to the
    // table's own copy. It is set before InitSeat so that RoomData already answers correctly while
    // the seat is built.
    m_pRoomLink = dynamic_cast<ILeagueTableRoom*>(room);
    if (!InitSeat(room, *player, coach)) return false;
    if (m_pGameSet) m_pGameSet->BTN_EnableComputer(true, true);
    CGameDataEx* data = GetDataEx();
    // View 1 is the own seat throughout the table; views 0 and 2 are the others.
    data->m_PlayerInfo[1] = *player;
    data->m_MatchInfo = *match;
    // The stamina limit comes from the match, not from the player's record.
    data->initPlayerInfo(player->HP, match->MaxHP, player->RP, 100, player->RankScore, player->ComboWins);
    BuildRankPanel();
    return true;
}

void CGameSceneEx::BuildRankPanel() {
    eng::Scale9Sprite* panel =
        eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_game_rank_score_bg.png");
    // An empty picture has no height; 60 is then taken, so the labels still stand at half height,
    // 30.
    const float height = panel->getContentSize().height > 0 ? panel->getContentSize().height : 60;
    panel->setPreferredSize(eng::Size(kPanelWidth, height));
    panel->setPosition(VisibleRect::top() - eng::Point(0, kPanelBelowTop));
    addChild(panel, kPlayerBarZ, kTagRankPanel);
    eng::LabelTTF* points = eng::LabelTTF::create("俱乐部积分0", "Arial", kLabelFont);
    points->setAnchorPoint(eng::Point(0, 0.5f));
    points->setPosition(eng::Point(kPanelInset, height / 2));
    panel->addChild(points, 0, kTagClubPoints);
    eng::LabelTTF* position = eng::LabelTTF::create("暂无排名", "Arial", kLabelFont);
    position->setAnchorPoint(eng::Point(1, 0.5f));
    // The left text starts at 8 and grows to the right, the right one ends at 360 - 8 = 352 and
    // grows to the left. Longer texts thus grow towards each other, not over the edges.
    position->setPosition(eng::Point(kPanelWidth - kPanelInset, height / 2));
    panel->addChild(position, 0, kTagClubPosition);
}

// The labels are children of the panel, not of the table, so the panel is looked up first. Before
// BuildRankPanel has run the result is null, and the two text getters return an empty string.
static eng::LabelTTF* panelLabel(const eng::Node* table, int tag) {
    eng::Node* panel = table->getChildByTag(CGameSceneEx::kTagRankPanel);
    return panel ? dynamic_cast<eng::LabelTTF*>(panel->getChildByTag(tag)) : nullptr;
}

std::string CGameSceneEx::ClubPointsText() const {
    eng::LabelTTF* l = panelLabel(this, kTagClubPoints);
    return l ? l->getString() : std::string();
}

std::string CGameSceneEx::ClubPositionText() const {
    eng::LabelTTF* l = panelLabel(this, kTagClubPosition);
    return l ? l->getString() : std::string();
}

// The unchecked cast rests on CreateData making a CGameDataEx. GetTableStateEx rests on
// CreateTableState in the same way, so each pair has to change together.
CGameDataEx* CGameSceneEx::GetDataEx() const {
    return static_cast<CGameDataEx*>(m_pData);
}

CTableStateEx* CGameSceneEx::GetTableStateEx() const {
    return static_cast<CTableStateEx*>(GetTableState());
}

// Writes through this reference reach the room directly when there is one, which is how the own
// record gets back to it.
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
    return CDlgGameResultEx::create(&GetDataEx()->m_MatchInfo);
}

CDlgBuyHP* CGameSceneEx::CreateBuyHPDlg() {
    const CGameDataEx& d = *GetDataEx();
    return CDlgBuyHP::create(CDlgBuyHP::kPayDiamond, d.m_HP, d.m_MaxHP, d.m_MatchInfo.HandHP);
}

void CGameSceneEx::LoadResource() {
    CGameScene::LoadResource();
}

void CGameSceneEx::UnloadResource() {
    CGameScene::UnloadResource();
}

void CGameSceneEx::Reset() {
    CGameScene::Reset();
}

void CGameSceneEx::onEnter() {
    CGameScene::onEnter();
    SetPulseTime(kPulseSeconds);
    UpdatePlayerInfo(1);
    schedule(schedule_selector(CGameSceneEx::UpdateSecond));
    // Raised before the first request. That request goes out at once, so the panel need not wait
    // the first 5 s of the schedule.
    m_bLiveRank = true;
    GR_GetUserRank();
    schedule(schedule_selector(CGameSceneEx::GR_GetUserRank), kLiveRankEvery);
}

void CGameSceneEx::onExit() {
    CGameScene::onExit();
    const tagPLAYER_INFO& own = GetDataEx()->m_PlayerInfo[1];
    // The room gets the record as it stands at the end of the visit. A user id of 0 marks a record
    // that was not filled and must not overwrite the room's. The match list is reloaded
    // afterwards, so it sees the new figures.
    if (own.UserID != 0) RoomData().m_PlayerInfo = own;
    if (m_pRoomLink) m_pRoomLink->ReloadMatchItem();
}

void CGameSceneEx::GR_Start(float) {
    GR_Continue();
}

std::string CGameSceneEx::LowStaminaQuestion(int cost) {
    return table::FormatOneInt(kLowStaminaText, cost);
}

// True means the call was dealt with, not that a game was entered: with too little stamina the
// player gets the question instead. The enter request goes out only after the shared table has
// agreed to continue.
bool CGameSceneEx::GR_Continue() {
    if (!GetTableStateEx()->StaminaCovers()) {
        OnShowHPLow();
        return true;
    }
    if (!CGameScene::GR_Continue()) return false;
    GR_EnterGame();
    return true;
}

int CGameSceneEx::GR_EnterGame() {
    SendUser(GameLS::ls::kWaitEnterGame, GameLS::ls::kMsgEnterGame, 16);
    return 1;
}

void CGameSceneEx::RES_EnterGame() {
    // The state's changes are drawn before Reset clears the table. The waiting animation then runs
    // until NTF_GameStart takes it away.
    DrawLeague(GetTableStateEx()->OnEntered());
    Reset();
    ShowWaitAni(true);
}

// Asks with the match's stamina cost per game: a HandHP of 20 puts 20 into the text. Confirming
// leads through OnHPLowOK to the potion request.
void CGameSceneEx::OnShowHPLow() {
    const std::string question = LowStaminaQuestion(GetDataEx()->m_MatchInfo.HandHP);
    showMustDialog(question.c_str(), callfuncOU_selector(CGameSceneEx::OnHPLowOK), nullptr, false);
}

void CGameSceneEx::OnHPLowOK(eng::Ref*, unsigned int) {
    GR_GetDrug();
}

// Draws the League's share of a state change for entry, start, restore and game end alike. The
// view sets are bit masks, bit v for view v: 2 means the own seat, and 5 means views 0 and 2.
void CGameSceneEx::DrawLeague(const CTableStateEx::LeagueOutcome& o) {
    if (!o.applied) return;
    if (o.recordViews & 2) UpdatePlayerInfo(1);
    // Keeps the room's copy in step during the visit; onExit writes it once more at the end.
    if (o.roomRecord) RoomData().m_PlayerInfo = GetDataEx()->m_PlayerInfo[1];
    if (o.computerButton && m_pGameSet) m_pGameSet->BTN_EnableComputer(true, true);
    for (int v = 0; v < 3; ++v) {
        // The own seat is left out of the auto-play marks here, but not out of the offline marks
        // in the next line.
        if ((o.computerViews & (1 << v)) && v != 1) SetPlayerComputer(v, true);
        if (o.offlineViews & (1 << v)) SetPlayerOffline(v, true);
    }
    if (o.ownComputerCancelled) SendNote(table::kNoteComputerOff, true);
}

void CGameSceneEx::NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) {
    if (!start || !players || !coaches) return;
    CTableStateEx::StartForm f;
    // Mapping comes before any drawing, so a start it rejects leaves the table as it was.
    if (!CTableStateEx::MapStart(*start, players, coaches, GetMyUserID(), f)) return;
    ShowPlayerInfo(false);
    ShowWaitAni(false);
    // The call inside is the shared table's overload with separate values, not this method again.
    // The lambda holds f by reference, so it must run before this method returns. The League's
    // part is then drawn in DrawStart.
    EnterWith(f, [&] {
        NTF_GameStart(f.userIds, f.avatarIds, f.voices, f.names, f.worthTitles, f.coaches, f.ownChair, f.hp,
                      f.rp, f.rankScore, f.comboWins, f.bidTime, f.firstPlayTime, f.playTime, f.baseScore,
                      f.currentChair, f.luckCard, f.ownCards);
    });
}

void CGameSceneEx::DrawStart(const CTableState::Outcome& o, const int* worthTitles) {
    CGameScene::DrawStart(o, worthTitles);
    const CTableStateEx::LeagueOutcome& part = CTableStateEx::League(o);
    if (!part.applied) return;
    DrawLeague(part);
    ShowTipOnStart();
}

void CGameSceneEx::NTF_GameDXXW(tagGAME_TABLE_INFO* snapshot, tagPLAYER_INFO* players,
                                tagCOACH_INFO* coaches) {
    if (!snapshot || !players || !coaches) return;
    // Sent before the snapshot is mapped, so the note goes out even when MapRestore rejects it.
    SendNote(table::kNoteRestored, false);
    CTableStateEx::RestoreForm f;
    if (!CTableStateEx::MapRestore(*snapshot, players, coaches, GetMyUserID(), f)) return;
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
    const CTableStateEx::LeagueOutcome& part = CTableStateEx::League(o);
    if (!part.applied) return;
    DrawLeague(part);
    ShowTipOnStart();
}

void CGameSceneEx::NTF_GameWin(tagGAME_WIN_RESULT* result) {
    // A result that arrives while no game is running, such as a repeated one, is dropped.
    if (!result || !(GetStatus() & kRunning)) return;
    ShowPlayerInfo(true);
    // Copied before EnterWith, because DrawHandEnd hands this copy to the result dialog.
    m_LastResult = *result;
    CTableStateEx::HandEndForm f = CTableStateEx::MapHandEnd(*result, GetMyChairNO());
    EnterWith(f, [&] {
        NTF_GameWin(f.win, f.hpChange, f.rankChange, f.hp, f.rp, f.rankScore, f.comboWins, f.cards, f.sound);
    });
}

void CGameSceneEx::DrawHandEnd(const CTableState::Outcome& o, bool win, int hpChange, bool sound) {
    CGameScene::DrawHandEnd(o, win, hpChange, sound);
    const CTableStateEx::LeagueOutcome& part = CTableStateEx::League(o);
    if (!part.applied) return;
    // Comes before the dialog is filled: it can run StoreOwnFigures, and the dialog reads the same
    // own record.
    DrawLeague(part);
    if (CDlgGameResultEx* dlg = CDlgGameResultEx::Find(this))
        dlg->SetGameResult(GetMyChairNO(), &GetDataEx()->m_PlayerInfo[1], &m_LastResult);
    // Auto-play is switched off between games; DrawLeague enables the button again when the state
    // asks for it.
    if (m_pGameSet) m_pGameSet->BTN_EnableComputer(false, false);
    if (part.askAgain) {
        GR_GetUserRank();
        GR_GetGoodsList();
    }
}

void CGameSceneEx::DrawTalent(const CTableState::Outcome& o, tagTRIGGER_TALENT* trigger) {
    CGameScene::DrawTalent(o, trigger);
    // The bar changes only for a talent of the own seat that had an effect.
    if (o.applied && o.effects > 0 && o.view == 1) UpdatePlayerInfo(1);
}

void CGameSceneEx::NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) {
    CGameScene::NTF_TriggerTalent(trigger);
}

void CGameSceneEx::UpdatePlayerInfo(int view) {
    // StoreOwnFigures is part of the test on purpose of its result: it is not called for other
    // views, and when it returns false the bar stays as it is.
    if (view != 1 || !GetTableStateEx()->StoreOwnFigures()) return;
    const tagPLAYER_INFO& own = GetDataEx()->m_PlayerInfo[1];
    if (auto* bar = dynamic_cast<ILeaguePlayerBar*>(m_pPlayerInfo))
        bar->UpdateBout(own.GameCount, own.WinCount);
}

void CGameSceneEx::ShowTipOnStart() {
    Global* g = Global::instance();
    // Without a user the title is 0; a title that has no entry in the price table shows no tip.
    const int title = g->UserInfo ? g->UserInfo->PriceID : 0;
    const PriceConfigInfo* config = g->getPriceConfigInfoByID(title);
    if (!config) return;
    CRichColorLabel* text = CRichColorLabel::create("Arial", kLabelFont);
    CCommonTip* tip = CCommonTip::create(kStartTipShown, false, nullptr, nullptr);
    if (!text || !tip) return;
    const eng::Color3B white(255, 255, 255), yellow(244, 245, 5);
    // Type 1 sets a score to reach, any other type a rank. With condition 1500 and price 200, type
    // 1 reads "本场比赛排位分达到1500分,即获得200身价".
    const bool byScore = config->Type == 1;
    text->AddString(byScore ? "本场比赛排位分达到" : "本场比赛排名达到前", white, 0);
    text->AddString(std::to_string(config->AwardCondition).c_str(), yellow, 0);
    text->AddString(byScore ? "分,即获得" : "名,即获得", white, 0);
    text->AddString(std::to_string(config->AwardPrice).c_str(), yellow, 0);
    text->AddString("身价", white, 0);
    tip->SetTipInfo(text);
    addChild(tip, kStartTipZ);
}

void CGameSceneEx::OnPlayerOffline(float) {
    const int turn = m_pData ? m_pData->m_Turn : -1;
    // Only views 0 and 2 go on: -1 means no data, and the own seat is not reported. The note tells
    // whether that seat is offline or online; nothing is played for it.
    if (turn < 0 || turn > 2 || turn == 1) return;
    SendNote(m_pData->m_Offline[turn] ? table::kNoteOtherOffline : table::kNoteOtherOnline, false);
}

void CGameSceneEx::OnBtnComputer(eng::Ref* sender) {
    // The flag is read before the shared code runs, so a press while auto-play is already on sends
    // no second note. OnComputerCancel does the same the other way round.
    if (m_pData && !m_pData->m_Computer[1]) SendNote(table::kNoteComputerOn, true);
    CGameScene::OnBtnComputer(sender);
}

void CGameSceneEx::OnComputerCancel() {
    if (m_pData && m_pData->m_Computer[1]) SendNote(table::kNoteComputerOff, true);
    CGameScene::OnComputerCancel();
}

}  // namespace GameLS
