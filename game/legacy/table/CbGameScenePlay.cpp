// The legacy table's play: the play buttons and touches, the own plays and passes and the automatic one,
// every seat's plays and passes, the end of a hand, the restored hand, the once-a-second update and leaving.
#include <cstdio>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/table/CbGameScene.h"
#include "game/legacy/widgets/CbLayerPlayerInfo.h"
#include "game/table/dialogs/CMenuPlayer.h"
#include "game/platform/AudioEngine.h"
#include "game/rules/CGameData.h"
#include "game/rules/KorCards.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "game/table/PlayVoices.h"
#include "game/table/CTableState.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/VisibleRect.h"

// The flag is the inverse of the hand's enabled state: true locks the cards while nothing held
// beats the play on the table. showThrowBtn unlocks them again when it hides the row.
void CbGameScene::showNoBigger(bool on) {
    m_pCards->SetEnable(!on);
}

// Pass and tip follow canPass alone, so hiding the whole row takes false for both flags, as the
// calls here do.
void CbGameScene::showThrowBtn(bool show, bool canPass) {
    eng::MenuItem* play = MenuItem(kTagThrow);
    eng::MenuItem* pass = MenuItem(kTagPass);
    eng::MenuItem* tip = MenuItem(kTagTip);
    // The three buttons are looked up before anything changes, so a missing one leaves the row as
    // it was.
    if (!play || !pass || !tip) return;
    play->setVisible(show);
    for (eng::MenuItem* item : {pass, tip}) {
        item->setVisible(canPass);
        item->setEnabled(canPass);
    }
    SetButtonVisible(kTagNoBigger, false);
    const float rowY = VisibleRect::bottom().y + kButtonRowY;
    if (canPass) {
        play->setAnchorPoint(eng::Point(0, 0.5f));
        // Play is anchored at its left middle here, to the right of tip. With a pass button 120
        // wide its left edge lies 60 + 40 = 100 from tip's position.
        play->setPosition(tip->getPosition() + eng::Point(pass->getContentSize().width * 0.5f + 40, 0));
    } else {
        play->setAnchorPoint(eng::Point(0.5f, 0.5f));
        play->setPosition(VisibleRect::center().x, rowY);
    }
    if (!show) {
        showNoBigger(false);
        return;
    }
    // Only a seat that may pass is tested: a leading seat has no play to beat.
    if (canPass && m_pCards->HaveNoBigger(m_data.m_CurrentPlay)) {
        for (eng::MenuItem* item : {play, pass, tip}) item->setVisible(false);
        SetButtonVisible(kTagNoBigger, true);
        showNoBigger(true);
    }
    enableThrowBtn();
}

void CbGameScene::enableThrowBtn() {
    eng::MenuItem* play = MenuItem(kTagThrow);
    if (!play) return;
    int ids[kMaxHandCards];
    const int n = m_pCards->getSelectCards(ids, kMaxHandCards);
    // The count is tested first, so an empty selection disables the button without asking the
    // rules.
    play->setEnabled(n > 0 && m_data.ValidateThrow(ids, n, nullptr) != 0);
}

void CbGameScene::showPassTip(int view) {
    ShowBubble(view, "g_play_pass_cards.png", -1);
}

// The cards get the touch first; the role figure is tried only when they decline it.
bool CbGameScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!m_pCards->TouchBegan(touch) && m_pRole) {
        const eng::Point at = m_pRole->getParent()->convertTouchToNodeSpace(touch);
        const eng::Size size = m_pRole->getContentSize();
        const eng::Point origin = m_pRole->getPosition();
        // Only three quarters of the figure's width and height react, measured from its position.
        // A 200 by 400 figure at (50, 0) answers from x 50 to 200 and y 0 to 300.
        const eng::Rect role(origin.x, origin.y, size.width * 0.75f, size.height * 0.75f);
        if (role.containsPoint(at)) showPlayer(1);
    }
    return true;
}

