// The legacy table's start of a hand, the deal and the luck roll, bidding and robbing, the banker, the turn
// clock with its notes for other seats, and auto-play.
#include <cstdio>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/table/CbGameScene.h"
#include "game/legacy/widgets/CbLayerPlayerInfo.h"
#include "game/platform/AudioEngine.h"
#include "game/rules/CGameData.h"
#include "game/rules/KorCards.h"
#include "game/table/CCardManager.h"
#include "game/table/CClock.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/CTableState.h"
#include "game/table/dialogs/CMenuPlayer.h"
#include "game/table/effects/CRoll.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Seconds for a side panel's slide, seconds for a worth badge to open or close, and the badge's
// resting scale.
constexpr float kCurtainMove = 0.2f, kBadgeTurn = 0.3f, kBadgeScale = 0.6f;

// Callers use the sprite at once without a null check, so this has to keep returning a sprite even
// when the name has no frame.
eng::Sprite* frame(const char* name) {
    return eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
}

// The roll's base point: 80 below the centre; the left panel rests 552 left of it.
eng::Point rollBase() {
    return VisibleRect::center() + eng::Point(0, -80);
}

}  // namespace

// The applier takes the push before anything is drawn, since the rest reads the hand from m_data.
// A push it does not apply resets the stall count and leaves the table as it was.
void CbGameScene::NTF_EnterGame(const GameCB::StartPush& push, int tableNo) {
    m_nStallSeconds = 0;
    const legacy::CbTableState::Outcome o = m_pState->OnStart(push, m_data.m_UserID[1]);
    if (!o.applied) return;
    const legacy::CbTableState::LegacyOutcome& part = legacy::CbTableState::Legacy(o);
    ScoreBar()->SwitchToCards();
    if (m_pPlayerBar) m_pPlayerBar->UpdateGameID();
    ShowWaitAni(false);
    EnableAutoButton(true);
    CbGameManage* manage = CbGameManage::instance();
    manage->setTableNO(tableNo);
    // A reference into the shared manager, so these assignments change the record kept there. The
    // copy of view 1, the own seat, comes first because HP and RP are then overwritten with the
    // push's values.
    ZP_SOLOPLAYER& own = manage->m_MyPlayer;
    own = m_data.m_Players[1];
    const GameCB::tagGAME_START_INFO& s = push.start;
    // Stamina: the hand's cost taken from the bar.
    own.HP = s.HP;
    if (m_pPlayerBar) m_pPlayerBar->CreateHPDiffAni(-manage->getRoomInfo().HandCost, s.HP);
    // Luck: a luck card spends all of it on the roll, then the hand's luck shows.
    int luck = push.players[m_data.m_MyChair].RP;
    if (s.LuckCard != -1) {
        if (m_pPlayerBar) m_pPlayerBar->CreateRPDiffAni(-luck, 0);
        luck = 0;
    }
    // Compares with what the bar shows by now. With 30 luck and a luck card, the bar has just run
    // down by 30 to 0, so a pushed RP of 5 starts a second animation; without a luck card a pushed
    // 30 equals the old value and nothing moves.
    if (s.RP != luck && m_pPlayerBar) m_pPlayerBar->CreateRPDiffAni(m_data.m_Coach[1].RpRecover, s.RP);
    own.RP = s.RP;
    ScoreBar()->setBaseScore(m_data.m_BaseScore);
    ScoreBar()->setAuction(0);
    ScoreBar()->setDouble(part.multiplier);
    ScoreBar()->setAuction(0);
    for (int v : {0, 2}) {
        const int title = m_data.m_Players[v].WorthTitle;
        // worthViews is a bit mask by view: 5 (1 + 4) gives both side seats a badge, 4 only view
        // 2. The own seat never gets one here.
        if (!(part.worthViews & (1 << v)) || !m_pSeat[v]) continue;
        removeChildByTag(kTagWorth0 + v);
        char name[32];
        std::snprintf(name, sizeof name, "worthtitle_%d.png", title);
        eng::Sprite* badge = frame(name);
        badge->setPosition(m_pSeat[v]->getPosition() + eng::Point(v == 0 ? 160.0f : -160.0f, 20));
        // Width zero at full badge height, so the ScaleTo below opens the badge sideways like a
        // turning card. DE_DealOver closes it the same way.
        badge->setScale(0, kBadgeScale);
        addChild(badge, 5, kTagWorth0 + v);
        badge->runAction(eng::ScaleTo::create(kBadgeTurn, kBadgeScale));
    }
    updateALLPlayer(true);
    // The roll and the deal run side by side. Each has its own bit in m_nStatus (2 and 4, so 6
    // while both run), and whichever ends last hands out the luck cards and opens the bidding.
    if (o.luckRoll) RP_Begin();
    scheduleOnce(schedule_selector(CbGameScene::DE_DealBegin), kDealDelay);
}

