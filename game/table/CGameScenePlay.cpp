// The table scene's play phase: buttons, plays and passes, clocks and auto-play, seat marks, the end of the
// hand and the touches.
#include "game/table/CGameScene.h"

#include <cstdio>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/Charset.h"
#include "game/rules/KorCards.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CClock.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/CLayerGameSet.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Carries the play phase from input to picture. The buttons and auto-play lead to OnThrowCards or
// OnPassCards, which hide the buttons, stop the clock and send through GR_ThrowCards or
// GR_PassCards. An own play is applied and drawn before its request goes out, whereas an own pass
// is only sent and gets drawn through NTF_PassCards. The NTF_ methods for plays and passes let
// m_pState apply the record first, so DrawPlay and DrawPass read m_pData as it is after the
// change. View 1 is the own seat; -1 means no seat or all seats, depending on the call.
eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

}  // namespace

void CGameScene::BTN_ShowThrowButtons(bool show) {
    bool noBigger = false;
    if (show) {
        BTN_ShowAuctionButtons(false);
        BTN_ShowRobButtons(false);
        noBigger = m_pCards->HaveNoBigger(m_pData->m_CurrentPlay);
    }
    // All four are hidden first, so buttons of an earlier set never mix with the one chosen below.
    for (int tag : {kTagNoBigger, kTagPass, kTagTip, kTagThrow}) SetButtonVisible(tag, false);
    if (!show) {
        // Hiding the buttons also makes the hand selectable again if it was locked.
        ShowNoBigger(false);
        return;
    }
    const float x = VisibleRect::center().x, y = VisibleRect::bottom().y + 306;
    // A last player of -1 means there is no play to answer, so pass and tip are not offered and
    // throw takes the middle.
    if (m_pData->m_LastPlayer == -1) {
        MenuItem(kTagThrow)->setPosition(x, y);
        SetButtonVisible(kTagThrow, true);
        if (noBigger) ShowNoBigger(true);
    } else if (noBigger) {
        SetButtonVisible(kTagNoBigger, true);
        ShowNoBigger(true);
    } else {
        MenuItem(kTagPass)->setPosition(x - 210, y);
        MenuItem(kTagTip)->setPosition(x, y);
        MenuItem(kTagThrow)->setPosition(x + 210, y);
        for (int tag : {kTagPass, kTagTip, kTagThrow}) SetButtonVisible(tag, true);
    }
}

// Matches the buttons to the present selection, so it has to run after each change of it. It
// returns at once while the throw button is hidden, which is why the buttons must be shown before
// this call.
void CGameScene::BTN_EnableThrowButtons() {
    eng::MenuItem* play = MenuItem(kTagThrow);
    if (!play || !play->isVisible()) return;
    const bool own = m_pData->m_Turn == 1;
    // Passing needs the own turn and a play to answer; the leading seat cannot pass by button.
    MenuItem(kTagPass)->setEnabled(own && m_pData->m_LastPlayer != -1);
    MenuItem(kTagTip)->setEnabled(own);
    int ids[kMaxHandCards];
    int n = m_pCards->getSelectCards(ids, kMaxHandCards);
    // The count is tested first, so an empty selection never reaches ValidateThrow.
    play->setEnabled(n > 0 && m_pData->ValidateThrow(ids, n, nullptr) != 0);
}

void CGameScene::ShowNoBigger(bool on) {
    if (!getChildByTag(kTagNoBigTip)) {
        eng::Sprite* tip = frame("g_play_have_no_big.png");
        tip->setPosition(VisibleRect::bottom() + eng::Point(0, 136));
        tip->setVisible(false);
        addChild(tip, 5, kTagNoBigTip);
    }
    // The flag is inverted: on locks the own cards, off frees them.
    m_pCards->SetEnable(!on);
}

void CGameScene::OnBtnThrowCards(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    int ids[kMaxHandCards];
    int n = m_pCards->getSelectCards(ids, kMaxHandCards);
    OnThrowCards(ids, n);
}

void CGameScene::OnBtnPassCards(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    m_pCards->selectAllCards(false);
    OnPassCards();
}

