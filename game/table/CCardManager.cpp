// The card manager: rows, counts and warnings, the deal animation, touch selection, hints, seats' cards.
#include "game/table/CCardManager.h"

#include <cmath>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/widgets/MenuItem.h"
#include "game/rules/KorCards.h"
#include "game/table/CCard.h"
#include "game/table/CCardsBatch.h"
#include "game/table/IBottomCardBar.h"
#include "game/table/ITableSound.h"
#include "game/table/CTableState.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/VisibleRect.h"

namespace {

// The luck cards, half size and a little apart, as the roll shows them.
constexpr float kLuckCardScale = 0.5f;
constexpr float kLuckCardGap = 70;

// One rules object shared by all managers, built on first use; here it only sorts hands and plays.
CSKTable& rules() {
    static CSKTable table;
    return table;
}

// At most kMaxHandCards ids of a caller's array, compacted.
int clampIds(const int* ids, int n, int* out) {
    KorInitChairCards(out, kMaxHandCards);
    if (!ids || n <= 0) return 0;
    // Ids outside 0..53 are passed over and the rest close up in their order: {5, -1, 60, 12}
    // becomes {5, 12} and answers 2. Duplicates stay. out needs room for kMaxHandCards ids
    // whatever n is.
    int k = 0;
    for (int i = 0; i < n && k < kMaxHandCards; ++i)
        if (ids[i] >= 0 && ids[i] <= 53) out[k++] = ids[i];
    return k;
}

}  // namespace

CCardWarning* CCardWarning::create() {
    CCardWarning* w = new CCardWarning();
    if (!w->init()) {
        delete w;
        return nullptr;
    }
    w->autorelease();
    return w;
}

bool CCardWarning::init() {
    if (!eng::Node::init()) return false;
    eng::Sprite* tint = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_card_warning0.png");
    // The node takes the picture's size so that the anchor point the manager sets, right edge or
    // left edge, has a width to work on.
    setContentSize(tint->getContentSize());
    tint->setPosition(getContentSize().width * 0.5f, 0);
    addChild(tint, 0, kTagTint);
    eng::Sprite* fade = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_card_warning1.png");
    fade->setPosition(tint->getPosition());
    addChild(fade, 0, kTagFade);
    // Both loops last 0.7 + 0.7 seconds, so the tint and the fade stay in step. They run on the
    // children, which is why setVisible pauses the children and not this node.
    tint->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::TintTo::create(0.7f, 128, 128, 128), eng::TintTo::create(0.7f, 255, 255, 255)})));
    fade->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeOut::create(0.7f), eng::FadeIn::create(0.7f)})));
    return true;
}

void CCardWarning::setVisible(bool visible) {
    eng::Node::setVisible(visible);
    for (eng::Node* child : getChildren()) {
        if (visible)
            child->resumeSchedulerAndActions();
        else
            child->pauseSchedulerAndActions();
    }
}

CCardManager::CCardManager(BaseScene* scene, IBottomCardBar* infoBar, IBottomCardBar* scoreBar,
                           enGAME_TYPE type)
    : m_pScene(scene), m_pInfoBar(infoBar), m_pScoreBar(scoreBar), m_nGameType(type) {
    KorInitChairCards(m_nDealIds, kMaxHandCards);
}

CCardManager::~CCardManager() {
    // Each flight ends in a callback on this manager, and the cards are also children of the
    // scene, so they can outlive the release below. The flights must stop first.
    StopFlights();
    if (m_pDeck) m_pDeck->release();
}

void CCardManager::StopFlights() {
    // There is no deck yet when init gave up before making it, or never ran.
    if (!m_pDeck) return;
    for (eng::Ref* r : *m_pDeck) static_cast<CCard*>(r)->stopAllActions();
}

