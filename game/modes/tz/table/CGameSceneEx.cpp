// The Challenge table: setup and entry, the start and the restore, the bidding's start, the skill phase,
// the clocks, giving up and the end of a hand.
#include "game/modes/tz/table/CGameSceneEx.h"

#include <algorithm>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/modes/tz/dialogs/CDlgBuyHPEx.h"
#include "game/modes/tz/dialogs/CDlgGameResultEx.h"
#include "game/modes/tz/dialogs/CDlgHPHeal.h"
#include "game/modes/tz/core/CGameDataEx.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/table/CLayerGameInfoEx.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/rules/KorCards.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameRequest.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameTZ {

namespace {

// DrawSkillCards draws a card leaving the hand for these two skills alone; with another skill id,
// a removed card in the outcome is not drawn there.
constexpr int kSkillThrowAway = 1;
constexpr int kSkillExchange = 5;
constexpr int kLevelWithEvent = 5;

// The user id alone, as most Challenge requests carry it.
constexpr int kUserRequestLen = 20;

// Sent as raw bytes, so field order and size are the wire format: three 4-byte ints and 16
// reserved bytes make the 28 asserted below. Fill it from a `{}` initialiser so the reserved bytes
// go out as zero.
struct NewChallengeRequest {
    int UserID;
    int LevelID;
    int CoachID;
    char Reserved[16];
};
static_assert(sizeof(NewChallengeRequest) == 28, "new challenge request");

// Raw bytes like the request above, and 28 long for the same reason. SkillID 0 is also sent, when
// the skill phase is passed without using a skill.
struct SkillRequest {
    int UserID;
    int SkillID;
    int CardID;  // 0 stands for none, as the server reads it
    char Reserved[16];
};
static_assert(sizeof(SkillRequest) == 28, "skill request");

}  // namespace

namespace {

// A free function because its result is an argument to the base constructor, which runs before any
// member of the scene exists.
CGameScene::TableSetup challengeSetup() {
    CGameScene::TableSetup setup;
    setup.notify = []() -> CGameNotify* { return Singleton<CGameNotifyEx>::instance(); };
    setup.sheets = {"g_tz_game.plist"};
    // The skill cards' sheet is the room's; a table shown on its own loads it too and leaves it loaded.
    setup.borrowed = {"g_tz_skill.plist"};
    // The table's first request goes through GR_Start, which chooses between a new challenge and
    // the one in progress.
    setup.firstRequest = schedule_selector(CGameSceneEx::GR_Start);
    return setup;
}

}  // namespace

CGameSceneEx::CGameSceneEx() : CSteppedGameScene(GAME_TYPE_TZ, challengeSetup()) {}

CGameSceneEx::~CGameSceneEx() = default;

CGameSceneEx* CGameSceneEx::create(CRoomScene* room, bool restart, const tagPLAYER_INFO* player,
                                   const tagCOACH_INFO* coach, const tagLEVEL_INFO* level) {
    return eng::createAutoreleased<CGameSceneEx>(room, restart, player, coach, level);
}

eng::Scene* CGameSceneEx::scene(CRoomScene* room, bool restart, const tagPLAYER_INFO* player,
                                const tagCOACH_INFO* coach, const tagLEVEL_INFO* level) {
    return BuildScene<CGameSceneEx>(room, restart, player, coach, level);
}

eng::Scene* CGameSceneEx::scene(CRoomScene* room, bool restart) {
    // The cast also gives null for a null room, so this one test covers no room, a room of another
    // mode and a room with no level chosen.
    auto* link = dynamic_cast<IChallengeTableRoom*>(room);
    if (!link || !link->GetStartLevel()) {
        eng::log("CGameSceneEx: a table asked for without a Challenge room");
        return nullptr;
    }
    // A copy on the stack is enough: it lives until the call below returns, and init copies the
    // record into the table's data by value.
    const tagPLAYER_INFO player = link->GetRoomDataEx().m_PlayerInfo;
    return scene(room, restart, &player, link->GetStartCoach(), link->GetStartLevel());
}

