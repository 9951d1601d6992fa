// The table scene's start of a hand: the start push, the restore after a reconnection, the luck roll and
// the deal.
#include "game/table/CGameScene.h"

#include <cstdio>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/AudioEngine.h"
#include "game/rules/KorCards.h"
#include "game/table/CCardManager.h"
#include "game/table/CLayerGameInfo.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// Takes a hand from the start push, or from a restore, to the auction. m_pState works out each
// change and returns an Outcome, and the Draw methods show it together with m_pData. After a
// start, the luck roll and the deal run side by side; whichever ends last brings the luck cards in
// through RP_DealCard, and RP_End opens the auction. Without luck cards the end of the deal opens
// it directly. A restore shows the table as it stands, with no roll or deal.
constexpr float kCurtainMove = 0.2f;
constexpr float kBadgeGrow = 0.3f;
constexpr float kBadgeScale = 0.6f;

// The left curtain's resting place; the roll's back stands there too.
eng::Point curtainPoint() {
    return VisibleRect::center() + eng::Point(0, -80) + eng::Point(-552, 0);
}

}  // namespace

// The name comes from GetPlayerName, so placeholders for hidden players also hold when a new hand
// is drawn.
void CGameScene::ShowSeat(int view) {
    HeadShow(view, m_pData->m_AvatarID[view]);
    if (eng::LabelTTF* label = static_cast<eng::LabelTTF*>(getChildByTag(kTagName0 + view)))
        label->setString(GetPlayerName(view));
}

void CGameScene::NTF_GameStart(int* userIds, int* avatarIds, int* voices, char (*names)[32], int* worthTitles,
                               tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                               int comboWins, int bidTime, int firstPlayTime, int playTime, int baseScore,
                               int currentChair, int luckCard, int* ownCards) {
    // Runs before the chair check, so it also happens for a start that is then dropped.
    const CTableState::ModeRecords* records = TakeEntryRecords();
    // A start for no seat leaves the table as it is.
    if (!CTableState::IsChair(ownChair)) return;
    Reset();
    CTableState::Hand hand =
        CTableState::HandOf(userIds, avatarIds, voices, names, coaches, ownChair, hp, rp, rankScore,
                            comboWins, bidTime, firstPlayTime, playTime, baseScore, currentChair, ownCards);
    hand.records = records;
    // OnStart runs before DrawStart is entered, so the drawing already finds the new hand in
    // m_pData.
    DrawStart(m_pState->OnStart(hand, luckCard), worthTitles);
}

// Chairs are turned into views with Index. worthTitles may be null, and then no title badges
// appear.
void CGameScene::DrawStart(const CTableState::Outcome& o, const int* worthTitles) {
    m_pGameInfo->SwitchToCards(nullptr);
    BarUpdateGameID();
    const CGameData& d = *m_pData;
    const CTableState::Figures& f = o.figures;
    // The bars step through the figures before the hand's; the figures stored are the hand's.
    const int hp = d.m_HP, rp = d.m_RP, rankScore = d.m_RankScore, comboWins = d.m_ComboWins;
    for (int c = 0; c < 3; ++c) {
        const int v = Index(c);
        if (v == 1) {
            // The difference comes first, then the new total: going from 100 to 120 calls
            // BarHPDiff(20, 120).
            if (hp != f.hpBefore) BarHPDiff(hp - f.hpBefore, hp);
            UpdatePlayerInfo(1, hp, f.rpBefore, rankScore, comboWins, true, true);
            // Spending the luck empties the bar as a step of its own. With 100 before, the bar
            // gets a difference of -100 and a total of 0, and any further change to the hand's
            // value follows below.
            if (f.luckSpent) {
                BarRPDiff(-f.rpBefore, 0);
                UpdatePlayerInfo(1, hp, 0, rankScore, comboWins, true, true);
            }
            if (f.rpChanged) {
                BarRPDiff(f.rpShown, rp);
                // With animate false this stores the hand's final value in place of the earlier
                // steps' values, without another BarUpdate after BarRPDiff.
                UpdatePlayerInfo(1, hp, rp, rankScore, comboWins, false, true);
            }
        }
        ShowSeat(v);
        // Titles are indexed by chair, while the badge's place and tag go by view.
        const int title = worthTitles ? worthTitles[c] : 0;
        if ((v == 0 || v == 2) && title >= 1 && title <= 13) {
            // A badge left from an earlier hand would share the tag, and DE_DealOver could then
            // find the wrong one.
            removeChildByTag(kTagWorth0 + v);
            char name[32];
            std::snprintf(name, sizeof name, "worthtitle_%d.png", title);
            eng::Sprite* badge = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
            badge->setPosition(m_headPos[v] + eng::Point(v == 0 ? 160.0f : -160.0f, 20));
            // Starting at zero width and full height, the badge unfolds sideways. DE_DealOver
            // folds it the same way.
            badge->setScale(0, kBadgeScale);
            addChild(badge, 5, kTagWorth0 + v);
            badge->runAction(eng::ScaleTo::create(kBadgeGrow, kBadgeScale));
        }
    }
    // The bid is 0 because the auction is still to come; DrawRestore passes the real one.
    m_pGameInfo->SetGameInfo(d.m_BaseScore, 0, d.m_Multiplier, d.m_DoublingExp);
    SwitchGameInfo(true);
    if (o.luckRoll) RP_Begin();
    // Stays set from here until DE_DealBegin runs, marking a deal that is scheduled but has not
    // begun.
    m_bDealDue = true;
    scheduleOnce(schedule_selector(CGameScene::DE_DealBegin), kDealDelay);
}