// Selects the whole hand if it can go out in one play, otherwise the cards OnTipCards proposes.
// Without a valid proposal the press counts as a pass.
void CGameScene::OnBtnTipCards(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    int all[kMaxHandCards];
    int n = m_pCards->GetAllCards(all, kMaxHandCards);
    if (n > 0 && m_pData->ValidateThrow(all, n, nullptr)) {
        m_pCards->selectAllCards(true);
    } else {
        m_pCards->selectAllCards(false);
        int tip[kMaxHandCards];
        int k = m_pCards->OnTipCards(&m_pData->m_CurrentPlay, tip, kMaxHandCards);
        if (k < 1 || !m_pData->ValidateThrow(tip, k, nullptr)) {
            OnPassCards();
            return;
        }
        m_pCards->SelectCards(tip, k, true);
    }
    // This selection did not come from a touch, so onTouchEnded will not refresh the buttons for
    // it.
    BTN_EnableThrowButtons();
    PlayGameSound("hit_card", -1, false);
}

void CGameScene::OnThrowCards(int* ids, int n) {
    // With no cards this returns before the buttons and the clock are touched, so the turn stays
    // open.
    if (KorGetCardsCount(ids, n) == 0) return;
    BTN_ShowThrowButtons(false);
    KillTimer();
    tagTHROW_CARDS body;
    // The length from the builder, not the size of the struct, is what gets sent.
    int length = table::BuildThrowCards(GetMyUserID(), ids, n, body);
    if (length > 0) GR_ThrowCards(&body, length);
}

void CGameScene::OnPassCards() {
    BTN_ShowThrowButtons(false);
    KillTimer();
    tagPASS_CARDS body{};
    body.UserID = GetMyUserID();
    GR_PassCards(&body);
}

int CGameScene::GR_ThrowCards(tagTHROW_CARDS* body, int length) {
    // Returns 0 when nothing was sent: no running hand, not the own turn, or no record.
    if (!(GetStatus() & kRunning) || m_pData->m_Turn != 1 || !body) return 0;
    // The play is shown without waiting for the reply. If it is refused, NTF_ResponseFailed has
    // the state take it back and DrawRefused restores the hand.
    NTF_ThrowCards(body, true);
    CGameRequest::instance()->ProcessRequest(table::kWaitThrow, table::kMsgThrow, body, length);
    return 1;
}

int CGameScene::GR_PassCards(tagPASS_CARDS* body) {
    if (!(GetStatus() & kRunning) || m_pData->m_Turn != 1 || !body) return 0;
    // A pass waits under the same id as a play, so NTF_ResponseFailed treats a refusal of either
    // in the same branch.
    CGameRequest::instance()->ProcessRequest(table::kWaitThrow, table::kMsgPass, body, sizeof *body);
    return 1;
}

void CGameScene::NTF_ThrowCards(tagTHROW_CARDS* record, bool own) {
    if (!(GetStatus() & kRunning) || !record) return;
    const CTableState::Outcome o = m_pState->OnPlay(*record, own);
    if (o.applied) DrawPlay(o);
}

// Draws up to three steps, each under its own flag: the own hand put back, the play shown, the
// turn moved on. An outcome may carry just some of them.
void CGameScene::DrawPlay(const CTableState::Outcome& o) {
    const int view = o.view;
    if (o.play.restored) {
        ClearPlay(1);
        m_pCards->SetHandCards(1, m_pData->m_Hands[1], kMaxHandCards);
    }
    if (o.play.shown) {
        // A leading play opens a new trick and clears the table of all seats; a following one
        // replaces only what its own seat had there.
        if (o.leading) {
            m_pCards->clearThrowCards(-1);
            CleanThrowAni(-1);
            ShowBubble(-1, nullptr);
        } else {
            ClearPlay(view);
        }
        PlayGameSound("throw", -1, false);
        const tagUNITE_TYPE& p = m_pData->m_CurrentPlay;
        PlayGameSound(o.leading, p, m_pData->m_Voice[view], false);
        if (view == 1 && o.play.restored) {
            m_pCards->SetThrowCards(1, p.cards, p.count);
        } else {
            m_pCards->ThrowCards(view, p.cards, p.count);
        }
        // The step through unsigned int prevents sign extension where long has 64 bits: a signed
        // 32-bit type of 0x80000000 would otherwise arrive as 0xFFFFFFFF80000000.
        PlayThrowAni(view, static_cast<unsigned int>(p.type));
        if (view == 1) BTN_ShowThrowButtons(false);
        m_pGameInfo->SetDouble(m_pData->m_Multiplier, m_pData->m_DoublingExp);
        // View 0 with visible off hides the clock and also stops the offline repeat. A view of -1
        // would return before reaching that.
        SetTimer(0, 0, false);
    }
    if (!o.play.turnMoved) return;
    const int next = o.next;
    if (next == -1) {
        // The hand is over: nothing the other seats said on the last trick stays on the table.
        for (int v = 0; v < 3; ++v) {
            // The seat that made the last play keeps it on the table.
            if (v == view) continue;
            ClearPlay(v);
            ShowBubble(v, nullptr);
        }
    } else {
        // The next seat is about to act, so its play and bubble from the round before go away.
        ClearPlay(next);
        ShowBubble(next, nullptr);
    }
    DrawTurn(o);
}