// Player and level are required, while a null coach is passed on to InitSeat. The room link is set
// first because RoomData() falls back to the table's own copy without it, and values read or
// written there would not be the room's.
bool CGameSceneEx::init(CRoomScene* room, bool restart, const tagPLAYER_INFO* player,
                        const tagCOACH_INFO* coach, const tagLEVEL_INFO* level) {
    if (!player || !level) return false;
    m_pRoomLink = dynamic_cast<IChallengeTableRoom*>(room);
    m_bRestart = restart;
    // The lines below dereference the table's data, so they may run only once the seat has been
    // set up.
    if (!InitSeat(room, *player, coach)) return false;
    CGameDataEx* data = GetDataEx();
    data->m_PlayerInfo[1] = *player;
    data->m_LevelInfo = *level;
    // The stamina limit comes from the level, while the current stamina comes from the player's
    // record.
    data->initPlayerInfo(player->HP, level->MaxHP, player->RP, 100, player->RankScore, player->ComboWins);
    if (m_pPlayerInfo) {
        m_pPlayerInfo->SetFlashHP(RoomData().m_RoomInfo.LowHP);
        // The bar's normal z-order is kept so that RaiseHand(false) can put it back after the
        // skill phase.
        m_nBarZ = m_pPlayerInfo->getZOrder();
    }
    // The dialog is built hidden and kept for the table's whole life. Each skill phase refills it
    // through SetSkillIDs, and a failure here fails init, so later code uses m_pSkillDlg mostly
    // without a null test.
    m_pSkillDlg = CDlgUseSkill::create(&RoomData(), m_pCards, this);
    if (!m_pSkillDlg) return false;
    m_pSkillDlg->ignoreAnchorPointForPosition(false);
    m_pSkillDlg->setAnchorPoint(eng::Point(0.5f, 0.5f));
    m_pSkillDlg->setPosition(VisibleRect::center() + eng::Point(0, kSkillDialogLift));
    m_pSkillDlg->setVisible(false);
    addChild(m_pSkillDlg, kSkillDialogZ);
    return true;
}

// The unchecked cast holds because CreateData below makes a CGameDataEx; the two must change
// together. GetTableStateEx relies on CreateTableState in the same way.
CGameDataEx* CGameSceneEx::GetDataEx() const {
    return static_cast<CGameDataEx*>(m_pData);
}

CTableStateEx* CGameSceneEx::GetTableStateEx() const {
    return static_cast<CTableStateEx*>(GetTableState());
}

// A checked cast, unlike the two above: the result can be null, and DrawSkillCards tests it before
// use.
CLayerGameInfoEx* CGameSceneEx::GetGameInfoEx() const {
    return dynamic_cast<CLayerGameInfoEx*>(m_pGameInfo);
}

// Returns a reference, so a write through it lands in the room's own data when there is a
// Challenge room, and otherwise in m_ownRoomData, which goes with the table.
CRoomDataEx& CGameSceneEx::RoomData() {
    return m_pRoomLink ? m_pRoomLink->GetRoomDataEx() : m_ownRoomData;
}

CGameData* CGameSceneEx::CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return CGameDataEx::create(userId, avatarId, name, coach);
}

CTableState* CGameSceneEx::CreateTableState(CGameData& data) {
    return new CTableStateEx(static_cast<CGameDataEx&>(data));
}

CLayerGameInfo* CGameSceneEx::CreateLayerGameInfo() {
    return CLayerGameInfoEx::create();
}

CLayerPlayerInfo* CGameSceneEx::CreateLayerPlayerInfo() {
    return parts::MakePlayerBar(this);
}

CDlgGameResult* CGameSceneEx::CreateGameWinDlg() {
    return CDlgGameResultEx::create();
}