// Follows the same path as NTF_GameStart, with the hand's progress added: bid, banker, last play,
// counts and bottom cards. A chair that is not valid again leaves the table untouched.
void CGameScene::NTF_GameDXXW(int* userIds, int* avatarIds, int* voices, char (*names)[32],
                              tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                              int comboWins, int bidTime, int firstPlayTime, int playTime, int clockLeft,
                              int baseScore, int currentChair, int, int tableStatus, int bankerChair, int bid,
                              int multiplier, int doublings, int lastChair, tagUNITE_TYPE* currentPlay,
                              int* ownCards, int* cardCounts, int* bottomCards, int* talentFlags) {
    const CTableState::ModeRecords* records = TakeEntryRecords();
    if (!CTableState::IsChair(ownChair)) return;
    Reset();
    CTableState::Hand hand =
        CTableState::HandOf(userIds, avatarIds, voices, names, coaches, ownChair, hp, rp, rankScore,
                            comboWins, bidTime, firstPlayTime, playTime, baseScore, currentChair, ownCards);
    hand.records = records;
    const CTableState::Progress progress =
        CTableState::ProgressOf(clockLeft, tableStatus, bankerChair, bid, multiplier, doublings, lastChair,
                                currentPlay, cardCounts, bottomCards);
    DrawRestore(m_pState->OnRestore(hand, progress), talentFlags);
}

void CGameScene::DrawRestore(const CTableState::Outcome& o, const int* talentFlags) {
    m_pGameInfo->SwitchToCards(nullptr);
    const CGameData& d = *m_pData;
    UpdatePlayerInfo(1, d.m_HP, d.m_RP, d.m_RankScore, d.m_ComboWins, true, false);
    m_pCards->SetBottomCards(d.m_BottomCards, false);
    for (int c = 0; c < 3; ++c) {
        const int v = Index(c);
        ShowSeat(v);
        if (v == 1) {
            m_pCards->SetHandCards(1, d.m_Hands[1], kMaxHandCards);
        } else {
            // Another seat's row stands face down for its count: any card ids do.
            int backs[kMaxHandCards];
            // For a count of 5 this gives 0 to 4 and then -1 in the remaining places, which stand
            // for no card.
            for (int i = 0; i < kMaxHandCards; ++i) backs[i] = i < o.cardCounts[v] ? i : -1;
            m_pCards->SetHandCards(v, backs, o.cardCounts[v]);
        }
    }
    if (o.banker >= 0) SetBankerIndex(o.banker);
    if (d.m_LastPlayer >= 0 && d.m_CurrentPlay.count > 0)
        m_pCards->SetThrowCards(d.m_LastPlayer, d.m_CurrentPlay.cards, d.m_CurrentPlay.count);
    // A hand that was interrupted at the opening of the auction goes through OnStartAuction, as
    // after a deal; any other point is drawn as a turn in progress.
    if (o.resume == CTableState::kResumeAuctionStart)
        OnStartAuction();
    else
        DrawTurn(o);
    m_pGameInfo->SetGameInfo(d.m_BaseScore, d.m_Bid, d.m_Multiplier, d.m_DoublingExp);
    SwitchGameInfo(true);
    if (talentFlags)
        for (int slot = 0; slot < 7; ++slot) {
            // The flags run parallel to the own coach's seven talent slots, so the array needs at
            // least seven entries. Slots with no talent are passed over.
            const int talent = d.m_Coach[1].Talents[slot].TalentID;
            if (talent > 0) BarTalentFlash(talent, talentFlags[slot] > 0);
        }
}