void CGameScene::NTF_PassCards(tagPASS_CARDS* pass) {
    if (!(GetStatus() & kRunning) || !pass) return;
    const CTableState::Outcome o = m_pState->OnPass(*pass);
    if (o.applied) DrawPass(o);
}

void CGameScene::DrawPass(const CTableState::Outcome& o) {
    const int view = o.view, next = o.next;
    // A negative view has no pass to show; only the move to the next seat is drawn.
    if (view >= 0) {
        PlayGameSound("pass", m_pData->m_Voice[view], false);
        ShowBubble(view, "g_play_pass_cards.png");
        ClearPlay(view);
    }
    ShowBubble(next, nullptr);
    ClearPlay(next);
    if (view == 1) BTN_ShowThrowButtons(false);
    SetTimer(o.clock.view, o.clock.seconds, o.clock.visible);
    if (o.ask == CTableState::kAskPlay) {
        if (o.newRound) {
            m_pCards->clearThrowCards(-1);
            CleanThrowAni(-1);
        }
        BTN_ShowThrowButtons(true);
        // Must follow the show call, because it does nothing while the throw button is hidden.
        BTN_EnableThrowButtons();
    }
}

void CGameScene::NTF_PlayerOffline(int chair, bool offline) {
    // Index turns the chair into a view, and SetPlayerOffline drops a result that is no view.
    SetPlayerOffline(Index(chair), offline);
}

void CGameScene::NTF_PlayerComputer(int chair, bool on) {
    SetPlayerComputer(Index(chair), on);
}

void CGameScene::SetTimer(int view, int seconds, bool visible) {
    if (!m_pClock) return;
    m_pClock->setVisible(visible && view != -1);
    if (view == -1) return;
    // Ends the repeat that OnTimerUp may have started for the seat before.
    unschedule(schedule_selector(CGameScene::OnPlayerOffline));
    // With zero seconds the countdown is left as it is, and only place and visibility change.
    if (seconds > 0)
        m_pClock->start(seconds, this, menu_selector(CGameScene::OnTimerUp),
                        menu_selector(CGameScene::OnTimeStep));
    if (view == 1) {
        m_pClock->setAnchorPoint(eng::Point(0, 1));
        m_pClock->setPosition(VisibleRect::leftBottom() + eng::Point(200, 470));
    } else if (view == 2) {
        m_pClock->setAnchorPoint(eng::Point(1, 1));
        m_pClock->setPosition(VisibleRect::rightTop() + eng::Point(-220, -95));
    } else {
        m_pClock->setAnchorPoint(eng::Point(0, 1));
        m_pClock->setPosition(VisibleRect::leftTop() + eng::Point(220, -95));
    }
}

void CGameScene::KillTimer() {
    if (!m_pClock) return;
    m_pClock->stop();
    m_pClock->setVisible(false);
    // The empty start gives the clock null callbacks in place of this scene's, and the second stop
    // follows it because start was called again.
    m_pClock->start(0, nullptr, nullptr, nullptr);
    m_pClock->stop();
}

void CGameScene::OnTimeStep(eng::Ref*) {
    const int turn = m_pData->m_Turn;
    // Ticks are ignored while nobody has the turn or the seat has no cards left.
    if (turn < 0 || m_pCards->GetCardsCount(turn) == 0) return;
    const int t = m_pClock->getTime();
    if (turn == 1) {
        if (t <= 5) {
            m_pClock->WarningAction();
            AudioEngine::shareAudioEngine()->playEffect("game/timeout");
        }
        // The own seat does not wait for the time to run out when it is on auto-play or when the
        // rules leave it no choice; it acts on the next tick.
        if (m_pData->m_Computer[1] || m_pData->ValidateMustThrow() || m_pData->ValidateMustPass())
            OnAutoPlay();
    } else if (m_pData->m_Offline[turn] && t % 5 == 0) {
        // For an offline seat this runs whenever the remaining time divides by five, for example
        // at 15, 10 and 5.
        OnPlayerOffline(0);
    }
}