// The dialog gets the stamina, its limit and the potion count as they are at this moment, so it
// has to be created when it is about to be shown.
CDlgBuyHP* CGameSceneEx::CreateBuyHPDlg() {
    const CGameDataEx& d = *GetDataEx();
    return CDlgBuyHPEx::create(CDlgBuyHP::kPayDiamond, d.m_HP, d.m_MaxHP, d.m_PlayerInfo[1].DrugCount,
                               d.m_LevelInfo);
}

void CGameSceneEx::onEnter() {
    CGameScene::onEnter();
    // The record passed is the one already stored; the call is made for the bar, which takes its
    // stars and bouts from it.
    UpdatePlayerInfo(1, GetDataEx()->m_PlayerInfo[1]);
    // Only the level cards are drawn again: the room's hearts and its first-visit check stay as they are.
    if (m_pRoomLink) m_pRoomLink->ReloadLevelItem();
}

void CGameSceneEx::onExit() {
    CGameScene::onExit();
    const tagPLAYER_INFO& own = GetDataEx()->m_PlayerInfo[1];
    // The record goes back to the room before the level cards are redrawn, so that they can show
    // this visit's progress. A record with user id 0 was never filled and must not overwrite the
    // room's.
    if (own.UserID != 0) RoomData().m_PlayerInfo = own;
    if (m_pRoomLink) m_pRoomLink->ReloadLevelItem();
}

// Between hands the give-up button stays visible but disabled: the first flag is shown, the second
// enabled. DrawChallenge enables it again when an outcome says so.
void CGameSceneEx::Reset() {
    CGameScene::Reset();
    m_pGameSet->BTN_EnableGiveUp(true, false);
    CloseSkillPhase();
}

void CGameSceneEx::GR_Start(float) {
    if (m_bRestart) {
        // Cleared before the request, so a restart happens once per table; the next GR_Start
        // continues the challenge instead of beginning another.
        m_bRestart = false;
        GR_Restart();
        return;
    }
    GR_Continue();
}

void CGameSceneEx::GR_Restart() {
    const CGameDataEx& d = *GetDataEx();
    NewChallengeRequest body{};
    body.UserID = GetMyUserID();
    body.LevelID = d.m_LevelInfo.LevelID;
    body.CoachID = d.m_Coach[1].CoachID;
    Send(table::kWaitStart, tz::kMsgNewChallenge, &body, sizeof body);
}

// The base may refuse, and then nothing is sent. Otherwise the state compares the stamina with the
// room's rules and picks one of three ways: ask for the next hand, open the heal dialog, or ask
// for potions. The last two leave the switch for GR_GetDrug unless the heal dialog opened.
bool CGameSceneEx::GR_Continue() {
    if (!CGameScene::GR_Continue()) return false;
    switch (GetTableStateEx()->NextHandStep(RoomData().m_RoomInfo)) {
        case CTableStateEx::kSendContinue:
            SendUser(table::kWaitStart, tz::kMsgContinue, kUserRequestLen);
            return true;
        case CTableStateEx::kOpenHeal:
            if (CDlgHPHeal::Show(this, &GetDataEx()->m_LevelInfo, &RoomData().m_RoomInfo,
                                 GetDataEx()->m_PlayerInfo[1].HP))
                return true;
            // Without a heal dialog the potions are the way on.
            break;
        case CTableStateEx::kAskPotions:
            break;
    }
    GR_GetDrug();
    return true;
}

// Draws the Challenge's share of an outcome after the start, the restore or the end of bidding. An
// outcome that was not applied changes nothing. The skill phase opens last, when the records and
// skill cards it builds on are already in place.
void CGameSceneEx::DrawChallenge(const CTableStateEx::ChallengeOutcome& o) {
    if (!o.applied) return;
    CGameDataEx& d = *GetDataEx();
    // One bit per view: recordViews 5 is binary 101, so views 0 and 2 are updated and view 1 is
    // skipped.
    for (int v = 0; v < 3; ++v)
        if (o.recordViews & (1 << v)) UpdatePlayerInfo(v, d.m_PlayerInfo[v]);
    if (o.roomRecord) RoomData().m_PlayerInfo = d.m_PlayerInfo[1];
    // With both flags false the button and its count stay as they were; this is not an order to
    // hide it.
    if (o.giveUpShown || o.giveUpEnabled) {
        m_pGameSet->BTN_EnableGiveUp(o.giveUpShown, o.giveUpEnabled);
        m_pGameSet->SetGiveUpCount(o.giveUps);
    }
    DrawSkillCards(o);
    if (o.skillPhase) OpenSkillPhase(o.skillAllowed);
}