// The observer is added before the dealing steps are scheduled, so the notice that the deal is
// over has a listener from the first step. It listens to this table's card manager alone, and
// DE_DealOver removes it again so that the next hand does not register twice.
void CbGameScene::DE_DealBegin(float) {
    m_nStatus |= kStatusDeal;
    m_pState->OnDealBegin();
    m_nDealSound = AudioEngine::shareAudioEngine()->playGameEffect("deal_card", -1, true);
    m_pCards->DE_DealBegin(KorGetCardsCount(m_data.m_LuckCards, kMaxHandCards), m_data.m_Hands[1],
                           kMaxHandCards);
    eng::NotificationCenter::getInstance().addObserver(this, &CbGameScene::DE_DealOver,
                                                       CCardManager::kDealOver, m_pCards);
    schedule(schedule_selector(CbGameScene::DE_DealCards), kDealStep);
}

// One step of the deal, every 0.0458 seconds; twenty steps take about 0.92 seconds. A result of 0
// ends the stepping and the looped sound, while the hand itself moves on only from DE_DealOver.
void CbGameScene::DE_DealCards(float) {
    if (m_pCards->DE_DealCards() != 0) return;
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    unschedule(schedule_selector(CbGameScene::DE_DealCards));
}

void CbGameScene::DE_DealOver(eng::Ref*) {
    // The last step may have stopped the loop already; the id is zeroed after a stop, so whichever
    // of the two comes second does nothing.
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    AudioEngine::shareAudioEngine()->playGameEffect("deal_over", -1, false);
    eng::NotificationCenter::getInstance().removeObserver(this, CCardManager::kDealOver);
    m_pCards->DE_DealOver();
    for (int v = 0; v < 3; ++v) {
        eng::Node* badge = getChildByTag(kTagWorth0 + v);
        if (!badge) continue;
        badge->stopAllActions();
        badge->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(kBadgeTurn, 0, kBadgeScale), eng::RemoveSelf::create()}));
    }
    // The deal bit has to be cleared before the choice below, because RP_DealCard returns early
    // while it is set.
    m_nStatus &= ~kStatusDeal;
    m_pState->OnDealEnd();
    // Three cases: without luck cards the bidding opens now; with luck cards and a finished roll
    // they are handed out now; with the reel still turning nothing happens here, and the reel's
    // own callback goes on.
    if (KorGetCardsCount(m_data.m_LuckCards, kMaxHandCards) == 0)
        OpenBidding();
    else if (!(m_nStatus & kStatusRoll))
        RP_DealCard(nullptr);
}