void CGameScene::OnTimerUp(eng::Ref*) {
    const int turn = m_pData->m_Turn;
    if (turn < 0 || m_pCards->GetCardsCount(turn) == 0) return;
    m_pClock->setVisible(false);
    if (turn == 1) {
        OnBtnComputer(nullptr);
        OnAutoPlay();
    } else {
        // Another seat ran out of time: the offline call repeats until SetTimer for the next seat
        // or the end of the hand unschedules it.
        schedule(schedule_selector(CGameScene::OnPlayerOffline), kOfflineRepeat);
    }
}

// Reads the phase from the visible buttons: bidding, robbing, then playing. With none visible it
// does nothing, so further ticks send no second play once OnThrowCards or OnPassCards has hidden
// them.
void CGameScene::OnAutoPlay() {
    auto visible = [this](int tag) {
        eng::MenuItem* item = MenuItem(tag);
        return item && item->isVisible();
    };
    if (visible(kTagBid0)) {
        OnAuction(0);
    } else if (visible(kTagNoRob)) {
        OnRob(true);
    } else if (visible(kTagNoBigger) || visible(kTagThrow)) {
        int out[kMaxHandCards];
        int n = m_pCards->OnAutoThrowCards(&m_pData->m_CurrentPlay, out, kMaxHandCards);
        // No cards from the card manager means a pass.
        if (n <= 0)
            OnPassCards();
        else
            OnThrowCards(out, n);
    }
}

void CGameScene::OnBtnComputer(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
}

void CGameScene::OnComputerCancel() {}

void CGameScene::SetPlayerComputer(int view, bool on) {
    // Auto-play can be switched on only in a running hand, but switched off at any time.
    if (!CCardManager::IsView(view) || (on && !(GetStatus() & kRunning))) return;
    // When the state reports false, neither the marks nor the overlay are touched.
    if (!m_pState->SetComputer(view, on)) return;
    HeadMarks(view);
    if (view != 1) return;
    if (on) {
        // The tag check keeps a second overlay from being stacked over the first.
        if (!getChildByTag(kTagComputer))
            if (CLayerComputer* overlay = CLayerComputer::create()) {
                overlay->setTag(kTagComputer);
                AddTopLayer(overlay, 0, callfunc_selector(CGameScene::OnComputerCancel), true);
            }
    } else {
        CloseLayerByTag(kTagComputer);
    }
}

void CGameScene::SetPlayerOffline(int view, bool on) {
    // The view is checked before the state is asked, so a bad view never reaches SetOffline.
    if (!CCardManager::IsView(view) || !m_pState->SetOffline(view, on)) return;
    HeadMarks(view);
}

bool CGameScene::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // Cards and bar both get the touch, whatever the other answers, since they overlap; the
    // results only decide about the head below.
    const bool took = m_pCards->TouchBegan(touch);
    const bool onBar = BarTouchBegan(touch, event);
    if (m_pData->m_Computer[1]) OnBtnComputer(nullptr);
    // The own head is disabled as a menu item, so its press is raised from here, and only if
    // neither a card nor the bar was hit.
    if (!took && !onBar && HeadTouched(1, touch)) OnBtnPlayerDown(m_pHeads[1]);
    // Claiming the touch is what brings the later move and end calls to this scene.
    return true;
}

void CGameScene::onTouchMoved(eng::Touch* touch, eng::Event*) {
    m_pCards->TouchMoved(touch);
}

void CGameScene::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    // Runs for every released touch, wherever it began, so a press on the own head gets its
    // matching release.
    OnMenuPlayerUp(nullptr);
    BarTouchEnded(touch, event);
    if (m_pCards->TouchEnded(touch, m_pData->m_CurrentPlay) > 0) PlayGameSound("hit_card", -1, false);
    // The touch may have changed the selection, so the throw button is checked anew.
    BTN_EnableThrowButtons();
}