bool CCardManager::init() {
    if (!m_pScene || !GetBottomBar()) return false;
    const float left = VisibleRect::left().x, right = VisibleRect::right().x;
    const float top = VisibleRect::top().y, bottom = VisibleRect::bottom().y;
    const eng::Point centre = VisibleRect::center();
    struct Row {
        eng::Point origin;
        float space, scale, maxWidth;
    };
    // Indexed by view: 0 is the left seat, 1 the own seat, 2 the right seat. The side rows mirror
    // each other. The rows are held by plain pointers and the scene's tree keeps them alive, so
    // they must stay in it while the manager is used.
    const Row hands[3] = {{{left + 100 + 14.2f, top - 166}, 0, 0.2f, 400},
                          {{centre.x, bottom + 66 + 88}, 70, 1, right - left - 14},
                          {{right - 100 - 14.2f, top - 166}, 0, 0.2f, 400}};
    const Row throws[3] = {{{left + 260, centre.y + 177}, 32, 0.6f, 500},
                           {{centre.x, centre.y}, 32, 0.6f, 2048},
                           {{right - 260, centre.y + 177}, 32, 0.6f, 500}};
    for (int v = 0; v < 3; ++v) {
        m_pHands[v] = CCardsBatch::create(hands[v].origin, hands[v].space, hands[v].scale, hands[v].maxWidth);
        m_pThrows[v] =
            CCardsBatch::create(throws[v].origin, throws[v].space, throws[v].scale, throws[v].maxWidth);
        if (!m_pHands[v] || !m_pThrows[v]) return false;
        m_pScene->addChild(m_pHands[v], 4);
        m_pScene->addChild(m_pThrows[v], 4);
    }
    // The scale is the one that DE_DealCards shrinks a bottom card to in flight, so the landed
    // card takes over at the same size. The row is a child of the bar, not of the scene, so its
    // positions are relative to the bar.
    m_pBottom = CCardsBatch::create(eng::Point(40, 48), 60, 0.34f, 2048);
    if (!m_pBottom) return false;
    GetBottomBar()->AddBottomRow(m_pBottom);

    m_pDeck = eng::Array::createWithCapacity(kDeck);
    // The array comes autoreleased; this reference keeps it for the manager's life and the
    // destructor gives it back.
    m_pDeck->retain();
    for (int i = 0; i < kDeck; ++i) {
        CCard* card = CCard::createWithID(-1);
        if (!card) return false;
        card->setVisible(false);
        m_pScene->addChild(card, 6);
        m_pDeck->addObject(card);
    }
    // Side 0 belongs to view 0 and side 1 to view 2. The offsets cancel the 14.2 in the row
    // origins, which puts the numbers at left + 100 and right - 100. The anchors below make each
    // number grow towards its own screen edge.
    const eng::Point numberAt[2] = {hands[0].origin + eng::Point(-14.2f, -4),
                                    hands[2].origin + eng::Point(14.2f, -4)};
    for (int side = 0; side < 2; ++side) {
        m_pNumbers[side] = CSprNumber::createWithSpriteFrameName("g_game_num_rank_score.png", 11);
        m_pWarnings[side] = CCardWarning::create();
        if (!m_pNumbers[side] || !m_pWarnings[side]) return false;
        m_pNumbers[side]->setAnchorPoint(eng::Point(side == 0 ? 1.0f : 0.0f, 0.5f));
        m_pNumbers[side]->setPosition(numberAt[side]);
        m_pNumbers[side]->setVisible(false);
        m_pScene->addChild(m_pNumbers[side], 0);
        m_pWarnings[side]->setAnchorPoint(eng::Point(side == 0 ? 1.0f : 0.0f, 0));
        m_pWarnings[side]->setPosition(numberAt[side] + eng::Point(side == 0 ? -10.0f : 10.0f, 10));
        m_pWarnings[side]->setVisible(false);
        m_pScene->addChild(m_pWarnings[side], 0);
    }
    return true;
}