void CbGameScene::RP_Begin() {
    // Clears what an earlier roll may have left. The loop relies on the five roll tags, 3036 to
    // 3040, staying consecutive.
    for (int tag = kTagRoll; tag <= kTagRollRight; ++tag) removeChildByTag(tag);
    AudioEngine::shareAudioEngine()->playCoachEffect("rp_roll", m_data.m_Voice[1]);
    m_nStatus |= kStatusRoll;
    m_pState->OnRollBegin();
    const eng::Point base = rollBase();
    eng::Sprite* left = frame("g_rp_roll_backl.png");
    left->setAnchorPoint(eng::Point(0, 0));
    left->setPosition(VisibleRect::left().x - left->getContentSize().width, base.y);
    addChild(left, 7, kTagRollLeft);
    // The left panel's sequence drives the next step. Both panels slide for the same 0.2 seconds,
    // so the right one has been added and has travelled its way when RP_DealRoll looks it up.
    left->runAction(eng::Sequence::create({eng::MoveTo::create(kCurtainMove, base + eng::Point(-552, 0)),
                                           eng::CallFunc::create([this] { RP_DealRoll(); })}));
    eng::Sprite* right = frame("g_rp_roll_backr.png");
    right->setAnchorPoint(eng::Point(1, 0));
    right->setPosition(VisibleRect::right().x + right->getContentSize().width, base.y);
    addChild(right, 7, kTagRollRight);
    right->runAction(eng::MoveTo::create(kCurtainMove, base + eng::Point(375, 0)));
}

