// The offline table scene: setup and entry, the hand's start and end, computer steps, leaving.
#include "game/modes/offline/table/CGameSceneEx.h"

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/offline/core/CGameDataEx.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/table/CGameRequest.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/ui/IGame.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameOffline {

namespace {

constexpr const char* kLeaveQuestion = "离开后只保留历史最高排位分,确定离开?";

}  // namespace

namespace {

CGameScene::TableSetup offlineSetup() {
    CGameScene::TableSetup setup;
    setup.notify = []() -> CGameNotify* { return Singleton<CGameNotifyEx>::instance(); };
    setup.sheets = {"g_common.plist"};
    setup.firstRequest = schedule_selector(CGameSceneEx::GR_Start);
    return setup;
}

}  // namespace

CGameSceneEx::CGameSceneEx() : CSteppedGameScene(GAME_TYPE_OFFLINE, offlineSetup()) {}

CGameSceneEx::~CGameSceneEx() {
    // A scene that never entered (or was dropped before its exit) still gives its server back.
    RemoveGameServer(m_nServerToken);
}

CGameSceneEx* CGameSceneEx::create() {
    return eng::createAutoreleased<CGameSceneEx>();
}

eng::Scene* CGameSceneEx::scene() {
    return BuildScene<CGameSceneEx>();
}

void CGameSceneEx::ReadData(tagPLAYER_INFO& record, tagCOACH_INFO& coach) {
    record = CGameDataEx::LocalRecord(CGameDataEx::ReadHighest());
    std::memset(&coach, 0, sizeof coach);
}

void CGameSceneEx::WriteData() {
    CGameDataEx::WriteHighest(GetDataEx()->m_Records[1]);
}

bool CGameSceneEx::init() {
    tagPLAYER_INFO record;
    tagCOACH_INFO coach;
    ReadData(record, coach);
    char name[32];
    std::memcpy(name, record.Name, sizeof name);
    name[31] = 0;
    if (!CGameScene::init(nullptr, record.UserID, record.AvatarID, name, &coach)) return false;
    ShowTaskBoard(false);
    m_nServerToken = InstallGameServer();
    CGameDataEx* data = GetDataEx();
    data->m_Records[1] = record;
    data->initPlayerInfo(record.HP, 100, record.RP, 100, record.RankScore, record.ComboWins);

    const eng::Point top = VisibleRect::top();
    eng::Scale9Sprite* board =
        eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("g_game_rank_score_bg.png");
    board->setPreferredSize(eng::Size(360, board->getContentSize().height));
    board->setPosition(top + eng::Point(0, -160));
    board->setOpacity(100);
    addChild(board, 4, kTagRankBoard);
    eng::LabelTTF* label = eng::LabelTTF::create("", "Arial", 26);
    label->setPosition(board->getPosition());
    label->setOpacity(100);
    addChild(label, 4, kTagRankLabel);
    return true;
}

CGameDataEx* CGameSceneEx::GetDataEx() const {
    return static_cast<CGameDataEx*>(m_pData);
}

CGameData* CGameSceneEx::CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return CGameDataEx::create(userId, avatarId, name, coach);
}

CTableState* CGameSceneEx::CreateTableState(CGameData& data) {
    return new CTableStateEx(static_cast<CGameDataEx&>(data));
}

CTableStateEx* CGameSceneEx::GetTableStateEx() const {
    return static_cast<CTableStateEx*>(GetTableState());
}

CLayerPlayerInfo* CGameSceneEx::CreateLayerPlayerInfo() {
    CLayerPlayerInfo* bar = CGameScene::CreateLayerPlayerInfo();
    // Offline play spends no stamina: the bar shows none.
    if (bar) bar->SetHPShown(false);
    return bar;
}

void CGameSceneEx::onEnter() {
    CGameScene::onEnter();
    UpdatePlayerInfo(1, GetDataEx()->m_Records[1]);
}

void CGameSceneEx::onExit() {
    CGameScene::onExit();
    // By identity: a later offline scene has installed its own server, which must stay.
    RemoveGameServer(m_nServerToken);
    m_nServerToken = 0;
}

void CGameSceneEx::GR_Start(float) {
    GR_Continue();
}

bool CGameSceneEx::GR_Continue() {
    // The base refuses while a hand runs, else closes every stacked layer (the result dialog among them).
    if (!CGameScene::GR_Continue()) return false;
    unsigned char body[OFFLINE_START_REQUEST];
    std::memcpy(body, &GetDataEx()->m_Records[1], sizeof(tagPLAYER_INFO));
    std::memcpy(body + sizeof(tagPLAYER_INFO), &m_pData->m_Coach[1], sizeof(tagCOACH_INFO));
    CGameRequest::instance()->ProcessRequest(table::kWaitStart, table::kMsgStart, body, sizeof body);
    return true;
}