// MapStart turns the server's record into a form seen from the own seat, and a record it rejects
// ends here. The call inside the lambda is the base's long overload, not this method again. The
// form is a local captured by reference, so the lambda must not be kept beyond this call.
void CGameSceneEx::NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players) {
    if (!start || !players) return;
    MobClickCppHelp::logEvent("event:ChallengeAll");
    CTableStateEx::StartForm f;
    if (!CTableStateEx::MapStart(*start, players, GetMyUserID(), m_pData->m_Coach[1], f)) return;
    EnterWith(f, [&] {
        NTF_GameStart(f.userIds, f.avatarIds, f.voices, f.names, f.worthTitles, f.coaches, f.ownChair, f.hp,
                      f.rp, f.rankScore, f.comboWins, f.bidTime, f.firstPlayTime, f.playTime, f.baseScore,
                      f.currentChair, f.luckCard, f.ownCards);
    });
}

// The base draws first and the Challenge adds its part from the same outcome. DrawRestore,
// DrawBidEnd and DrawHandEnd keep this order too.
void CGameSceneEx::DrawStart(const CTableState::Outcome& o, const int* worthTitles) {
    CGameScene::DrawStart(o, worthTitles);
    DrawChallenge(CTableStateEx::Challenge(o));
}

// The same route as the start, for a hand already under way: the form also carries the bids, the
// last play, the card counts and the time left on the clock.
void CGameSceneEx::NTF_GameDXXW(tagGAME_TABLE_INFO* snapshot, tagPLAYER_INFO* players) {
    if (!snapshot || !players) return;
    CTableStateEx::RestoreForm f;
    if (!CTableStateEx::MapRestore(*snapshot, players, GetMyUserID(), m_pData->m_Coach[1], f)) return;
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
    DrawChallenge(CTableStateEx::Challenge(o));
}

void CGameSceneEx::NTF_GameStartFailed(int result) {
    eng::log("CGameSceneEx: the hand could not start (result %d)", result);
    if (m_pRoomLink) m_pRoomLink->OnGameStartFailed();
    // On the room, which stays when the table goes.
    Toast::show(kRefusedText, kRefusedToast, m_pRoom ? static_cast<eng::Node*>(m_pRoom) : this);
    // Leaving comes last, because the lines above still use the room through this table.
    OnGameLeave();
}

void CGameSceneEx::OnStartAuction() {
    GR_StartAuction();
}

void CGameSceneEx::GR_StartAuction() {
    SendUser(tz::kWaitStartBidding, tz::kMsgStartBidding, kUserRequestLen);
}

// A reply that arrives when no hand is running is dropped, and one the state does not apply starts
// no bidding.
void CGameSceneEx::RES_StartAuction(int chair) {
    if (!(GetStatus() & kRunning)) return;
    const CTableState::Outcome o = GetTableStateEx()->OnFirstBidder(chair);
    if (o.applied) BeginBidding(o);
}

void CGameSceneEx::DrawBidEnd(const CTableState::Outcome& o) {
    CGameScene::DrawBidEnd(o);
    DrawChallenge(CTableStateEx::Challenge(o));
}

// Raising lifts the hand to the skill dialog's z-order and the bar one above it, so cards can be
// picked while the dialog is open. Lowering restores 4 for the hand and the remembered value for
// the bar.
void CGameSceneEx::RaiseHand(bool raised) {
    if (CCardsBatch* hand = m_pCards->GetHandRow(1)) hand->setZOrder(raised ? kHandRaisedZ : kHandZ);
    if (m_pPlayerInfo) m_pPlayerInfo->setZOrder(raised ? kBarRaisedZ : m_nBarZ);
}