void CbGameScene::onTouchMoved(eng::Touch* touch, eng::Event*) {
    m_pCards->TouchMoved(touch);
}

void CbGameScene::onTouchEnded(eng::Touch* touch, eng::Event*) {
    OnMenuPlayerUp(nullptr);
    if (m_pCards->TouchEnded(touch, m_data.m_CurrentPlay) > 0)
        AudioEngine::shareAudioEngine()->playGameEffect("hit_card", -1, false);
    // Runs after every touch, hit or not, because the gesture may have changed which cards are
    // selected.
    enableThrowBtn();
}

void CbGameScene::onThrowCard(eng::Ref*) {
    AudioEngine::shareAudioEngine()->playPressEffect();
    stopTgAni(true);
    int ids[kMaxHandCards];
    const int n = m_pCards->getSelectCards(ids, kMaxHandCards);
    // The selection is checked again at the press, so sending does not depend on the button's last
    // enabled state.
    if (n > 0 && m_data.ValidateThrow(ids, n, nullptr)) throwCard(ids, n);
}

void CbGameScene::onTipCard(eng::Ref*) {
    AudioEngine::shareAudioEngine()->playPressEffect();
    stopTgAni(true);
    // The old selection is dropped first, so that only the suggested cards end up raised.
    m_pCards->selectAllCards(false);
    int tip[kMaxHandCards];
    const int n = m_pCards->OnTipCards(&m_data.m_CurrentPlay, tip, kMaxHandCards);
    // Without a valid suggestion the tip button passes, which gives up the turn.
    if (n < 1 || !m_data.ValidateThrow(tip, n, nullptr)) {
        passCard();
        return;
    }
    m_pCards->SelectCards(tip, n, true);
    enableThrowBtn();
    AudioEngine::shareAudioEngine()->playGameEffect("hit_card", -1, false);
}

void CbGameScene::onPassCard(eng::Ref*) {
    AudioEngine::shareAudioEngine()->playPressEffect();
    stopTgAni(true);
    m_pCards->selectAllCards(false);
    passCard();
}

// Only sends the request. The pass is shown when NTF_PassCards receives its record, unlike an own
// play, which throwCard shows at once.
void CbGameScene::passCard() {
    showThrowBtn(false, false);
    SendUser(legacy::kSlotPlay, table::kMsgPass, 32);
}

void CbGameScene::throwCard(int* ids, int n) {
    showThrowBtn(false, false);
    tagTHROW_CARDS body;
    const int length = legacy::CbTableState::MakePlayRequest(m_data.m_UserID[1], ids, n, body);
    if (length <= 0) {
        eng::log("CbGameScene: %d cards that make no play are not sent", n);
        return;
    }
    // Only the length MakePlayRequest returned is sent, not the whole struct.
    Send(legacy::kSlotPlay, table::kMsgThrow, &body, length);
    // Shows the own play without waiting for the server. The server's record comes later through
    // the same method with local false and may correct it.
    NTF_ThrowCards(body, true);
}

void CbGameScene::autoThrow(float) {
    // The guard lets one automatic move through for each ScheduleAutoThrow, which alone clears it
    // here.
    if (m_bAutoGuard) return;
    m_bAutoGuard = true;
    unschedule(schedule_selector(CbGameScene::autoThrow));
    int out[kMaxHandCards];
    const int n = m_pCards->OnAutoThrowCards(&m_data.m_CurrentPlay, out, kMaxHandCards);
    if (n > 0)
        throwCard(out, n);
    else
        passCard();
}

// A pending automatic move is cancelled before the new one is set, so the latest delay is the one
// that counts.
void CbGameScene::ScheduleAutoThrow(float delay) {
    m_bAutoGuard = false;
    unschedule(schedule_selector(CbGameScene::autoThrow));
    scheduleOnce(schedule_selector(CbGameScene::autoThrow), delay);
}