// Walks the tags from kTagRoll to kTagRollRight by value, so the tags of the roll's nodes must
// stay within that range to be cleared.
void CGameScene::RP_Reset() {
    for (int tag = kTagRoll; tag <= kTagRollRight; ++tag) {
        if (eng::Node* node = getChildByTag(tag)) {
            // This also drops the left curtain's pending callback, so RP_DealRoll cannot start on
            // a table that was just reset.
            node->stopAllActions();
            node->removeFromParent();
        }
    }
    m_pState->OnRollEnd();
}

// Brings two curtains in from outside the screen edges. The state hears of the roll before
// anything moves, and RP_DealCard or RP_Reset later reports its end.
void CGameScene::RP_Begin() {
    AudioEngine::shareAudioEngine()->playCoachEffect("rp_roll", m_pData->m_Voice[1]);
    m_pState->OnRollBegin();
    const eng::Point at = curtainPoint();
    eng::Sprite* left = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_rp_roll_backl.png");
    left->setAnchorPoint(eng::Point(0, 0));
    left->setPosition(VisibleRect::left().x - left->getContentSize().width, at.y);
    addChild(left, 7, kTagRollLeft);
    // Both curtains take the same time, but the left one alone carries the callback, so the roll
    // is set up once.
    left->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kCurtainMove, at), eng::CallFunc::create([this] { RP_DealRoll(); })}));
    eng::Sprite* right = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_rp_roll_backr.png");
    right->setAnchorPoint(eng::Point(1, 0));
    right->setPosition(VisibleRect::right().x + right->getContentSize().width, at.y);
    addChild(right, 7, kTagRollRight);
    right->runAction(eng::MoveTo::create(kCurtainMove, at + eng::Point(375, 0)));
}

void CGameScene::RP_DealRoll() {
    eng::Node* left = getChildByTag(kTagRollLeft);
    // The curtains are hidden and not removed, because RP_End shows them again for the way out.
    if (left) left->setVisible(false);
    if (eng::Node* right = getChildByTag(kTagRollRight)) right->setVisible(false);
    const eng::Point at = left ? left->getPosition() : curtainPoint();
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_rp_roll_back.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setPosition(at);
    addChild(back, 7, kTagRollBack);
    // Kept in a member because DrawLuckDealt later hands the same point to InsertLuckCards.
    m_rollPos = at + eng::Point(525, 229);
    // The first luck card decides the face; an invalid id is replaced by card 0 so that the lookup
    // gets a real card.
    const int face =
        CSKTable::SK_GetCardIndex(CTableState::IsCard(m_pData->m_LuckCards[0]) ? m_pData->m_LuckCards[0] : 0);
    // The reel holds the thirteen faces; a joker has no cell, so its cards come without a roll.
    eng::Node* roll = face <= 13 ? MakeRoll(face - 1) : nullptr;
    if (roll) {
        roll->setPosition(m_rollPos);
        addChild(roll, 7, kTagRoll);
    }
    eng::Sprite* top = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_rp_roll_top.png");
    top->setPosition(m_rollPos);
    addChild(top, 7, kTagRollTop);
    // With no reel there is nothing whose end could lead on, so the next step is called here.
    if (!roll) RP_DealCard(nullptr);
}