// Must run between two deals: DE_DealBegin neither moves the deck cards back nor clears the seat
// counts, and DE_Func counts on from them. Whether touch is enabled is left as it was.
void CCardManager::reset() {
    m_nRangeStart = m_nRangeEnd = -1;
    for (int side = 0; side < 2; ++side) {
        m_pNumbers[side]->SetNumber(0, false);
        m_pNumbers[side]->setVisible(false);
        m_pWarnings[side]->setVisible(false);
    }
    for (int v = 0; v < 3; ++v) {
        m_pHands[v]->Reset(v == 1);
        m_pThrows[v]->Reset(true);
    }
    m_pBottom->Reset(true);
    const eng::Point deckAt(VisibleRect::center().x, VisibleRect::top().y - 243);
    for (eng::Ref* r : *m_pDeck) {
        CCard* card = static_cast<CCard*>(r);
        // Stopped before the card is placed, as a flight still running would go on setting its
        // position and scale.
        card->stopAllActions();
        card->setPosition(deckAt);
        card->setVisible(false);
        card->setScale(1);
    }
    m_nRemain = m_nLuckCards = m_nDealt = 0;
    m_chooser.ClearHints();
    KorInitChairCards(m_nDealIds, kMaxHandCards);
    for (int& c : m_nCounts) c = 0;
}

void CCardManager::DE_DealBegin(int luckCards, const int* ids, int n) {
    m_nRemain = kDeck;
    // A seat is dealt 17 cards, (54 - 3) / 3, so no more than 17 can be held back for the luck
    // roll.
    m_nLuckCards = luckCards < 0 ? 0 : luckCards > 17 ? 17 : luckCards;
    m_nDealt = 0;
    KorInitChairCards(m_nDealIds, kMaxHandCards);
    if (ids && n > 0)
        std::memcpy(m_nDealIds, ids,
                    sizeof(int) * static_cast<std::size_t>(n < kMaxHandCards ? n : kMaxHandCards));
    for (eng::Ref* r : *m_pDeck) static_cast<CCard*>(r)->setVisible(false);
    // Only the top card of the pile shows, and none at all when luck cards are in play.
    static_cast<CCard*>(m_pDeck->objectAtIndex(kDeck - 1))->setVisible(m_nLuckCards == 0);
    m_pNumbers[0]->setVisible(true);
    m_pNumbers[1]->setVisible(true);
}

// Sends one card off per call, from the end of the deck, and answers 1, or 0 once the deck is
// empty. The caller sets the pace; several flights may be in the air at once.
int CCardManager::DE_DealCards() {
    const int rem = m_nRemain;
    if (rem <= 0) return 0;
    CCard* sprite = static_cast<CCard*>(m_pDeck->objectAtIndex(static_cast<std::size_t>(rem - 1)));
    if (rem > 1)
        static_cast<CCard*>(m_pDeck->objectAtIndex(static_cast<std::size_t>(rem - 2)))
            ->setVisible(m_nLuckCards == 0);
    if (rem > 3) {
        // Cards go round the seats and the last three go to the bottom row. With 54 left k is 0,
        // view 0, slot 0; with 50 left k is 4, view 1, slot 1; with 4 left k is 50, view 2, slot
        // 16.
        const int k = kDeck - rem, view = k % 3, slot = k / 3;
        eng::Point target = m_pHands[view]->CalcCardPos(slot);
        sprite->SetChairIndex(view);
        if (view == 1) {
            // With 4 luck cards, slots 13 to 16 of the own seat are held back.
            if (m_nLuckCards > 0 && slot >= 17 - m_nLuckCards) {
                // This card comes later, from the luck roll.
                sprite->setVisible(false);
                --m_nRemain;
                // No flight means no DE_Func for this card, so it is counted here. Otherwise
                // m_nDealt would never reach 54 and the end of the deal would not be announced.
                ++m_nDealt;
                return 1;
            }
            // The own row is centred anew with each card that lands, so the flight aims at the
            // last card lying there, not at the slot worked out above.
            if (m_nCounts[1] > 0) target = m_pHands[1]->GetCardByIndex(m_nCounts[1] - 1)->getPosition();
        }
        sprite->runAction(eng::Sequence::create(
            {eng::Spawn::create({eng::MoveTo::create(kDealFly, target),
                                 eng::ScaleTo::create(kDealFly, m_pHands[view]->GetCardScale())}),
             eng::CallFuncN::create(this, callfuncN_selector(CCardManager::DE_Func))}));
    } else {
        // With 3, 2 and 1 cards left the slots are 0, 1 and 2.
        const int slot = 3 - rem;
        IBottomCardBar* bar = GetBottomBar();
        eng::MenuItem* centre = bar->GetCenter();
        // The flight runs in the scene, so the row's position is carried out through the bar. With
        // a centre item, its lower left corner is added too: one at (200, 50) measuring 100 by 60
        // adds (150, 20).
        eng::Point target = m_pBottom->CalcCardPos(slot) + bar->GetBarOrigin();
        if (centre)
            target =
                target + centre->getPosition() -
                eng::Point(centre->getContentSize().width * 0.5f, centre->getContentSize().height * 0.5f);
        // Tells DE_Func that this card lands in the bottom row and belongs to no seat.
        sprite->SetChairIndex(-1);
        sprite->runAction(
            eng::Sequence::create({eng::Spawn::create({eng::MoveTo::create(kBottomFly, target),
                                                       eng::ScaleTo::create(kBottomFly, 0.34f)}),
                                   eng::CallFuncN::create(this, callfuncN_selector(CCardManager::DE_Func))}));
    }
    --m_nRemain;
    return 1;
}