// Swaps the two side panels for one whole background with the reel and its frame on top. The
// panels are hidden rather than removed, because RP_End shows them again to slide them out.
void CbGameScene::RP_DealRoll() {
    eng::Node* left = getChildByTag(kTagRollLeft);
    if (left) left->setVisible(false);
    if (eng::Node* right = getChildByTag(kTagRollRight)) right->setVisible(false);
    const eng::Point at = left ? left->getPosition() : rollBase() + eng::Point(-552, 0);
    eng::Sprite* back = frame("g_rp_roll_back.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setPosition(at);
    addChild(back, 7, kTagRollBack);
    // The reel's centre, also kept as the point from which the luck cards enter the hand. From a
    // left panel at rest it comes to 27 left of the screen's centre and 149 above it (-552 + 525,
    // -80 + 229).
    m_rollPos = at + eng::Point(525, 229);
    const int first = m_data.m_LuckCards[0];
    // An entry that is no card counts as face 1. Reel cells count from zero, so face 5 stops at
    // cell 4 and face 13 at cell 12.
    const int face = CTableState::IsCard(first) ? CSKTable::SK_GetCardIndex(first) : 1;
    // The reel holds the thirteen faces; a joker has no cell, and its cards come without a roll.
    CRoll* roll = face <= 13 ? CRoll::createWithSpriteFrameName("g_rp_roll_card.png", 14) : nullptr;
    if (roll) {
        roll->SetCallFunc(this, callfuncN_selector(CbGameScene::RP_DealCard));
        roll->SetSpeedRate(2);
        roll->SetDelay(0, 1, 1);
        roll->setPosition(m_rollPos);
        addChild(roll, 7, kTagRoll);
        roll->SetCurFrame(face - 1, true);
    }
    eng::Sprite* top = frame("g_rp_roll_top.png");
    top->setPosition(m_rollPos);
    addChild(top, 7, kTagRollTop);
    // Has to stay last: this call can run straight into RP_End, which removes the background and
    // the top by tag, and a picture added after that would stay on the table.
    if (!roll) RP_DealCard(nullptr);
}

// Reached from the reel's callback, from RP_DealRoll when there is no reel, and from DE_DealOver.
// The roll bit is cleared even when the method then returns early, since DE_DealOver tests that
// bit to decide whether to call again.
void CbGameScene::RP_DealCard(eng::Node*) {
    m_nStatus &= ~kStatusRoll;
    m_pState->OnRollEnd();
    // The deal's end calls again; a reel that stops before the deal has even begun waits for it too.
    if ((m_nStatus & kStatusDeal) || !m_pState->Dealt()) return;
    const CTableState::Outcome o = m_pState->OnLuckDealt();
    // The applier's answer keeps the luck cards from being inserted, and the bidding from being
    // opened, by a call it does not accept.
    if (!o.applied) return;
    m_pCards->InsertLuckCards(o.luck, m_rollPos);
    RP_End();
}

void CbGameScene::RP_End() {
    for (int tag : {kTagRoll, kTagRollBack, kTagRollTop}) removeChildByTag(tag);
    for (int tag : {kTagRollLeft, kTagRollRight}) {
        eng::Node* panel = getChildByTag(tag);
        if (!panel) continue;
        panel->setVisible(true);
        const float w = panel->getContentSize().width;
        // Each panel is anchored at its outer lower corner, so one full width beyond the screen's
        // edge puts it out of sight, where RP_Begin started it.
        const float x = tag == kTagRollLeft ? VisibleRect::left().x - w : VisibleRect::right().x + w;
        panel->runAction(
            eng::Sequence::create({eng::MoveTo::create(kCurtainMove, eng::Point(x, panel->getPositionY())),
                                   eng::RemoveSelf::create()}));
    }
    // Does not wait for the panels: bidding opens while they are still sliding out.
    OpenBidding();
}

void CbGameScene::OpenBidding() {
    // Read before OnAuctionStart, which may move the stage. When the hand is already past bidding
    // as the animations end, the applier is still told, but no bidding clock or buttons are drawn
    // over the later stage.
    const bool opening = GetPhase() <= legacy::CbTableState::kStageBidding;
    const CTableState::Outcome o = m_pState->OnAuctionStart();
    if (opening) DrawTurn(o);
}

// The clock goes by the seat whose turn it is, the buttons by what the own seat is asked. A
// negative autoThrowAfter means no automatic play is to be scheduled; zero or more is its delay.
void CbGameScene::DrawTurn(const CTableState::Outcome& o) {
    if (o.clock.set) setTimer(o.clock.view, o.clock.seconds, o.clock.visible);
    const legacy::CbTableState::LegacyOutcome& part = legacy::CbTableState::Legacy(o);
    switch (o.ask) {
        case CTableState::kAskBid:
            showAuctionBtn(true);
            break;
        case CTableState::kAskRob:
            showRobBankerBtn(true);
            break;
        case CTableState::kAskPlay:
            showThrowBtn(true, part.passAllowed);
            break;
        case CTableState::kAskNone:
            break;
    }
    if (part.applied && part.autoThrowAfter >= 0) ScheduleAutoThrow(part.autoThrowAfter);
}

void CbGameScene::showAuctionBtn(bool show) {
    for (int i = 0; i < 4; ++i) {
        eng::MenuItem* item = MenuItem(kTagBid0 + i);
        if (!item) continue;
        item->setVisible(show);
        // Which bids are open is settled only for the own turn. Hiding the buttons leaves their
        // enabled state alone, so it is worked out again at the next showing.
        if (show && m_data.m_Turn == 1) item->setEnabled(m_pState->MayBid(i));
    }
}

void CbGameScene::onAuction(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!IsInputReady() || !item) return;
    AudioEngine::shareAudioEngine()->playPressEffect();
    // Hidden before the request goes out, so a second tap cannot send another bid. The tag's
    // distance from kTagBid0 is the bid: 3045 gives 2.
    showAuctionBtn(false);
    auction(item->getTag() - kTagBid0);
}

// Only sends; the bid is shown and the state moves when NTF_AuctionBanker brings the answer. Bid 0
// goes out as Pass 1 with 0 points, bid 2 as Pass 0 with 2 points. Auto-play comes through here as
// well, with 0.
void CbGameScene::auction(int bid) {
    if (bid < 0 || bid > 3) return;
    tagC_AUCTION_BANKER body{};
    body.UserID = m_data.m_UserID[1];
    body.Pass = bid == 0 ? 1 : 0;
    body.Points = bid;
    Send(legacy::kSlotBid, table::kMsgAuction, &body, sizeof body);
}

