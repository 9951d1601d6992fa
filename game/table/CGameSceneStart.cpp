// The table scene's start of a hand: the start push, the restore after a reconnection, the luck roll and
// the deal.
#include "game/table/CGameScene.h"

#include <cstdio>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Array.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/AudioEngine.h"
#include "game/rules/KorCards.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CLayerGameInfo.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

constexpr float kCurtainMove = 0.2f;
constexpr float kBadgeGrow = 0.3f;
constexpr float kBadgeScale = 0.6f;
constexpr float kLuckCardScale = 0.5f;
constexpr float kLuckCardGap = 70;

bool validId(int id) {
    return id >= 0 && id <= 53;
}

// The left curtain's resting place; the roll's back stands there too.
eng::Point curtainPoint() {
    return VisibleRect::center() + eng::Point(0, -80) + eng::Point(-552, 0);
}

}  // namespace

void CGameScene::StoreSeat(int chair, int* userIds, int* avatarIds, int* voices, char (*names)[32],
                           tagCOACH_INFO* coaches) {
    const int v = Index(chair);
    if (v < 0) return;
    CGameData& d = *m_pData;
    if (userIds) d.m_UserID[v] = userIds[chair];
    if (avatarIds) d.m_AvatarID[v] = avatarIds[chair];
    if (voices) d.m_Voice[v] = voices[chair];
    if (names) {
        std::memcpy(d.m_Name[v], names[chair], 32);
        d.m_Name[v][31] = 0;
    }
    if (coaches) d.m_Coach[v] = coaches[chair];
}

void CGameScene::StoreHand(int ownChair, int bidTime, int firstPlayTime, int playTime, int baseScore,
                           int currentChair) {
    CGameData& d = *m_pData;
    d.m_MyChair = ownChair;
    d.m_BidTime = bidTime;
    d.m_FirstPlayTime = firstPlayTime;
    d.m_PlayTime = playTime;
    d.m_BaseScore = baseScore;
    d.m_Turn = Index(currentChair);
}

void CGameScene::ShowSeat(int view) {
    HeadShow(view, m_pData->m_AvatarID[view]);
    if (eng::LabelTTF* label = static_cast<eng::LabelTTF*>(getChildByTag(kTagName0 + view)))
        label->setString(GetPlayerName(view));
}