// A landing: the flying card is hidden and the row gets a card of its own in its place. Every
// landing counts towards the 54, also those in the bottom row.
void CCardManager::DE_Func(eng::Node* node) {
    CCard* sprite = dynamic_cast<CCard*>(node);
    if (!sprite) return;
    sprite->setVisible(false);
    const int view = sprite->GetChairIndex();
    if (view < 0) {
        int back = -1;
        m_pBottom->AddCards(&back, 1, false, false);
    } else if (IsView(view)) {
        int id = -1;
        // The own card takes its id by order of landing, not by slot: the first to land shows
        // m_nDealIds[0]. Past the end of the array it stays face down.
        if (view == 1 && m_nCounts[1] < kMaxHandCards) id = m_nDealIds[m_nCounts[1]];
        int count = ++m_nCounts[view];
        // The origin is set for the new count before the card goes in.
        UpdateHandSize(view, count);
        // A side seat gets a single card, on its first landing; from then on only its number
        // rises.
        if (view == 1 || count == 1) m_pHands[view]->AddCards(&id, 1, false, false);
        if (view != 1) {
            CSprNumber* number = m_pNumbers[view == 0 ? 0 : 1];
            number->SetNumber(count, false);
            number->setVisible(count > 0);
        }
    }
    // The end names its manager: while one table replaces another both may be dealing.
    if (++m_nDealt > 53) eng::NotificationCenter::getInstance().postNotification(kDealOver, this);
}

void CCardManager::DE_DealOver() {
    for (eng::Ref* r : *m_pDeck) static_cast<CCard*>(r)->setVisible(false);
    int ids[kMaxHandCards];
    // While the deal ran the own cards lay in the order they came. They are read back, sorted and
    // laid out again in one go.
    int n = m_pHands[1]->GetAllCards(ids, kMaxHandCards);
    rules().SortHandCards(ids, n);
    m_pHands[1]->SetCards(ids, n);
}

bool CCardManager::TouchBegan(eng::Touch* touch) {
    if (!m_bEnable || !touch) return false;
    m_nRangeStart = m_nRangeEnd = -1;
    // Searched from the last index down, so where neighbouring cards overlap the one with the
    // higher index is taken.
    for (int i = m_pHands[1]->GetCardsCount() - 1; i >= 0; --i) {
        CCard* card = m_pHands[1]->GetCardByIndex(i);
        if (card->containsTouchLocation(touch)) {
            m_nRangeStart = m_nRangeEnd = i;
            card->SetDark(true);
            return true;
        }
    }
    return false;
}