void CGameSceneEx::OpenSkillPhase(bool allowed) {
    // Must be cleared before the branch below: GR_UseSkill returns at once while the flag is set,
    // and the pass would never be sent.
    m_bSkillSent = false;
    if (!allowed) {
        // When no skill may be used the phase is still answered, with skill 0 and without the
        // dialog, since the server's reply is what closes it.
        GR_UseSkill(0);
        return;
    }
    m_pSkillDlg->SetSkillIDs(&GetDataEx()->m_PlayerInfo[1]);
    RaiseHand(true);
}

// May be called with no phase open, as Reset and the end of a hand do: it hides the dialog, lowers
// the hand and puts out the light, whatever their state.
void CGameSceneEx::CloseSkillPhase() {
    if (m_pSkillDlg) m_pSkillDlg->ShowDlg(false);
    RaiseHand(false);
    ShowCardLight(1, false);
}

// Sends one request per phase: m_bSkillSent blocks a second tap until the reply or the next phase
// clears it. Only the first selected card is sent, so with cards 17 and 30 selected in that order
// CardID is 17.
void CGameSceneEx::GR_UseSkill(int skillId) {
    if (!GetTableStateEx()->SkillPhaseOpen() || m_bSkillSent) return;
    m_bSkillSent = true;
    SkillRequest body{};
    body.UserID = GetMyUserID();
    body.SkillID = skillId;
    int selected[kMaxHandCards];
    body.CardID = m_pCards->getSelectCards(selected, kMaxHandCards) > 0 ? selected[0] : 0;
    Send(tz::kWaitUseSkill, tz::kMsgUseSkill, &body, sizeof body);
}