void CbGameScene::NTF_AuctionBanker(const tagS_AUCTION_BANKER& bid) {
    m_nStallSeconds = 0;
    // A bid has arrived, so the repeated notes about a seat whose time ran out end here, before
    // the applier decides whether the bid counts.
    StopOfflineNotes();
    const CTableState::Outcome o = m_pState->OnBid(bid);
    if (!o.applied) return;
    if (o.view >= 0) playAuction(o.view, o.points, true);
    if (o.bidRaised) ScoreBar()->setAuction(m_data.m_Bid);
    showAuctionBtn(false);
    hideTimer();
    // With no next seat the end of the bidding follows: no clock.
    if (bid.NextChair == -1) return;
    DrawTurn(o);
}

// Shows a picture in a speech bubble beside the seat for half a second and fades it over another
// half. The bubble is anchored at its upper left corner for all three views, so for view 2 its
// width is subtracted to keep its right edge 160 from the screen's.
void CbGameScene::ShowBubble(int view, const char* picture, int tag) {
    if (view < 0 || view > 2) return;
    eng::Sprite* bubble = frame("g_play_bubble.png");
    if (view == 2) bubble->setFlipX(true);
    bubble->setAnchorPoint(eng::Point(0, 1));
    if (view == 1)
        bubble->setPosition(VisibleRect::leftBottom() + eng::Point(220, 420));
    else if (view == 2)
        bubble->setPosition(VisibleRect::rightTop() + eng::Point(-160 - bubble->getContentSize().width, -75));
    else
        bubble->setPosition(VisibleRect::leftTop() + eng::Point(160, -75));
    eng::Sprite* text = frame(picture);
    text->setPosition(
        eng::Point(bubble->getContentSize().width * 0.5f, bubble->getContentSize().height * 0.55f));
    bubble->addChild(text);
    addChild(bubble, 5, tag);
    // The text runs its own copy of the sequence, so its fade does not depend on the bubble
    // passing its opacity down.
    for (eng::Node* node : {static_cast<eng::Node*>(bubble), static_cast<eng::Node*>(text)})
        node->runAction(
            eng::Sequence::create({eng::DelayTime::create(kBubbleStays), eng::FadeOut::create(kBubbleFade),
                                   eng::RemoveSelf::create()}));
}

void CbGameScene::playAuction(int view, int bid, bool show) {
    static const char* const voices[4] = {"bu_jiao", "f1", "f2", "f3"};
    if (view < 0 || view > 2 || bid < 0 || bid > 3) return;
    AudioEngine::shareAudioEngine()->playGameEffect(voices[bid], m_data.m_Voice[view], false);
    if (!show) return;
    char picture[32];
    std::snprintf(picture, sizeof picture, "g_play_auction%d.png", bid);
    ShowBubble(view, picture, -1);
}

void CbGameScene::NTF_AuctionFinish(const tagS_AUCTION_FINISHED& end) {
    showAuctionBtn(false);
    const CTableState::Outcome o = m_pState->OnBidEnd(end);
    if (!o.applied) return;
    ScoreBar()->setAuction(m_data.m_Bid);
    hideTimer();
    // With robbing still to come only the next turn is drawn; the multiplier and the banker wait
    // for NTF_RobBankerFinish. Otherwise the bidding has settled the banker and play is prepared
    // at once.
    if (o.robbing) {
        DrawTurn(o);
        return;
    }
    ScoreBar()->setDouble(legacy::CbTableState::Legacy(o).multiplier);
    SettleBanker(o);
}

void CbGameScene::showRobBankerBtn(bool show) {
    SetButtonVisible(kTagNoRob, show);
    SetButtonVisible(kTagRob, show);
}

void CbGameScene::onRobBanker(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    if (!IsInputReady() || !item) return;
    AudioEngine::shareAudioEngine()->playPressEffect();
    showRobBankerBtn(false);
    // Tag 3047 gives 0, which robBanker sends as GiveUp 1; tag 3048 gives 1, sent as GiveUp 0.
    robBanker(item->getTag() - kTagNoRob);
}