// May be reached from the roll and from the end of the deal. Each call first reports the roll as
// over, then goes on only if the deal is finished too. If the roll ends before the deal has even
// begun, Dealt() is what holds it back.
void CGameScene::RP_DealCard(eng::Node* node) {
    m_pState->OnRollEnd();
    // The deal's end calls again.
    if ((GetStatus() & kDealing) || !m_pState->Dealt()) return;
    // Whichever of the reel and the deal ends last brings the cards, once.
    const CTableState::Outcome o = m_pState->OnLuckDealt();
    // A call that changes nothing stops here, so the cards are not inserted twice and RP_End does
    // not open a second auction.
    if (!o.applied) return;
    DrawLuckDealt(o);
    RP_End(node);
}

void CGameScene::DrawLuckDealt(const CTableState::Outcome& o) {
    m_pCards->InsertLuckCards(o.luck, m_rollPos);
}

// Removes the reel at once and lets the curtains slide out and remove themselves. The auction does
// not wait for them.
void CGameScene::RP_End(eng::Node*) {
    for (int tag : {kTagRoll, kTagRollBack, kTagRollTop}) removeChildByTag(tag);
    if (eng::Node* left = getChildByTag(kTagRollLeft)) {
        left->setVisible(true);
        left->runAction(eng::Sequence::create(
            {eng::MoveTo::create(
                 kCurtainMove,
                 eng::Point(VisibleRect::left().x - left->getContentSize().width, left->getPositionY())),
             eng::RemoveSelf::create()}));
    }
    if (eng::Node* right = getChildByTag(kTagRollRight)) {
        right->setVisible(true);
        right->runAction(eng::Sequence::create(
            {eng::MoveTo::create(
                 kCurtainMove,
                 eng::Point(VisibleRect::right().x + right->getContentSize().width, right->getPositionY())),
             eng::RemoveSelf::create()}));
    }
    OnStartAuction();
}

void CGameScene::DE_DealBegin(float) {
    m_bDealDue = false;
    m_pState->OnDealBegin();
    // The handle is kept so that DE_DealOver can stop the sound.
    m_nDealSound = AudioEngine::shareAudioEngine()->playGameEffect("deal_card", -1, true);
    m_pCards->DE_DealBegin(KorGetCardsCount(m_pData->m_LuckCards, kMaxHandCards), m_pData->m_Hands[1],
                           kMaxHandCards);
    // Registered before the dealing steps are scheduled, so none of them can report the end
    // unheard. The observer listens to this table's card manager alone.
    eng::NotificationCenter::getInstance().addObserver(this, &CGameScene::DE_DealOver,
                                                       CCardManager::kDealOver, m_pCards);
    schedule(schedule_selector(CGameScene::DE_DealCards), kDealStep);
}

// Deals one step per call and ends its own schedule when nothing is left. The end of the deal
// itself arrives separately, as kDealOver.
void CGameScene::DE_DealCards(float) {
    if (m_pCards->DE_DealCards() == 0) unschedule(schedule_selector(CGameScene::DE_DealCards));
}

void CGameScene::DE_DealOver(eng::Ref*) {
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    PlayGameSound("deal_over", -1, false);
    // DE_DealBegin registers anew for each deal, so the observer has to go here or the next end
    // would be handled twice.
    eng::NotificationCenter::getInstance().removeObserver(this, CCardManager::kDealOver);
    m_pCards->DE_DealOver();
    for (int v : {0, 2}) {
        eng::Node* badge = getChildByTag(kTagWorth0 + v);
        if (!badge) continue;
        // A badge may still be unfolding after a short deal; both scalings would otherwise work on
        // it at once.
        badge->stopAllActions();
        badge->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(kBadgeGrow, 0, kBadgeScale), eng::RemoveSelf::create()}));
    }
    // Must come before RP_DealCard, which turns back while the state still counts as dealing.
    m_pState->OnDealEnd();
    // Without luck cards the auction opens now. With the roll already over, the cards are brought
    // in here. With the roll still running nothing happens, as its own end calls RP_DealCard.
    if (KorGetCardsCount(m_pData->m_LuckCards, kMaxHandCards) == 0) {
        OnStartAuction();
    } else if (!(GetStatus() & kLuckRoll)) {
        RP_DealCard(nullptr);
    }
}