void CGameScene::NTF_GameStart(int* userIds, int* avatarIds, int* voices, char (*names)[32], int* worthTitles,
                               tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                               int comboWins, int bidTime, int firstPlayTime, int playTime, int baseScore,
                               int currentChair, int luckCard, int* ownCards) {
    if (ownChair < 0 || ownChair > 2) return;
    Reset();
    m_pGameInfo->SwitchToCards(nullptr);
    BarUpdateGameID();
    m_nStatus |= kRunning;
    m_bDealt = false;
    CGameData& d = *m_pData;
    d.Reset(false);
    StoreHand(ownChair, bidTime, firstPlayTime, playTime, baseScore, currentChair);
    const tagCOACH_INFO ownCoach = d.m_Coach[1];
    for (int c = 0; c < 3; ++c) {
        StoreSeat(c, userIds, avatarIds, voices, names, coaches);
        const int v = Index(c);
        if (v == 1) {
            if (hp != d.m_HP) BarHPDiff(hp - d.m_HP, hp);
            UpdatePlayerInfo(1, hp, d.m_RP, rankScore, comboWins, true, true);
            // The roll spends every luck point first; the hand's new luck then comes on top of nothing.
            if (validId(luckCard)) {
                BarRPDiff(-d.m_RP, 0);
                UpdatePlayerInfo(1, hp, 0, rankScore, comboWins, true, true);
            }
            if (rp != d.m_RP) {
                BarRPDiff(ownCoach.CoachID > 0 ? ownCoach.RpRecover : rp - d.m_RP, rp);
                UpdatePlayerInfo(1, hp, rp, rankScore, comboWins, false, true);
            }
        }
        ShowSeat(v);
        const int title = worthTitles ? worthTitles[c] : 0;
        if ((v == 0 || v == 2) && title >= 1 && title <= 13) {
            removeChildByTag(kTagWorth0 + v);
            char name[32];
            std::snprintf(name, sizeof name, "worthtitle_%d.png", title);
            eng::Sprite* badge = eng::Sprite::createWithSpriteFrameNameOrEmpty(name);
            badge->setPosition(m_headPos[v] + eng::Point(v == 0 ? 160.0f : -160.0f, 20));
            badge->setScale(0, kBadgeScale);
            addChild(badge, 5, kTagWorth0 + v);
            badge->runAction(eng::ScaleTo::create(kBadgeGrow, kBadgeScale));
        }
    }
    KorInitChairCards(d.m_Hands[1], kMaxHandCards);
    if (ownCards) {
        int n = 0;
        for (int i = 0; i < kMaxHandCards; ++i)
            if (validId(ownCards[i])) d.m_Hands[1][n++] = ownCards[i];
    }
    m_pGameInfo->SetGameInfo(baseScore, 0, d.m_Multiplier, d.m_DoublingExp);
    SwitchGameInfo(true);
    KorInitChairCards(d.m_LuckCards, kMaxHandCards);
    if (validId(luckCard)) {
        CSKTable rules;
        const int moved = CSKTable::GetOutCardsByIndex(d.m_Hands[1], kMaxHandCards, d.m_LuckCards,
                                                       CSKTable::SK_GetCardIndex(luckCard), true);
        if (moved > 0) {
            rules.SortHandCards(d.m_LuckCards, moved);
            RP_Begin();
        }
    }
    scheduleOnce(schedule_selector(CGameScene::DE_DealBegin), kDealDelay);
}