void CCardManager::TouchMoved(eng::Touch* touch) {
    if (!m_bEnable || !touch || m_nRangeStart < 0) return;
    const int count = m_pHands[1]->GetCardsCount();
    // The hand may have become shorter since the touch began, for instance when cards were played.
    if (m_nRangeStart >= count) return;
    const float x = m_pHands[1]->convertTouchToNodeSpace(touch).x;
    // Used when the finger is on no card: the range then runs to the end of the hand on that side.
    // Starting at 5 of 17 cards, a finger off to the right gives 5 to 16, one off to the left 0 to
    // 5.
    int end = x < m_pHands[1]->GetCardByIndex(m_nRangeStart)->getPositionX() ? 0 : count - 1;
    for (int i = count - 1; i >= 0; --i) {
        if (m_pHands[1]->GetCardByIndex(i)->containsTouchLocation(touch)) {
            end = i;
            break;
        }
    }
    m_nRangeEnd = end;
    const int lo = m_nRangeStart < end ? m_nRangeStart : end, hi = m_nRangeStart < end ? end : m_nRangeStart;
    // Goes over the whole hand, not just the range, so cards the finger has moved back from lose
    // their dark overlay.
    for (int i = 0; i < count; ++i) m_pHands[1]->GetCardByIndex(i)->SetDark(i >= lo && i <= hi);
}

// Takes down the hand as it stands, lets the chooser decide the new selection, then applies only
// the differences. Answers the chooser's result, or 0 while disabled.
int CCardManager::TouchEnded(eng::Touch*, const tagUNITE_TYPE& current) {
    if (!m_bEnable) return 0;
    CCardsBatch* own = m_pHands[1];
    const int count = own->GetCardsCount() < kMaxHandCards ? own->GetCardsCount() : kMaxHandCards;
    int ids[kMaxHandCards] = {};
    bool before[kMaxHandCards] = {}, after[kMaxHandCards] = {};
    for (int i = 0; i < count; ++i) {
        CCard* card = own->GetCardByIndex(i);
        ids[i] = card->GetCardID();
        before[i] = card->IsSelect();
        card->SetDark(false);
    }
    int toggled = m_chooser.OnRangeEnded(ids, before, count, m_nRangeStart, m_nRangeEnd, current, after);
    // The touch began on no card, so it clears the selection.
    if (m_nRangeStart < 0) {
        own->SelectAllCards(false);
    } else {
        for (int i = 0; i < count; ++i) {
            // With before {no, yes, yes} and after {yes, yes, no} the first card is raised, the
            // third lowered and the second not moved.
            if (after[i] == before[i]) continue;
            if (after[i])
                own->SelectCards(&ids[i], 1, true);
            else
                own->UnSelectCards(&ids[i], 1, true);
        }
    }
    // Without a start index TouchMoved does nothing until the next touch hits a card.
    m_nRangeStart = m_nRangeEnd = -1;
    return toggled;
}

int CCardManager::getSelectCards(int* out, int n) {
    if (!out || n <= 0) return 0;
    KorInitChairCards(out, n);
    return m_pHands[1]->GetSelectCards(out, n);
}

int CCardManager::GetAllCards(int* out, int n) {
    return m_pHands[1]->GetAllCards(out, n);
}

void CCardManager::SelectCards(const int* ids, int n, bool animated) {
    m_pHands[1]->SelectCards(ids, n, animated);
}

void CCardManager::selectAllCards(bool select) {
    m_pHands[1]->SelectAllCards(select);
}

void CCardManager::SetEnable(bool enable) {
    // The row is told only of a real change; repeated calls with the same value do not reach it.
    if (enable != m_bEnable) m_pHands[1]->SetEnable(enable);
    m_bEnable = enable;
}