void CbGameScene::robBanker(int rob) {
    tagC_ROB_BANKER body{};
    body.UserID = m_data.m_UserID[1];
    body.GiveUp = rob == 0 ? 1 : 0;
    Send(legacy::kSlotRob, table::kMsgRob, &body, sizeof body);
}

void CbGameScene::NTF_RobBanker(const tagS_ROB_BANKER& rob) {
    m_nStallSeconds = 0;
    StopOfflineNotes();
    showAuctionBtn(false);
    showRobBankerBtn(false);
    const CTableState::Outcome o = m_pState->OnRob(rob);
    if (!o.applied) return;
    const legacy::CbTableState::LegacyOutcome& part = legacy::CbTableState::Legacy(o);
    playRobBanker(o.view, o.giveUp, true);
    if (part.doubled) showDouble();
    ScoreBar()->setDouble(part.multiplier);
    hideTimer();
    // No next seat means that the end of the robbing follows, so no clock or buttons are drawn.
    if (rob.NextChair == -1) return;
    DrawTurn(o);
}

void CbGameScene::playRobBanker(int view, bool declined, bool show) {
    if (view < 0 || view > 2) return;
    AudioEngine::shareAudioEngine()->playGameEffect(declined ? "bu_qiang" : "qiangdizhu",
                                                    m_data.m_Voice[view], false);
    if (show)
        ShowBubble(view, declined ? "g_play_robbanker_tip0.png" : "g_play_robbanker_tip1.png", kTagRobBubble);
}

void CbGameScene::showDouble() {
    eng::Sprite* picture = frame("talent_trigger_double.png");
    picture->setPosition(VisibleRect::center() + eng::Point(0, 180));
    addChild(picture, 4);
    picture->runAction(
        eng::Sequence::create({eng::DelayTime::create(kDoubleShown), eng::RemoveSelf::create()}));
}

void CbGameScene::NTF_RobBankerFinish(const tagS_ROB_FINISHED& end) {
    showAuctionBtn(false);
    showRobBankerBtn(false);
    const CTableState::Outcome o = m_pState->OnRobEnd(end);
    if (!o.applied) return;
    const legacy::CbTableState::LegacyOutcome& part = legacy::CbTableState::Legacy(o);
    if (part.doubled) showDouble();
    ScoreBar()->setDouble(part.multiplier);
    SettleBanker(o);
}

// The common end of both routes to a banker, straight from the bidding or after robbing. m_Banker
// is a view, not a chair: showBanker compares it with view numbers.
void CbGameScene::SettleBanker(const CTableState::Outcome& o) {
    const int banker = m_data.m_Banker;
    m_pCards->SetBanker(banker);
    m_pCards->InsertBottomCards(banker, m_data.m_BottomCards);
    AudioEngine::shareAudioEngine()->playGameEffect("show_card", -1, false);
    m_pCards->SetBottomCards(m_data.m_BottomCards, true);
    showBanker();
    // The banker's opening play cannot be a pass. The buttons appear now, while the clock stays
    // hidden until StartFirstClock runs a second later.
    if (o.ask == CTableState::kAskPlay) showThrowBtn(true, false);
    hideTimer();
    scheduleOnce(schedule_selector(CbGameScene::StartFirstClock), kFirstClockDelay);
}

void CbGameScene::StartFirstClock(float) {
    const CTableState::Outcome o = m_pState->OnPlayStart();
    if (o.clock.set) setTimer(o.clock.view, o.clock.seconds, o.clock.visible);
}

void CbGameScene::showBanker() {
    for (int v = 0; v < 3; ++v) {
        removeChildByTag(kTagBadge0 + v);
        char name[32];
        std::snprintf(name, sizeof name,
                      v == m_data.m_Banker ? "g_game_banker_%d.png" : "g_game_farmer_%d.png", v);
        eng::Sprite* badge = frame(name);
        if (v == 1) {
            badge->setPosition(VisibleRect::leftBottom() + eng::Point(40, 390));
        } else if (m_pSeat[v]) {
            // The side badges sit half a seat's width outwards: for a seat 200 wide, 100 to the
            // left of view 0's position and 100 to the right of view 2's.
            const float half = m_pSeat[v]->getContentSize().width * 0.5f;
            badge->setPosition(m_pSeat[v]->getPosition() + eng::Point(v == 0 ? -half : half, 0));
        }
        addChild(badge, 5, kTagBadge0 + v);
    }
}