void CGameScene::NTF_GameDXXW(int* userIds, int* avatarIds, int* voices, char (*names)[32],
                              tagCOACH_INFO* coaches, int ownChair, int hp, int rp, int rankScore,
                              int comboWins, int bidTime, int firstPlayTime, int playTime, int clockLeft,
                              int baseScore, int currentChair, int, int tableStatus, int bankerChair, int bid,
                              int multiplier, int doublings, int lastChair, tagUNITE_TYPE* currentPlay,
                              int* ownCards, int* cardCounts, int* bottomCards, int* talentFlags) {
    if (ownChair < 0 || ownChair > 2) return;
    Reset();
    m_pGameInfo->SwitchToCards(nullptr);
    m_nStatus |= kRunning;
    m_bDealt = true;
    CGameData& d = *m_pData;
    UpdatePlayerInfo(1, hp, rp, rankScore, comboWins, true, false);
    StoreHand(ownChair, bidTime, firstPlayTime, playTime, baseScore, currentChair);
    const int banker = Index(bankerChair);
    d.m_Bid = bid;
    d.m_Multiplier = multiplier;
    d.m_DoublingExp = doublings;
    d.m_LastPlayer = Index(lastChair);
    std::memset(&d.m_CurrentPlay, 0, sizeof d.m_CurrentPlay);
    KorInitChairCards(d.m_CurrentPlay.cards, 64);
    if (currentPlay && currentPlay->count > 0) {
        // Only as many ids as a hand can hold, each a card.
        const int n = currentPlay->count > kMaxHandCards ? kMaxHandCards : currentPlay->count;
        d.m_CurrentPlay.type = currentPlay->type;
        d.m_CurrentPlay.mask = currentPlay->mask;
        d.m_CurrentPlay.value = currentPlay->value;
        for (int i = 0; i < n; ++i)
            if (validId(currentPlay->cards[i]))
                d.m_CurrentPlay.cards[d.m_CurrentPlay.count++] = currentPlay->cards[i];
    }
    KorInitChairCards(d.m_Hands[1], kMaxHandCards);
    if (ownCards) {
        int n = 0;
        for (int i = 0; i < kMaxHandCards; ++i)
            if (validId(ownCards[i])) d.m_Hands[1][n++] = ownCards[i];
    }
    for (int i = 0; i < 3; ++i)
        d.m_BottomCards[i] = bottomCards && validId(bottomCards[i]) ? bottomCards[i] : -1;
    m_pCards->SetBottomCards(d.m_BottomCards, false);
    for (int c = 0; c < 3; ++c) {
        StoreSeat(c, userIds, avatarIds, voices, names, coaches);
        const int v = Index(c);
        ShowSeat(v);
        int count = cardCounts ? cardCounts[c] : 0;
        count = count < 0 ? 0 : count > kMaxHandCards ? kMaxHandCards : count;
        if (v == 1) {
            m_pCards->SetHandCards(1, d.m_Hands[1], kMaxHandCards);
        } else {
            // Another seat's row stands face down for its count: any card ids do.
            int backs[kMaxHandCards];
            for (int i = 0; i < kMaxHandCards; ++i) backs[i] = i < count ? i : -1;
            m_pCards->SetHandCards(v, backs, count);
        }
    }
    if (banker >= 0) SetBankerIndex(banker);
    if (d.m_LastPlayer >= 0 && d.m_CurrentPlay.count > 0)
        m_pCards->SetThrowCards(d.m_LastPlayer, d.m_CurrentPlay.cards, d.m_CurrentPlay.count);
    const int turn = d.m_Turn;
    const int left = clockLeft;
    if (tableStatus & table::kStatusBeforeBidding) {
        OnStartAuction();
    } else if (tableStatus & table::kStatusBidding) {
        SetTimer(turn, left < 1 ? bidTime : left, true);
        if (turn == 1) BTN_ShowAuctionButtons(true);
    } else if ((tableStatus & table::kStatusRobbing) && m_nGameType != GAME_TYPE_TZ) {
        SetTimer(turn, left < 1 ? bidTime : left, true);
        if (turn == 1) BTN_ShowRobButtons(true);
    } else if (tableStatus & table::kStatusPlaying) {
        const int full = m_pCards->GetCardsCount(turn) == kMaxHandCards ? firstPlayTime : playTime;
        SetTimer(turn, left < 1 ? full : left, true);
        if (turn == 1) {
            BTN_ShowThrowButtons(true);
            BTN_EnableThrowButtons();
        }
    }
    m_pGameInfo->SetGameInfo(baseScore, bid, multiplier, doublings);
    SwitchGameInfo(true);
    if (talentFlags)
        for (int slot = 0; slot < 7; ++slot) {
            const int talent = d.m_Coach[1].Talents[slot].TalentID;
            if (talent > 0) BarTalentFlash(talent, talentFlags[slot] > 0);
        }
}

void CGameScene::RP_Reset() {
    for (int tag = kTagRoll; tag <= kTagRollRight; ++tag) {
        if (eng::Node* node = getChildByTag(tag)) {
            node->stopAllActions();
            node->removeFromParent();
        }
    }
    m_nStatus &= ~kLuckRoll;
}

void CGameScene::RP_Begin() {
    AudioEngine::shareAudioEngine()->playCoachEffect("rp_roll", m_pData->m_Voice[1]);
    m_nStatus |= kLuckRoll;
    const eng::Point at = curtainPoint();
    eng::Sprite* left = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_rp_roll_backl.png");
    left->setAnchorPoint(eng::Point(0, 0));
    left->setPosition(VisibleRect::left().x - left->getContentSize().width, at.y);
    addChild(left, 7, kTagRollLeft);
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
    if (left) left->setVisible(false);
    if (eng::Node* right = getChildByTag(kTagRollRight)) right->setVisible(false);
    const eng::Point at = left ? left->getPosition() : curtainPoint();
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_rp_roll_back.png");
    back->setAnchorPoint(eng::Point(0, 0));
    back->setPosition(at);
    addChild(back, 7, kTagRollBack);
    m_rollPos = at + eng::Point(525, 229);
    const int face =
        CSKTable::SK_GetCardIndex(validId(m_pData->m_LuckCards[0]) ? m_pData->m_LuckCards[0] : 0);
    // The reel holds the thirteen faces; a joker has no cell, so its cards come without a roll.
    eng::Node* roll = face <= 13 ? MakeRoll(face - 1) : nullptr;
    if (roll) {
        roll->setPosition(m_rollPos);
        addChild(roll, 7, kTagRoll);
    }
    eng::Sprite* top = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_rp_roll_top.png");
    top->setPosition(m_rollPos);
    addChild(top, 7, kTagRollTop);
    if (!roll) RP_DealCard(nullptr);
}