int CCardManager::OnTipCards(tagUNITE_TYPE* current, int* out, int n) {
    int hand[kMaxHandCards];
    // The hand is read from the row on each call, so a hint is built on the cards now lying there.
    // The hints themselves live in the chooser until reset clears them.
    int k = m_pHands[1]->GetAllCards(hand, kMaxHandCards);
    return m_chooser.OnTipCards(current, hand, k, out, n);
}

int CCardManager::OnAutoThrowCards(tagUNITE_TYPE* current, int* out, int n) {
    int hand[kMaxHandCards];
    int k = m_pHands[1]->GetAllCards(hand, kMaxHandCards);
    return m_chooser.OnAutoThrowCards(current, hand, k, out, n);
}

bool CCardManager::HaveNoBigger(tagUNITE_TYPE& current) {
    int hand[kMaxHandCards];
    int k = m_pHands[1]->GetAllCards(hand, kMaxHandCards);
    return m_chooser.HaveNoBigger(current, hand, k);
}

// A count of 0 hides both number and warning, and 1 or 2 shows the warning. Only RemoveHandCards
// asks for the sound, so setting or adding cards stays silent. A scene that is no ITableSound
// makes none.
void CCardManager::ShowCount(int view, int count, bool warnWithSound) {
    if (view == 1 || !IsView(view)) return;
    const int side = view == 0 ? 0 : 1;
    m_pNumbers[side]->SetNumber(count, false);
    m_pNumbers[side]->setVisible(count > 0);
    const bool warn = count == 1 || count == 2;
    m_pWarnings[side]->setVisible(warn);
    if (warn && warnWithSound)
        if (ITableSound* sound = dynamic_cast<ITableSound*>(m_pScene))
            sound->PlayGameSound("card_warning", -1, false);
}

int CCardManager::BottomIds(int* out) const {
    return m_pBottom->GetAllCards(out, 3);
}

void CCardManager::UpdateHandSize(int view, int count) {
    if (!IsView(view)) return;
    CCardsBatch* row = m_pHands[view];
    // A side hand that is not laid open is one card and a number, so its place does not depend on
    // the count.
    if (!row->IsShown()) return;
    const float left = VisibleRect::left().x, right = VisibleRect::right().x;
    if (view == 1) {
        // Back to the first spacing before measuring, so that a spacing changed earlier does not
        // distort the width.
        row->SetSpace(row->GetInitSpace());
        float w = std::floor(row->CalcWidth(count));
        if (w > std::floor(row->GetMaxWidth())) w = std::floor(row->GetMaxWidth());
        // Centres the row. On a screen from 0 to 1280 a width of 800 gives 240 + 71 = 311. The
        // width is capped first, so a long hand does not push the origin further left.
        row->SetOrigin(eng::Point((right - left - w) * 0.5f + left + 71, row->GetOrigin().y));
    } else if (view == 0) {
        // The left row starts at a fixed point and grows to the right, so its width is not needed.
        row->SetSpace(24);
        row->SetOrigin(row->GetInitOrigin() + eng::Point(20, -22));
    } else {
        row->SetSpace(24);
        float w = std::floor(row->CalcWidth(count));
        if (w > std::floor(row->GetMaxWidth())) w = std::floor(row->GetMaxWidth());
        // The right row has to end at a fixed point, so its start moves left as it widens: a width
        // of 300 puts it 178 left of its first origin.
        row->SetOrigin(row->GetInitOrigin() + eng::Point(122 - w, -22));
    }
}

// Replaces a seat's whole hand; its count becomes the number of valid ids, not n.
void CCardManager::SetHandCards(int view, const int* ids, int n) {
    if (!IsView(view)) return;
    int sorted[kMaxHandCards];
    int k = clampIds(ids, n, sorted);
    m_nCounts[view] = k;
    rules().SortHandCards(sorted, k);
    CCardsBatch* row = m_pHands[view];
    if (k > 0 && view != 1) row->SetCardScale(0.5f);
    ShowCount(view, k, false);
    UpdateHandSize(view, k);
    if (view == 1 || k == 0 || row->IsShown())
        row->SetCards(sorted, k);
    else
        row->SetCards(sorted, 1);
    // The flags go on the cards lying in the row, so they are set after SetCards.
    int bottom[3];
    BottomIds(bottom);
    row->SetBottomFlags(bottom, 3);
}