// Shows the clock at a seat and starts it. View -1 only hides it, and zero or negative seconds
// move it without a restart.
void CbGameScene::setTimer(int view, int seconds, bool show) {
    if (!m_pClock) return;
    m_pClock->setVisible(show && view != -1);
    if (view < 0 || view > 2) return;
    // A new turn: auto-play may act once more. onTimeStep and onTimerUp both set this flag before
    // they act, so one turn does not get two automatic answers.
    m_bAutoActed = false;
    if (seconds > 0)
        m_pClock->start(seconds, this, menu_selector(CbGameScene::onTimerUp),
                        menu_selector(CbGameScene::onTimeStep));
    if (view == 1) {
        m_pClock->setAnchorPoint(eng::Point(0, 1));
        m_pClock->setPosition(VisibleRect::leftBottom() + eng::Point(200, 470));
    } else if (view == 2) {
        m_pClock->setAnchorPoint(eng::Point(1, 1));
        m_pClock->setPosition(VisibleRect::rightTop() + eng::Point(-165, -55));
    } else {
        m_pClock->setAnchorPoint(eng::Point(0, 1));
        m_pClock->setPosition(VisibleRect::leftTop() + eng::Point(165, -55));
    }
}

void CbGameScene::hideTimer() {
    if (m_pClock) m_pClock->setVisible(false);
}

void CbGameScene::setDiffTimer(int seconds) {
    if (!m_pClock) return;
    // Takes time already spent off the clock, never below zero: 15 left less 4 gives 11, 3 left
    // less 5 gives 0.
    const int left = m_pClock->getTime() - seconds;
    m_pClock->setTime(left < 0 ? 0 : left);
}

void CbGameScene::onTimeStep(eng::Ref*) {
    const int turn = m_data.m_Turn;
    const int left = m_pClock->getTime();
    if (turn == 1) {
        if (left <= 5) {
            m_pClock->WarningAction();
            AudioEngine::shareAudioEngine()->playEffect("game/timeout");
        }
        // Auto-play answers at the first step of the own turn instead of waiting for the time to
        // run out: no bid, no robbing, or a play through autoThrow.
        if (!m_bAutoPlay || m_bAutoActed) return;
        m_bAutoActed = true;
        const int stage = GetPhase();
        if (stage == legacy::CbTableState::kStageBidding) {
            showAuctionBtn(false);
            auction(0);
        } else if (stage == legacy::CbTableState::kStageRobbing) {
            showRobBankerBtn(false);
            robBanker(0);
        } else if (stage == legacy::CbTableState::kStagePlaying) {
            m_bAutoGuard = false;
            autoThrow(0);
        }
    } else if (turn >= 0 && m_data.m_Offline[turn]) {
        // Notes go out at three moments of an offline seat's turn. With a play time of 20 they
        // fall where the clock shows 19, 15 and 10.
        const int elapsed = m_data.m_PlayTime - left;
        if (elapsed == 1 || elapsed == 5 || elapsed == 10) SendNote(table::kNoteOtherOffline, nullptr, 0);
    }
}