void CbGameScene::ClearThrow(int view) {
    // Values that are not views are dropped, except -1, which goes on unchanged; NTF_PassCards
    // uses it when a new round opens with the own seat.
    if (!CCardManager::IsView(view) && view != -1) return;
    m_pCards->clearThrowCards(view);
    cleanThrowAni(view);
}

void CbGameScene::ShowThrow(int view, const tagUNITE_TYPE& play, bool leading, bool fromHand) {
    ClearThrow(view);
    // A corrected own play: the hand row is already the data's, so the cards only show thrown.
    if (fromHand)
        m_pCards->ThrowCards(view, play.cards, play.count);
    else
        m_pCards->SetThrowCards(view, play.cards, play.count);
    AudioEngine::shareAudioEngine()->playGameEffect("throw", -1, false);
    const std::string voice = table::PlayVoiceName(leading, play);
    // A play without a voice name still has the throw sound and its animation.
    if (!voice.empty())
        AudioEngine::shareAudioEngine()->playGameEffect(voice.c_str(), m_data.m_Voice[view], false);
    playThrowAni(view, static_cast<unsigned long>(play.type));
}

void CbGameScene::NTF_ThrowCards(const tagTHROW_CARDS& record, bool local) {
    m_nStallSeconds = 0;
    StopOfflineNotes();
    // Read before OnPlay, which may change the last player; -1 means this play leads, and that
    // affects the voice chosen.
    const bool leading = m_data.m_LastPlayer == -1;
    const CTableState::Outcome o = m_pState->OnPlay(record, local);
    if (!o.applied) return;
    const legacy::CbTableState::LegacyOutcome& part = legacy::CbTableState::Legacy(o);
    const int view = o.view;
    if (o.play.restored) {
        // The server's echo differs from the own play shown: the hand gets its cards back first.
        ClearThrow(1);
        m_pCards->SetHandCards(1, m_data.m_Hands[1], kMaxHandCards);
    }
    // A record that needs no drawing skips this block, yet its turn can still move below.
    if (o.play.shown) {
        ShowThrow(view, m_data.m_CurrentPlay, leading, !o.play.restored);
        if (view == 1) showThrowBtn(false, false);
        ScoreBar()->setDouble(part.multiplier);
        hideTimer();
    }
    // A local play stops here: only the server's record hands the turn on.
    if (local || !o.play.turnMoved) return;
    if (record.NextChair == -1) {
        // With nobody to move next, the last play stays on the table and the others go. If view 2
        // played, views 0 and 1 are cleared.
        for (int v = 0; v < 3; ++v)
            if (v != view) ClearThrow(v);
        return;
    }
    ClearThrow(m_data.m_Turn);
    DrawTurn(o);
}

void CbGameScene::NTF_PassCards(const tagPASS_CARDS& pass) {
    m_nStallSeconds = 0;
    const CTableState::Outcome o = m_pState->OnPass(pass);
    if (!o.applied) return;
    // The turn is read after OnPass, so next is the seat that moves now.
    const int view = o.view, next = m_data.m_Turn;
    ClearThrow(view);
    ClearThrow(next);
    // An applied pass may carry no view; then no sound or bubble is made, but the turn is still
    // drawn.
    if (view >= 0) {
        AudioEngine::shareAudioEngine()->playGameEffect("pass", m_data.m_Voice[view], false);
        showPassTip(view);
    }
    // The own pass ends with the buttons hidden and the clock set if the outcome carries one;
    // DrawTurn serves the other cases.
    if (view == 1) {
        showThrowBtn(false, false);
        if (o.clock.set) setTimer(o.clock.view, o.clock.seconds, o.clock.visible);
        return;
    }
    if (next == 1 && o.newRound) ClearThrow(-1);
    DrawTurn(o);
}

