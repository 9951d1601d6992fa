// The card row: layout with squeezing, selection lifts, sorted order, fly-ins and the bottom-card flip.
#include "game/table/CCardsBatch.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "game/rules/CSKTable.h"
#include "game/rules/KorCards.h"
#include "game/table/CCard.h"

namespace {

// Keeps a row of cards as child sprites of one batch, with m_pCards holding them from left to
// right and card i placed i spacings right of the origin. Calls that add or remove cards change
// the array first and then run UpdatePos, which narrows the spacing of a row that is too wide and
// sends the cards to their places. A selected card stands kLift higher, and a card in flight is
// left alone until FlyCardEnd hands it to the layout. The backs of the bottom-card flip live apart
// in m_pFlipBacks.
constexpr int kScratch = 64;

CSKTable& rules() {
    static CSKTable table;
    return table;
}

bool isCardOrBack(int id) {
    return id >= -1 && id <= 53;
}

}  // namespace

CCardsBatch* CCardsBatch::create(const eng::Point& origin, float space, float scale, float maxWidth) {
    CCardsBatch* row = new CCardsBatch();
    if (!row->init(origin, space, scale, maxWidth)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Both arrays must exist before Reset, because it ends in RemoveAllCards, which reads them. A new
// row starts face down, since Reset gets false.
bool CCardsBatch::init(const eng::Point& origin, float space, float scale, float maxWidth) {
    m_pCards = eng::Array::create();
    m_pCards->retain();
    m_pFlipBacks = eng::Array::create();
    m_pFlipBacks->retain();
    m_initOrigin = origin;
    m_fInitSpace = space;
    m_fInitScale = scale;
    m_fMaxWidth = maxWidth;
    Reset(false);
    eng::Texture2D* texture = eng::Director::getInstance()->getTextureCache()->addImage("g_card.pvr.ccz");
    return initWithTexture(texture, 1000);
}

CCardsBatch::~CCardsBatch() {
    if (m_pCards) m_pCards->release();
    if (m_pFlipBacks) m_pFlipBacks->release();
}

void CCardsBatch::Reset(bool show) {
    m_bBanker = false;
    m_bShow = show;
    m_origin = m_initOrigin;
    // Undoes any squeezing that UpdatePos has left in the spacing.
    m_fSpace = m_fInitSpace;
    m_fScale = m_fInitScale;
    RemoveAllCards();
}

void CCardsBatch::RemoveAllCards() {
    for (eng::Ref* r : m_pCards->snapshot()) static_cast<CCard*>(r)->removeFromParent();
    for (eng::Ref* r : m_pFlipBacks->snapshot()) static_cast<CCard*>(r)->removeFromParent();
    m_pCards->removeAllObjects();
    m_pFlipBacks->removeAllObjects();
}

void CCardsBatch::SetCards(const int* ids, int n) {
    RemoveAllCards();
    AddCards(ids, n, false, false);
}

// A bad id gives null and leaves the row as it was, so AddCards goes on with the next one. Ids 3,
// 99, 7 on an empty row give two cards at indexes 0 and 1 with z-orders 0 and 2, still rising from
// left to right.
CCard* CCardsBatch::AppendCard(int id, int zOrder) {
    if (!isCardOrBack(id)) return nullptr;
    CCard* card = CCard::createWithID(id);
    if (!card) return nullptr;
    addChild(card, zOrder);
    card->SetShow(m_bShow);
    card->setScale(m_fScale);
    m_pCards->addObject(card);
    return card;
}

void CCardsBatch::AddCards(const int* ids, int n, bool sort, bool animated) {
    if (!ids || n < 0) n = 0;
    const int base = GetCardsCount();
    for (int i = 0; i < n; ++i) AppendCard(ids[i], base + i);
    // Sorting rebuilds the row from a sorted copy of its ids, so selections and flags of the old
    // card objects do not carry over. SetCards comes back here with sort off, which ends the
    // recursion. The copy holds at most 64 ids.
    if (sort) {
        int all[kScratch];
        int count = GetAllCards(all, kScratch);
        rules().SortHandCards(all, count);
        SetCards(all, count);
    }
    UpdatePos(animated);
}

void CCardsBatch::AddBottomCards(const int* ids, int n) {
    AddCards(ids, n, true, true);
    // The flags come last because the sort in AddCards replaces the card objects.
    SetBottomFlags(ids, n);
}

void CCardsBatch::RemoveCards(const int* ids, int n) {
    if (n <= 0) return;
    if (n > kScratch) n = kScratch;
    // Each id goes once it is matched, the rest stay looked for: the ids come in any order, not the row's.
    int left[kScratch];
    for (int i = 0; i < n; ++i) left[i] = ids ? ids[i] : -1;
    int remaining = n;
    // Walking from the right keeps the indexes still to be visited valid after a removal. It also
    // makes a face-down row lose its last cards: with 5 cards and n = 2, indexes 4 and 3 go.
    for (int i = GetCardsCount() - 1; i >= 0 && remaining > 0; --i) {
        CCard* card = static_cast<CCard*>(m_pCards->objectAtIndex(static_cast<std::size_t>(i)));
        if (m_bShow) {
            const int at = ids ? KorGetCardIndexIn(card->GetCardID(), left, n) : -1;
            if (at < 0) continue;
            left[at] = -1;
        }
        card->removeFromParent();
        m_pCards->removeObjectAtIndex(static_cast<std::size_t>(i));
        --remaining;
    }
    UpdatePos(true);
}

int CCardsBatch::GetAllCards(int* out, int max) const {
    if (!out || max <= 0) return 0;
    // The unused tail must read -1, since FlyCardIn passes the whole buffer on to the joining and
    // sorting helpers.
    for (int i = 0; i < max; ++i) out[i] = -1;
    int k = 0;
    for (eng::Ref* r : *m_pCards) {
        if (k >= max) break;
        out[k++] = static_cast<CCard*>(r)->GetCardID();
    }
    return k;
}

int CCardsBatch::GetSelectCards(int* out, int max) const {
    if (!out || max <= 0) return 0;
    int k = 0;
    for (eng::Ref* r : *m_pCards) {
        CCard* card = static_cast<CCard*>(r);
        if (k >= max) break;
        if (card->IsSelect()) out[k++] = card->GetCardID();
    }
    return k;
}

CCard* CCardsBatch::GetCard(int id) const {
    for (eng::Ref* r : *m_pCards)
        if (static_cast<CCard*>(r)->GetCardID() == id) return static_cast<CCard*>(r);
    return nullptr;
}

CCard* CCardsBatch::GetCardByIndex(int i) const {
    if (m_pCards->empty()) return nullptr;
    if (i < 0 || i >= GetCardsCount()) return static_cast<CCard*>(m_pCards->lastObject());
    return static_cast<CCard*>(m_pCards->objectAtIndex(static_cast<std::size_t>(i)));
}

eng::Point CCardsBatch::CalcCardPos(int i) const {
    return eng::Point(m_origin.x + static_cast<float>(i) * m_fSpace, m_origin.y);
}

// The last card counts in full and those before it by one spacing: 17 cards at 60 take 16 * 60 +
// 142 = 1102.
float CCardsBatch::CalcWidth(int n) const {
    if (n == -1 && GetCardsCount() > 0) n = GetCardsCount();
    return static_cast<float>(n - 1) * m_fSpace + kCardWidth;
}

float CCardsBatch::CalcHeight() const {
    if (m_pCards->empty()) return 0;
    CCard* first = static_cast<CCard*>(m_pCards->objectAtIndex(0));
    return first->getContentSize().height * first->getScaleY();
}

// Solves the width formula for the spacing, using the first card's own content width cut to a
// whole number. A row of one card has no gap to divide by and keeps its spacing.
float CCardsBatch::CalcSpaceByWidth(float width) const {
    if (GetCardsCount() <= 1) return m_fSpace;
    CCard* first = static_cast<CCard*>(m_pCards->objectAtIndex(0));
    return (width - static_cast<float>(static_cast<int>(first->getContentSize().width))) /
           static_cast<float>(GetCardsCount() - 1);
}

void CCardsBatch::MoveCard(CCard* card, const eng::Point& target, float duration, int tag) {
    // A move still running under this tag would pull the card away from the new target. Layout and
    // selection use different tags, so neither stops the other.
    card->stopActionByTag(tag);
    if (duration <= 0) {
        card->setPosition(target);
        return;
    }
    eng::Action* move = eng::MoveTo::create(duration, target);
    move->setTag(tag);
    card->runAction(move);
}

void CCardsBatch::UpdatePos(bool animated) {
    // With a maximum of 942, that 1102 wide row gets (942 - 142) / 16 = 50, given cards 142 wide.
    // The spacing is not widened again here, so a row that shrinks later keeps 50.
    if (CalcWidth(-1) > m_fMaxWidth) m_fSpace = CalcSpaceByWidth(m_fMaxWidth);
    const int last = GetCardsCount() - 1;
    for (int i = 0; i <= last; ++i) {
        CCard* card = static_cast<CCard*>(m_pCards->objectAtIndex(static_cast<std::size_t>(i)));
        // The mark sits on the last card only, wherever the row has grown or shrunk since.
        card->SetBanker(m_bBanker && i == last);
        if (card->GetChairIndex() == kFlying) continue;
        eng::Point target = CalcCardPos(i);
        // The lift belongs to the target, so a new layout does not drop a selected card.
        if (card->IsSelect()) target.y += kLift;
        MoveCard(card, target, animated ? kLayoutTime : 0, kTagLayout);
    }
    setContentSize(eng::Size(CalcWidth(-1), CalcHeight()));
}

void CCardsBatch::SelectCards(const int* ids, int n, bool animated) {
    if (!ids || n <= 0) return;
    for (eng::Ref* r : *m_pCards) {
        CCard* card = static_cast<CCard*>(r);
        if (!KorHaveCardID(card->GetCardID(), ids, n)) continue;
        card->SetSelect(true);
        // The height is taken from the origin, not from the card's present place, so selecting
        // twice lifts once: with the origin at 100 the card goes to 115 both times.
        MoveCard(card, eng::Point(card->getPositionX(), m_origin.y + kLift), animated ? kSelectTime : 0,
                 kTagSelect);
    }
}

void CCardsBatch::UnSelectCards(const int* ids, int n, bool animated) {
    if (!ids || n <= 0) return;
    for (eng::Ref* r : *m_pCards) {
        CCard* card = static_cast<CCard*>(r);
        if (!KorHaveCardID(card->GetCardID(), ids, n)) continue;
        card->SetSelect(false);
        MoveCard(card, eng::Point(card->getPositionX(), m_origin.y), animated ? kSelectTime : 0, kTagSelect);
    }
}

void CCardsBatch::SelectAllCards(bool select) {
    for (eng::Ref* r : *m_pCards) {
        CCard* card = static_cast<CCard*>(r);
        card->SetSelect(select);
        MoveCard(card, eng::Point(card->getPositionX(), m_origin.y + (select ? kLift : 0)), kSelectTime,
                 kTagSelect);
    }
}

void CCardsBatch::SetBottomFlags(const int* ids, int n) {
    for (eng::Ref* r : *m_pCards) {
        CCard* card = static_cast<CCard*>(r);
        // Cards not listed lose their flag, so null ids or n = 0 clear the whole row.
        card->SetCardFlag(ids && n > 0 && KorHaveCardID(card->GetCardID(), ids, n));
    }
}

void CCardsBatch::SetBottomCards(const int* ids, int, bool flip) {
    if (!ids) return;
    // One unknown id is enough to show three backs.
    if (ids[0] == -1 || ids[1] == -1 || ids[2] == -1) {
        const int base = GetCardsCount();
        for (int i = 0; i < 3; ++i)
            if (CCard* back = AppendCard(-1, base + i)) back->setPosition(CalcCardPos(i));
        return;
    }
    for (eng::Ref* r : m_pFlipBacks->snapshot()) static_cast<CCard*>(r)->removeFromParent();
    m_pFlipBacks->removeAllObjects();
    if (!flip) {
        const int base = GetCardsCount();
        for (int i = 0; i < 3; ++i)
            if (CCard* face = AppendCard(ids[i], base + i)) face->setPosition(CalcCardPos(i));
        return;
    }
    for (eng::Ref* r : m_pCards->snapshot()) static_cast<CCard*>(r)->removeFromParent();
    m_pCards->removeAllObjects();
    for (int i = 0; i < 3; ++i) {
        if (!isCardOrBack(ids[i])) continue;
        CCard* face = CCard::createWithID(ids[i]);
        CCard* back = CCard::createWithID(-1);
        if (!face || !back) continue;
        face->setScale(m_fScale);
        face->setPosition(CalcCardPos(i));
        face->setVisible(false);
        // The face joins the row at once, so GetAllCards reports its id while it is still hidden.
        m_pCards->addObject(face);
        addChild(face, 2);
        face->setScaleX(0);
        back->setScale(m_fScale);
        back->setPosition(CalcCardPos(i));
        m_pFlipBacks->addObject(back);
        addChild(back, 2);
        eng::FiniteTimeAction* turnFace =
            eng::Sequence::create({eng::Show::create(), eng::ScaleTo::create(0.3f, m_fScale, m_fScale)});
        // The back narrows to nothing in 0.3 seconds, then the face appears and widens for another
        // 0.3. The back's sequence drives both through TargetedAction, so the face cannot open
        // early.
        back->runAction(
            eng::Sequence::create({eng::ScaleTo::create(0.3f, 0, m_fScale), eng::Hide::create(),
                                   eng::TargetedAction::create(face, turnFace), eng::RemoveSelf::create()}));
    }
}

// Finds the slot by sorting a copy of the row's ids with the new id joined in, so the row should
// already be in sorted order. A card that has a parent is refused.
void CCardsBatch::FlyCardIn(CCard* card, float duration, bool selected) {
    if (!card || card->getParent()) return;
    int all[kScratch];
    GetAllCards(all, kScratch);
    KorJoinCardID(all, kScratch, card->GetCardID(), false);
    int count = KorSortCardIDs(all, kScratch);
    rules().SortHandCards(all, count);
    int index = KorGetCardIndexIn(card->GetCardID(), all, count);
    if (index < 0) index = GetCardsCount();
    addChild(card, index);
    m_pCards->insertObject(card, static_cast<std::size_t>(index));
    // Equal z-orders draw in the order they were set: renewing them left to right keeps the row in order.
    for (int i = index + 1; i < GetCardsCount(); ++i)
        reorderChild(static_cast<CCard*>(m_pCards->objectAtIndex(static_cast<std::size_t>(i))), index + 1);
    card->SetSelect(selected);
    // The target uses the present spacing. If the longer row has to be squeezed, the layout after
    // the landing corrects it.
    eng::Point target = CalcCardPos(index);
    if (selected) target.y += kLift;
    card->runAction(
        eng::Sequence::create({eng::Spawn::create({eng::ScaleTo::create(duration, m_fScale),
                                                   eng::MoveTo::create(duration, target)}),
                               eng::CallFuncN::create(this, callfuncN_selector(CCardsBatch::FlyCardEnd))}));
    card->SetChairIndex(kFlying);
}

void CCardsBatch::FlyCardEnd(eng::Node* node) {
    // The mark must go before the layout, or UpdatePos would skip the landed card.
    if (CCard* card = dynamic_cast<CCard*>(node)) card->SetChairIndex(-1);
    UpdatePos(true);
}

void CCardsBatch::SetEnable(bool enable) {
    for (eng::Ref* r : *m_pCards) static_cast<CCard*>(r)->SetDark(!enable);
}

void CCardsBatch::SetBanker(bool banker) {
    // The flag is kept even for an empty or face-down row, and the next UpdatePos puts the mark on
    // the last card.
    m_bBanker = banker;
    if (m_bShow && !m_pCards->empty()) static_cast<CCard*>(m_pCards->lastObject())->SetBanker(banker);
}

void CCardsBatch::ShowCards(bool show) {
    // This state also applies to cards appended later and decides how RemoveCards picks its cards.
    m_bShow = show;
    for (eng::Ref* r : *m_pCards) static_cast<CCard*>(r)->SetShow(show);
}