void CbGameScene::onTimerUp(eng::Ref*) {
    hideTimer();
    if (m_data.m_Turn == 1) {
        // Running out of time on the own turn switches auto-play on, then answers for this turn.
        // The answer is chosen by the visible buttons, and the one bid button tested stands for
        // all four, which are shown and hidden together.
        startTgAni();
        if (ButtonVisible(kTagBid0)) {
            if (m_bAutoActed) return;
            m_bAutoActed = true;
            showAuctionBtn(false);
            auction(0);
        } else if (ButtonVisible(kTagNoRob)) {
            if (m_bAutoActed) return;
            m_bAutoActed = true;
            showRobBankerBtn(false);
            robBanker(0);
        } else if ((ButtonVisible(kTagThrow) || ButtonVisible(kTagNoBigger)) && !m_bAutoActed) {
            m_bAutoActed = true;
            m_bAutoGuard = false;
            autoThrow(0);
        }
    } else {
        // Another seat let its time run out: a note is repeated every 3 seconds until
        // StopOfflineNotes, which the next bid or rob calls.
        schedule(schedule_selector(CbGameScene::onSendOffLine), kOfflineRepeat);
    }
}

void CbGameScene::onSendOffLine(float) {
    SendNote(table::kNoteOtherOnline, nullptr, 0);
}

void CbGameScene::StopOfflineNotes() {
    unschedule(schedule_selector(CbGameScene::onSendOffLine));
}

void CbGameScene::startTgAni() {
    // Repeated calls do nothing, so a turn that times out while auto-play is on sends no second
    // note and adds no second overlay.
    if (m_bAutoPlay) return;
    m_bAutoPlay = true;
    m_pToolbar->setEnableTg(false);
    const int chair = m_data.m_MyChair;
    SendNote(table::kNoteComputerOn, &chair, sizeof chair);
    SetPlayerComputer(1, true);
}

void CbGameScene::stopTgAni(bool clearMark) {
    SendNote(table::kNoteComputerOff, nullptr, 0);
    m_bAutoGuard = true;
    unschedule(schedule_selector(CbGameScene::autoThrow));
    m_bAutoActed = false;
    m_bAutoPlay = false;
    m_pToolbar->setEnableTg(true);
    // Comes after m_bAutoPlay is cleared, because closing the overlay can call OnComputerCancel,
    // which would otherwise stop auto-play a second time and send its note again. A clearMark of
    // false is for that callback, where the overlay is already closing.
    if (clearMark) SetPlayerComputer(1, false);
}

void CbGameScene::OnComputerCancel() {
    // The overlay also closes when auto-play has stopped already: nothing more to send then.
    if (m_bAutoPlay) stopTgAni(false);
}

// The side seats carry a mark on their own widget; the own seat gets an overlay across the table
// instead, at most one at a time.
void CbGameScene::SetPlayerComputer(int view, bool on) {
    if (view < 0 || view > 2) return;
    m_pState->SetComputer(view, on);
    if (view != 1) {
        if (m_pSeat[view]) m_pSeat[view]->SetComputer(on);
        return;
    }
    if (on) {
        if (getChildByTag(kTagComputer)) return;
        if (CLayerComputer* overlay = CLayerComputer::create()) {
            overlay->setTag(kTagComputer);
            AddTopLayer(overlay, 0, callfunc_selector(CbGameScene::OnComputerCancel), true);
        }
    } else {
        CloseLayerByTag(kTagComputer);
    }
}

void CbGameScene::SetPlayerOffline(int view, bool on) {
    // A false answer from the applier ends it here, so the seat's mark is left untouched.
    if (view < 0 || view > 2 || !m_pState->SetOffline(view, on)) return;
    if (view != 1 && m_pSeat[view]) m_pSeat[view]->SetOffline(on);
}

void CbGameScene::NTF_Player_AutoPlay(int chair, bool on) {
    // The applier turns the chair into a view; a negative view means there is no seat to mark.
    // NTF_Player_OffLine works the same way.
    const int view = m_pState->OnSeatComputer(chair, on);
    if (view >= 0 && m_pSeat[view]) m_pSeat[view]->SetComputer(on);
}

void CbGameScene::NTF_Player_OffLine(int chair, bool offline) {
    const int view = m_pState->OnSeatOffline(chair, offline);
    if (view >= 0 && m_pSeat[view]) m_pSeat[view]->SetOffline(offline);
}