// Called both for a whole outcome and for a skill reply. Card ids count from 0 here, so a negative
// removedCard or addedCard means none, while skillCard and usedSkill use 0 for none.
void CGameSceneEx::DrawSkillCards(const CTableStateEx::ChallengeOutcome& o) {
    if (o.skillCard > 0) {
        const eng::Point from = o.skillCardFlies ? m_pSkillDlg->GetTabPos(o.skillCard) : eng::Point(0, 0);
        if (CLayerGameInfoEx* bar = GetGameInfoEx()) bar->SetSkillCard(o.skillCard, from);
        m_pCards->SetBottomSpace(kBottomSkillSpace);
    }
    const int skill = GetDataEx()->m_nSkillID;
    if (o.removedCard >= 0 && skill == kSkillThrowAway) {
        PlayGameSound("throw", -1, false);
        // A card still on show from before is removed first, so that one node at most carries the
        // tag.
        removeChildByTag(kTagSkillCard);
        if (CCard* card = CCard::createWithID(o.removedCard)) {
            card->setScale(kSkillCardScale);
            eng::MenuItem* play = GetThrowBtn();
            const float y = play ? play->getPositionY() : VisibleRect::center().y;
            card->setPosition(eng::Point(VisibleRect::center().x, y + 100));
            addChild(card, kSkillCardZ, kTagSkillCard);
            card->runAction(
                eng::Sequence::create({eng::DelayTime::create(kSkillCardShown), eng::RemoveSelf::create()}));
        }
        m_pCards->RemoveHandCards(1, &o.removedCard, 1);
    }
    if (o.removedCard >= 0 && skill == kSkillExchange) {
        // Exchange: the card given up flies to the first bottom card, and the one received starts
        // at the last. All these nodes are looked up before RemoveHandCards, since the card's
        // place in the hand is lost after it.
        CCardsBatch* hand = m_pCards->GetHandRow(1);
        CCardsBatch* bottom = m_pCards->GetBottomRow();
        CCard* shown = hand ? hand->GetCard(o.removedCard) : nullptr;
        CCard* first = bottom ? bottom->GetCardByIndex(0) : nullptr;
        CCard* last = bottom && bottom->GetCardsCount() > 0
                          ? bottom->GetCardByIndex(bottom->GetCardsCount() - 1)
                          : nullptr;
        if (shown) {
            if (CCard* flying = CCard::createWithID(o.removedCard)) {
                flying->setPosition(
                    convertToNodeSpace(shown->getParent()->convertToWorldSpace(shown->getPosition())));
                // The flying card is a child of the table, not of the row, so the row's scale has
                // to be multiplied in: a card at 0.8 in a row at 0.5 must be drawn at 0.4 to look
                // the same size.
                flying->setScale(shown->getScale() * (hand ? hand->getScale() : 1));
                addChild(flying, kHandRaisedZ);
                // Without a bottom card the target is the card's own place, so it shrinks where it
                // is.
                const eng::Point to =
                    first ? convertToNodeSpace(first->getParent()->convertToWorldSpace(first->getPosition()))
                          : flying->getPosition();
                flying->runAction(eng::Sequence::create(
                    {eng::Spawn::create({eng::MoveTo::create(kExchangeFlight, to),
                                         eng::ScaleTo::create(kExchangeFlight, kExchangeScale)}),
                     eng::RemoveSelf::create()}));
            }
        }
        m_pCards->RemoveHandCards(1, &o.removedCard, 1);
        if (o.addedCard >= 0) {
            eng::Array* cards = eng::Array::create();
            if (CCard* card = CCard::createWithID(o.addedCard)) {
                if (last && hand) {
                    card->setScale(last->getScale() * (bottom ? bottom->getScale() : 1));
                    // The new card will belong to the hand row, so its starting point is converted
                    // to the row's coordinates, not the table's.
                    card->setPosition(hand->convertToNodeSpace(
                        last->getParent()->convertToWorldSpace(last->getPosition())));
                }
                cards->addObject(card);
            }
            m_pCards->InsertHandCards(1, cards);
        }
    }
    // The cards stay hidden until DrawPlayStart finds cardsRevealed in its outcome and shows them
    // again.
    if (o.cardsHidden) {
        m_pCards->ShowBottomCards(false);
        m_pCards->ShowHandCards(1, false);
    }
    if (o.usedSkill > 0) m_pSkillDlg->UseSkill(o.usedSkill);
}

void CGameSceneEx::RES_UseSkill(const SkillReply& reply) {
    // The flag is cleared before any early return, so a dropped reply cannot leave the skill
    // request blocked.
    m_bSkillSent = false;
    if (!(GetStatus() & kRunning)) return;
    m_pCards->SetEnable(true);
    const CTableStateEx::ChallengeOutcome o = GetTableStateEx()->OnUseSkill(reply);
    if (!o.applied) {
        eng::log("CGameSceneEx: a skill reply outside the skill phase dropped");
        return;
    }
    // Drawn before the phase closes, because a flying skill card takes its start from its tab in
    // the dialog.
    DrawSkillCards(o);
    CloseSkillPhase();
    // The play starts after playDelay, which leaves time for the skill's drawing.
    if (o.playFollows) scheduleOnce(schedule_selector(CGameScene::StartThrowCards), o.playDelay);
}

// After hidden cards, both rows are refilled from the data before they are shown, so the faces are
// the current ones. The base then starts the play on visible cards.
void CGameSceneEx::DrawPlayStart(const CTableState::Outcome& o) {
    if (CTableStateEx::Challenge(o).cardsRevealed) {
        const CGameDataEx& d = *GetDataEx();
        PlayGameSound("show_card", -1, false);
        m_pCards->SetBottomCards(d.m_BottomCards, false);
        m_pCards->SetHandCards(1, d.m_Hands[1], kMaxHandCards);
        m_pCards->ShowBottomCards(true);
        m_pCards->ShowHandCards(1, true);
    }
    CGameScene::DrawPlayStart(o);
}