void CCardManager::RemoveHandCards(int view, const int* ids, int n) {
    if (!IsView(view) || n <= 0) return;
    // Lowered by n, whether or not the row holds these ids, since a closed side row shows one card
    // only. The count stops at 0.
    int count = m_nCounts[view] - n;
    if (count < 0) count = 0;
    m_nCounts[view] = count;
    UpdateHandSize(view, count);
    // A side row is touched only when its last card goes; until then the number alone tells of the
    // loss.
    if (view == 1 || count == 0) m_pHands[view]->RemoveCards(ids, n);
    ShowCount(view, count, true);
}

void CCardManager::InsertHandCards(int view, const int* ids, int n) {
    if (!IsView(view)) return;
    int clean[kMaxHandCards];
    int k = clampIds(ids, n, clean);
    m_nCounts[view] += k;
    UpdateHandSize(view, m_nCounts[view]);
    m_pHands[view]->AddCards(clean, k, true, false);
    ShowCount(view, m_nCounts[view], false);
}

void CCardManager::InsertHandCards(int view, eng::Array* cards) {
    if (!IsView(view) || !cards) return;
    // Walks a snapshot, so the loop does not depend on the array staying unchanged while the cards
    // move over to the row.
    for (eng::Ref* r : cards->snapshot()) {
        CCard* card = dynamic_cast<CCard*>(r);
        if (!card) continue;
        m_pHands[view]->FlyCardIn(card, 0.3f, false);
        ++m_nCounts[view];
    }
    UpdateHandSize(view, m_nCounts[view]);
}

void CCardManager::InsertLuckCards(const int* luck, const eng::Point& rollAt) {
    eng::Array* cards = eng::Array::create();
    CCardsBatch* row = GetHandRow(1);
    for (int i = 0; i < kMaxHandCards; ++i) {
        if (!CTableState::IsCard(luck[i])) continue;
        CCard* card = CCard::createWithID(luck[i]);
        if (!card) continue;
        card->setScale(kLuckCardScale);
        // Placed by slot, so a slot without a card leaves its gap. Slots 0 to 3 stand at -105,
        // -35, 35 and 105 around rollAt.
        const eng::Point at = rollAt + eng::Point((i - 1.5f) * kLuckCardGap, 0);
        // The card will fly inside the hand row, so rollAt, a point on the screen, is turned into
        // the row's own coordinates.
        card->setPosition(row ? row->convertToNodeSpace(at) : at);
        cards->addObject(card);
    }
    InsertHandCards(1, cards);
}

void CCardManager::InsertBottomCards(int view, const int* ids) {
    if (!IsView(view) || !ids) return;
    // Exactly three cards are counted, so ids must hold three. For a side seat only the number
    // changes.
    m_nCounts[view] += 3;
    UpdateHandSize(view, m_nCounts[view]);
    if (view == 1)
        m_pHands[1]->AddBottomCards(ids, 3);
    else
        ShowCount(view, m_nCounts[view], false);
}

int CCardManager::GetCardsCount(int view) const {
    return IsView(view) ? m_nCounts[view] : 0;
}

void CCardManager::ShowHandCards(int view, bool show) {
    for (int v = 0; v < 3; ++v)
        if (!IsView(view) || v == view) m_pHands[v]->ShowCards(show);
}

void CCardManager::SetBanker(int view) {
    if (view == -1) {
        for (int v = 0; v < 3; ++v) {
            m_pHands[v]->SetBanker(false);
            m_pThrows[v]->SetBanker(false);
        }
        return;
    }
    if (!IsView(view)) return;
    // Marking one seat leaves the others as they are. When the mark moves to another seat, -1 has
    // to come first.
    m_pHands[view]->SetBanker(true);
    m_pThrows[view]->SetBanker(true);
}