bool CGameSceneEx::GR_NextSetp() {
    CGameRequest::instance()->ProcessRequest(table::kWaitNextStep, table::kMsgNextStep, nullptr, 0);
    return true;
}

void CGameSceneEx::BackToMainScene(bool immediate) {
    SetLeaving(true);
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    if (!factory) return;
    // The base slides the hall in; the hall needs the global parameters, which offline play entered from
    // the start screen has not loaded: that play goes back to the start screen.
    if (Global::instance()->ParamLoaded) {
        CGameScene::BackToMainScene(immediate);
        return;
    }
    if (eng::Scene* start = factory->getStartScene()) eng::Director::getInstance()->replaceScene(start);
}

void CGameSceneEx::OnGameLeave() {
    showMustDialog(kLeaveQuestion, callfuncOU_selector(CGameSceneEx::OnGameLeaveOK),
                   callfuncOU_selector(CTopLayer::onBaseCancel), true);
}

void CGameSceneEx::OnGameLeaveOK(eng::Ref*, unsigned int) {
    SetLeaving(true);
    BackToMainScene(false);
}

void CGameSceneEx::UpdatePlayerInfo(int view, const tagPLAYER_INFO& record) {
    if (view != 1 || record.UserID == 0) return;
    GetDataEx()->m_Records[1] = record;
    if (eng::LabelTTF* label = static_cast<eng::LabelTTF*>(getChildByTag(kTagRankLabel))) {
        char text[64];
        std::snprintf(text, sizeof text, "历史最高排位分: %d分", record.MaxRankScore);
        label->setString(text);
    }
}

void CGameSceneEx::NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* records) {
    if (!start || !records) return;
    const int uid = GetMyUserID();
    int mine = -1;
    for (int i = 0; i < 3; ++i)
        if (records[i].UserID == uid) mine = i;
    if (mine < 0) {
        eng::log("CGameSceneEx: start without the local player's record dropped");
        return;
    }
    const tagPLAYER_INFO& own = records[mine];
    int userIds[3], avatars[3], voices[3], titles[3];
    char names[3][32];
    tagCOACH_INFO coaches[3];
    for (int i = 0; i < 3; ++i) {
        userIds[i] = records[i].UserID;
        avatars[i] = records[i].AvatarID;
        voices[i] = records[i].Voice;
        std::memcpy(names[i], records[i].Name, 32);
        names[i][31] = 0;
        titles[i] = i == own.Chair ? records[i].WorthTitle : 0;
        coaches[i] = m_pData->m_Coach[1];
    }
    int cards[kMaxHandCards];
    std::memcpy(cards, start->Cards, sizeof cards);
    // Through the virtual table: a mode built on this scene sees the start as the table does.
    CTableStateEx::StartRecords withRecords;
    withRecords.players = records;
    EnterWith(withRecords, [&] {
        NTF_GameStart(userIds, avatars, voices, names, titles, coaches, own.Chair, own.HP, own.RP,
                      own.RankScore, own.ComboWins, 1, 1, 1, start->BaseScore, start->CurrentChair,
                      start->LuckCard, cards);
    });
}

void CGameSceneEx::DrawStart(const CTableState::Outcome& o, const int* worthTitles) {
    CGameScene::DrawStart(o, worthTitles);
    // The own record as the start's records placed it.
    UpdatePlayerInfo(1, GetDataEx()->m_Records[1]);
}

CDlgGameResultEx* CGameSceneEx::CreateGameWinDlg() {
    return CDlgGameResultEx::create();
}

CDlgGameResultEx* CGameSceneEx::GetResultDialog() {
    // The top of the stack: a dialog of the hand before may still be playing its exit under it.
    return dynamic_cast<CDlgGameResultEx*>(GetCurTopLayer());
}

void CGameSceneEx::NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* record) {
    if (!result || !record || !(GetStatus() & kRunning)) return;
    const int change = result->ScoreChange;
    CGameScene::NTF_GameWin(change > 0, change, change, record->HP, record->RP, record->RankScore,
                            record->ComboWins, result->Cards, true);
    if (CDlgGameResultEx* dialog = GetResultDialog()) dialog->SetGameResult(result, record);
    UpdatePlayerInfo(1, *record);
    WriteData();
}

}  // namespace GameOffline