void CGameSceneEx::DrawPlay(const CTableState::Outcome& o) {
    CGameScene::DrawPlay(o);
    // The thrown card removes itself after 2 seconds; a play made sooner takes it away at once.
    removeChildByTag(kTagSkillCard);
}

void CGameSceneEx::DrawTalent(const CTableState::Outcome& o, tagTRIGGER_TALENT* trigger) {
    CGameScene::DrawTalent(o, trigger);
    UpdatePlayerInfo(1, GetDataEx()->m_PlayerInfo[1]);
}

void CGameSceneEx::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    CGameScene::onTouchEnded(touch, event);
    // The selection decides whether a skill that acts on a card can be used.
    if (m_pSkillDlg && m_pSkillDlg->IsShown()) m_pSkillDlg->BTN_EnableButtons();
}

bool CGameSceneEx::GR_NextSetp() {
    SendUser(tz::kWaitNextStep, table::kMsgNextStep, kUserRequestLen);
    return true;
}

std::string CGameSceneEx::GiveUpQuestion(int cost) {
    return table::FormatOneInt(kGiveUpQuestion, cost);
}

// Only asks, naming the stamina cost; nothing is sent until the question is confirmed. A null
// sender skips the press sound.
void CGameSceneEx::OnBtnGiveUp(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    const std::string question = GiveUpQuestion(GetTableStateEx()->GiveUpCost());
    showMustDialog(question.c_str(), callfuncOU_selector(CGameSceneEx::OnBtnGiveUpOK),
                   callfuncOU_selector(CTopLayer::onBaseCancel), true);
}

void CGameSceneEx::OnBtnGiveUpOK(eng::Ref*, unsigned int) {
    // The base's method is named explicitly: a plain OnBtnGiveUp call would reach the override
    // above and ask the question again.
    CGameScene::OnBtnGiveUp(nullptr);
}

// Returns 1 when the request was sent and 0 when the base refused it.
int CGameSceneEx::GR_GiveUp() {
    if (!CGameScene::GR_GiveUp()) return 0;
    SendUser(table::kWaitGiveUp, tz::kMsgGiveUp, kUserRequestLen);
    return 1;
}

// The result and the player's record are required and a hand must be running, so a repeated or
// late notice is ignored. The box and the clear reward may be null and are handed to MapHandEnd as
// they are.
void CGameSceneEx::NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* player, tagREWARD_BOX* box,
                               tagCLEAR_REWARD* clear) {
    if (!result || !player || !(GetStatus() & kRunning)) return;
    CTableStateEx::HandEndForm f = CTableStateEx::MapHandEnd(*result, *player, box, clear);
    EnterWith(f, [&] {
        NTF_GameWin(f.win, f.hpChange, f.points, f.hp, f.rp, f.rankScore, f.comboWins, f.cards, f.sound);
    });
}

void CGameSceneEx::DrawHandEnd(const CTableState::Outcome& o, bool win, int hpChange, bool sound) {
    CGameScene::DrawHandEnd(o, win, hpChange, sound);
    DrawChallengeEnd(CTableStateEx::Challenge(o));
}

// A hand can end with the skill phase still open, so it is closed here as well. The result dialog
// is looked up after the base has drawn the end, and gets null for a box or clear reward that is
// not to be shown.
void CGameSceneEx::DrawChallengeEnd(const CTableStateEx::ChallengeOutcome& o) {
    if (!o.applied) return;
    CloseSkillPhase();
    m_pGameSet->BTN_EnableGiveUp(true, false);
    m_pGameSet->SetGiveUpCount(o.giveUps);
    if (CDlgGameResultEx* dlg = GetResultDialog())
        dlg->SetGameResult(&o.result, o.boxShown ? &o.box : nullptr, o.clearShown ? &o.clear : nullptr,
                           &GetDataEx()->m_PlayerInfo[1], &GetDataEx()->m_LevelInfo);
    if (o.cleared) {
        PlayGameSound("game_clear", -1, false);
        MobClickCppHelp::logEvent("event:ChallengePassTimes");
        if (o.levelId == kLevelWithEvent) MobClickCppHelp::logEvent("event:SuperChallengePassTimes");
    }
    UpdatePlayerInfo(1, GetDataEx()->m_PlayerInfo[1]);
}