void CGameScene::RP_DealCard(eng::Node* node) {
    m_nStatus &= ~kLuckRoll;
    // The deal's end calls again.
    if ((m_nStatus & kDealing) || !m_bDealt) return;
    CGameData& d = *m_pData;
    // Whichever of the reel and the deal ends last brings the cards, once.
    if (KorGetCardsCount(d.m_LuckCards, kMaxHandCards) == 0) return;
    eng::Array* cards = eng::Array::create();
    CCardsBatch* row = m_pCards->GetHandRow(1);
    for (int i = 0; i < kMaxHandCards; ++i) {
        if (!validId(d.m_LuckCards[i])) continue;
        CCard* card = CCard::createWithID(d.m_LuckCards[i]);
        if (!card) continue;
        card->setScale(kLuckCardScale);
        const eng::Point at = m_rollPos + eng::Point((i - 1.5f) * kLuckCardGap, 0);
        card->setPosition(row ? row->convertToNodeSpace(at) : at);
        cards->addObject(card);
    }
    m_pCards->InsertHandCards(1, cards);
    KorJoinCards(d.m_Hands[1], kMaxHandCards, d.m_LuckCards, kMaxHandCards, true);
    CSKTable().SortHandCards(d.m_Hands[1], KorGetCardsCount(d.m_Hands[1], kMaxHandCards));
    KorInitChairCards(d.m_LuckCards, kMaxHandCards);
    RP_End(node);
}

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
    m_nStatus |= kDealing;
    m_nDealSound = AudioEngine::shareAudioEngine()->playGameEffect("deal_card", -1, true);
    m_pCards->DE_DealBegin(KorGetCardsCount(m_pData->m_LuckCards, kMaxHandCards), m_pData->m_Hands[1],
                           kMaxHandCards);
    eng::NotificationCenter::getInstance().addObserver(this, &CGameScene::DE_DealOver,
                                                       CCardManager::kDealOver);
    schedule(schedule_selector(CGameScene::DE_DealCards), kDealStep);
}

void CGameScene::DE_DealCards(float) {
    if (m_pCards->DE_DealCards() == 0) unschedule(schedule_selector(CGameScene::DE_DealCards));
}

void CGameScene::DE_DealOver(eng::Ref*) {
    if (m_nDealSound) AudioEngine::shareAudioEngine()->stopEffect(m_nDealSound);
    m_nDealSound = 0;
    PlayGameSound("deal_over", -1, false);
    eng::NotificationCenter::getInstance().removeObserver(this, CCardManager::kDealOver);
    m_pCards->DE_DealOver();
    for (int v : {0, 2}) {
        eng::Node* badge = getChildByTag(kTagWorth0 + v);
        if (!badge) continue;
        badge->stopAllActions();
        badge->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(kBadgeGrow, 0, kBadgeScale), eng::RemoveSelf::create()}));
    }
    m_nStatus &= ~kDealing;
    m_bDealt = true;
    if (KorGetCardsCount(m_pData->m_LuckCards, kMaxHandCards) == 0) {
        OnStartAuction();
    } else if (!(m_nStatus & kLuckRoll)) {
        RP_DealCard(nullptr);
    }
}