void CCardManager::UpdateThrowSize(int view, int n) {
    // An empty play keeps the old origin. View 0 has no branch below: its plays start at the row's
    // first origin and grow to the right.
    if (!IsView(view) || n == 0) return;
    CCardsBatch* row = m_pThrows[view];
    const float left = VisibleRect::left().x, right = VisibleRect::right().x;
    if (view == 1) {
        row->SetOrigin(eng::Point((right - left - std::floor(row->CalcWidth(n))) * 0.5f + left + 71,
                                  row->GetOrigin().y));
    } else if (view == 2) {
        float w = std::floor(row->CalcWidth(n));
        if (w > std::floor(row->GetMaxWidth())) w = std::floor(row->GetMaxWidth());
        eng::Point origin = row->GetInitOrigin();
        // Keeps the right end in place: a width of 300 starts the row 158 left of its first
        // origin.
        origin.x = origin.x - w + 142;
        row->SetOrigin(origin);
    }
}

void CCardManager::SetThrowCards(int view, const int* ids, int n) {
    if (!IsView(view)) return;
    int play[kMaxHandCards];
    int k = clampIds(ids, n, play);
    rules().SortThrowCards(play, k);
    // The origin comes before the cards, as in the hands, so they are laid out from the right
    // place.
    UpdateThrowSize(view, k);
    m_pThrows[view]->SetCards(play, k);
    int bottom[3];
    BottomIds(bottom);
    m_pThrows[view]->SetBottomFlags(bottom, 3);
}

void CCardManager::ThrowCards(int view, const int* ids, int n) {
    if (!IsView(view) || !ids) return;
    // Counted from the cards that can be shown: an id no card has must not take a card off the seat.
    int play[kMaxHandCards];
    const int k = clampIds(ids, n, play);
    // The hand goes first, and with it the count: a play that leaves a side seat one or two cards
    // sounds the warning here.
    RemoveHandCards(view, play, k);
    SetThrowCards(view, play, k);
}

void CCardManager::clearThrowCards(int view) {
    for (int v = 0; v < 3; ++v)
        if (view == -1 || v == view) m_pThrows[v]->RemoveAllCards();
}

eng::Point CCardManager::GetThrowCardsCenter(int view) const {
    if (!IsView(view)) return eng::Point();
    const CCardsBatch* row = m_pThrows[view];
    // Takes off the 71 that UpdateThrowSize adds. On a screen from 0 to 1280 an own play 400 wide
    // starts at 511, and 511 + 200 - 71 = 640 is the middle.
    return eng::Point(row->GetOrigin().x + row->CalcWidth(-1) * 0.5f - 71, row->GetOrigin().y);
}

void CCardManager::SetBottomCards(const int* ids, bool flip) {
    m_pBottom->SetBottomCards(ids, 3, flip);
}

void CCardManager::ShowBottomCards(bool show) {
    m_pBottom->ShowCards(show);
}

void CCardManager::SetBottomSpace(int space) {
    m_pBottom->SetSpace(static_cast<float>(space));
    // The new spacing is followed by a fresh layout so that cards already lying there move to it.
    m_pBottom->UpdatePos(true);
}

void CCardManager::setBottomCardsZOrder(int z) {
    // Goes through the parent when there is one, so that the parent puts its children in order
    // again.
    if (m_pBottom->getParent())
        m_pBottom->getParent()->reorderChild(m_pBottom, z);
    else
        m_pBottom->setZOrder(z);
}

void CCardManager::SwitchBottomCards(bool show, float duration) {
    // A slide still running is dropped first, as two moves would both set the position. The new
    // one starts from wherever the row stands, so a change of direction halfway does not jump.
    m_pBottom->stopAllActions();
    m_pBottom->runAction(eng::MoveTo::create(duration, show ? m_bottomHome : eng::Point(0, 90)));
}