CDlgGameResultEx* CGameSceneEx::GetResultDialog() {
    const auto& stack = getStack();
    // Searched from the top down, so the newest result dialog is found first. The search stops at
    // the first one with the tag, even if the cast then gives null.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->getTag() == kTagResult) return dynamic_cast<CDlgGameResultEx*>(*it);
    return nullptr;
}

// The state decides whether the record is taken; if not, the bar is left alone. A bar without the
// Challenge interface is accepted too: the record is stored and nothing is drawn.
void CGameSceneEx::UpdatePlayerInfo(int view, const tagPLAYER_INFO& record) {
    if (!GetTableStateEx()->StoreOwnRecord(view, record)) return;
    auto* bar = dynamic_cast<IChallengePlayerBar*>(m_pPlayerInfo);
    if (!bar) return;
    const tagLEVEL_INFO& level = GetDataEx()->m_LevelInfo;
    bar->UpdateStar(&record, &level);
    bar->UpdateBout(record.Bout, level.BoutCount);
}

// The light is made once, on first use, and then kept: switching it off hides it and pauses its
// fade, and switching it on measures the hand again, so it fits after cards are removed or added.
void CGameSceneEx::ShowCardLight(int view, bool on) {
    CCardsBatch* hand = m_pCards->GetHandRow(view);
    eng::Scale9Sprite* light = static_cast<eng::Scale9Sprite*>(getChildByTag(kTagHandLight));
    if (!on) {
        if (light) {
            light->setVisible(false);
            light->pauseSchedulerAndActions();
        }
        return;
    }
    if (!hand || hand->GetCardsCount() == 0) return;
    if (!light) {
        light = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("all_light.png");
        addChild(light, kLightZ, kTagHandLight);
        light->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::FadeIn::create(kLightFade), eng::FadeOut::create(kLightFade)})));
    }
    // Around the hand's cards, one z-order below the hand.
    float left = 0, bottom = 0, right = 0, top = 0;
    // The first card sets the box outright. Starting from the zeros would stretch it to the
    // table's origin: cards at x 100 to 180 and 140 to 220 must give 100 to 220, not 0 to 220.
    bool any = false;
    for (int i = 0; i < hand->GetCardsCount(); ++i) {
        CCard* card = hand->GetCardByIndex(i);
        if (!card) continue;
        const eng::Rect r = card->boundingBox();
        // A card's box is in the row's coordinates and the light is a child of the table, so both
        // corners are converted; this carries the row's scale into the size.
        const eng::Point a = convertToNodeSpace(hand->convertToWorldSpace(r.origin));
        const eng::Point b = convertToNodeSpace(
            hand->convertToWorldSpace(eng::Point(r.origin.x + r.size.width, r.origin.y + r.size.height)));
        left = any ? std::min(left, a.x) : a.x;
        bottom = any ? std::min(bottom, a.y) : a.y;
        right = any ? std::max(right, b.x) : b.x;
        top = any ? std::max(top, b.y) : b.y;
        any = true;
    }
    const eng::Rect box(left, bottom, right - left, top - bottom);
    // Taken from the hand's current z-order, not kLightZ, so the light follows a raised hand:
    // 100000 under 100001, or 3 under 4.
    light->setZOrder(hand->getZOrder() - 1);
    // The margin is the total for both sides: a hand 120 wide gets a light 166 wide.
    light->setPreferredSize(eng::Size(box.size.width + kLightMargin, box.size.height + kLightMargin));
    light->setPosition(eng::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    light->setVisible(true);
    light->resumeSchedulerAndActions();
}

void CGameSceneEx::DimTable(bool dim) {
    setColorLayerVisible(dim);
}

}  // namespace GameTZ