// The table is emptied first, then OnRestore fills the data that the rest draws from. A reply that
// is not applied leaves the table reset.
void CbGameScene::NTF_EnterGame_DXXW(const GameCB::RestoreReply& restore, int tableNo) {
    reset();
    const CTableState::Outcome o = m_pState->OnRestore(restore, m_data.m_UserID[1]);
    if (!o.applied) return;
    const legacy::CbTableState::LegacyOutcome& part = legacy::CbTableState::Legacy(o);
    ScoreBar()->SwitchToCards();
    EnableAutoButton(true);
    ShowWaitAni(false);
    CbGameManage* manage = CbGameManage::instance();
    // Must precede bindHPRP, which reads the own player back from the manager.
    manage->m_MyPlayer = m_data.m_Players[1];
    SendNote(table::kNoteRestored, nullptr, 0);
    manage->setTableNO(tableNo);
    stopTgAni(true);
    for (int v : {0, 2}) {
        if (!m_pSeat[v]) continue;
        // Each mask holds one bit per view: 5 (binary 101) marks views 0 and 2, 4 marks view 2
        // alone.
        m_pSeat[v]->SetComputer((part.computerViews & (1 << v)) != 0);
        m_pSeat[v]->SetOffline((part.offlineViews & (1 << v)) != 0);
    }
    updateALLPlayer(true);
    bindHPRP();
    for (int v = 0; v < 3; ++v) {
        if (v == 1) {
            m_pCards->SetHandCards(1, m_data.m_Hands[1], kMaxHandCards);
            continue;
        }
        // Another seat's row stands face down for its count: any card ids do.
        int backs[kMaxHandCards];
        // A count of 3 gives 0, 1, 2 and then -1 in the remaining places.
        for (int i = 0; i < kMaxHandCards; ++i) backs[i] = i < o.cardCounts[v] ? i : -1;
        m_pCards->SetHandCards(v, backs, o.cardCounts[v]);
    }
    // The base score goes in before the bid: setBaseScore only stores it, and setAuction works out
    // the stake shown.
    ScoreBar()->setBaseScore(m_data.m_BaseScore);
    ScoreBar()->setAuction(m_data.m_Bid);
    ScoreBar()->setDouble(part.multiplier);
    if (part.bottomShown) m_pCards->SetBottomCards(m_data.m_BottomCards, true);
    if (GetPhase() == legacy::CbTableState::kStagePlaying) {
        m_pCards->SetBanker(m_data.m_Banker);
        showBanker();
        // The lying play is set directly rather than through ShowThrow, so an old play makes no
        // sound or animation on return.
        if (m_data.m_LastPlayer >= 0 && m_data.m_CurrentPlay.count > 0)
            m_pCards->SetThrowCards(m_data.m_LastPlayer, m_data.m_CurrentPlay.cards,
                                    m_data.m_CurrentPlay.count);
    }
    // Comes last, when hands, banker and lying play already stand.
    DrawTurn(o);
}

void CbGameScene::bindHPRP() {
    const ZP_SOLOPLAYER& own = CbGameManage::instance()->m_MyPlayer;
    if (!m_pPlayerBar) return;
    m_pPlayerBar->UpdateHP(own.HP, true);
    m_pPlayerBar->UpdateRP(own.RP, true);
}

void CbGameScene::Send(int slot, int msg, const void* body, int len) {
    CbGameRequest::instance()->ProcessRequest(slot, msg, body, len, true);
}

void CbGameScene::SendUser(int slot, int msg, int len) {
    unsigned char body[64] = {};
    // The body must have room for the 4-byte user id and fit the 64-byte buffer; other lengths
    // send nothing.
    if (len < 4 || len > static_cast<int>(sizeof body)) return;
    const int userId = m_data.m_UserID[1];
    // The id fills the first bytes and the rest stay zero: the 32-byte pass is the id and 28 zero
    // bytes.
    std::memcpy(body, &userId, sizeof userId);
    Send(slot, msg, body, len);
}

// A note without a body takes null data with length 0, as the restore does.
void CbGameScene::SendNote(int subId, const void* data, int len) {
    CbGameRequest::instance()->SendMsgToServer(CbGameManage::instance()->getRoomID(), m_data.m_UserID[1],
                                               static_cast<unsigned long>(subId),
                                               static_cast<unsigned long>(len), data);
}
