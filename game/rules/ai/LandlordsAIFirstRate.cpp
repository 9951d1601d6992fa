// First rates of the computer player: how likely the opponents beat a unit, from the deals they may hold.
#include <vector>

#include "game/rules/ai/LandlordsAI.h"

namespace GameOffline {

// --- first rates ------------------------------------------------------------------------------------

CFirstRate CLandlordsAI::CanFirst4(const CbitCardInfo& unit, FirstRateCache& cache) {
    if (const CFirstRate* known = cache.Find(unit.card)) return *known;
    // A first rate reads the unit's kind, face and length, its number of cards and whether it holds the
    // rocket, nothing else of its cards: units of one form, a triple with different kickers say, share it.
    const CFirstRate* same = cache.FindForm(unit);
    const CFirstRate r = same ? *same : CanFirst4(unit);
    if (!same) cache.PutForm(unit, r);
    cache.Put(unit.card, r);
    return r;
}

CFirstRate CLandlordsAI::CanFirst4(const CbitCardInfo& unit) {
    if (m_nBanker >= 0 && m_nBanker != m_nMyChair) return CanFirst4(unit, m_nBanker, 1);
    // The banker, and every seat while the banker is not known yet, plays against both others.
    m_bShareBeaters = true;
    m_nBeatersMade = -1;
    const CFirstRate prev = CanFirst4(unit, GetPrevChair(m_nMyChair), 1);
    const CFirstRate next = CanFirst4(unit, GetNextChair(m_nMyChair), 1);
    m_bShareBeaters = false;
    if (next.count > prev.count) return next;
    if (next.count == prev.count && next.rate > prev.rate + 1e-5) return next;
    return prev;
}

CFirstRate CLandlordsAI::CanFirst4(const CbitCardInfo& unit, int chair, int bombsWhenFew) {
    CFirstRate none;
    if (chair < 0 || chair > 2 || IsFriend(chair)) return none;
    const int cards = unit.card.Count();
    if (m_nCardsLeft[chair] <= 1 && m_nCardsLeft[chair] < cards) return none;
    if (HaveRocket(unit.card)) return none;
    if (unit.type == 0) {
        none.count = FIRST_RATE_CERTAIN;
        return none;
    }
    const int withBombs = bombsWhenFew && m_nCardsLeft[chair] <= 8 ? 1 : 0;
    const bool limited = chair == m_nBanker && cards + m_bcBottomLeft.Count() > m_nCardsLeft[chair];
    // The list depends on the chair only through these two.
    const int made = 2 * withBombs + (limited ? 1 : 0);
    std::vector<CbitCardInfo>& beaters = m_Beaters;
    if (!m_bShareBeaters || made != m_nBeatersMade) {
        beaters.clear();
        if (limited)
            GetAllFight_WithLimitedAppend(unit, m_bcUnseen, beaters, withBombs);
        else
            GetAllFight_WithRandomAppend(unit, m_bcUnseen, beaters, withBombs);
        m_nBeatersMade = m_bShareBeaters ? made : -1;
    }
    return CalcFixedFirstRate2(beaters, chair);
}

CbitCard CLandlordsAI::ThrownBottom(int chair) const {
    CbitCard b;
    if (chair != m_nBanker || chair < 0) return b;
    for (int i = 0; i < 3; ++i) {
        const int id = m_nBottomIds[i];
        if (id < 0) continue;
        for (int k = 0; k < kMaxHandCards; ++k)
            if (m_nThrownIds[chair][k] == id) {
                b.Add(CardIDTobitIdx(id));
                break;
            }
    }
    return b;
}

CbitCard CLandlordsAI::ThrownFromDeal(int chair) const {
    return m_bcThrown[chair].Less(ThrownBottom(chair));
}

namespace {

// A banker holds the bottom cards it has not thrown for sure; they need not come from its deal.
CbitCard LessKnown(CbitCard need, CbitCard known) {
    return need.Less(known);
}

}  // namespace

namespace {

// A question about the deals of one chair by its shape: how many faces have each pair (cards in the pool,
// cards asked for), four bits of count for each of the ten pairs with 1 <= asked <= pool <= 4, and the
// cards of the faces not asked for. The number of deals is a product over the faces, so it depends on the
// shape alone.
struct DealShape {
    uint64_t pairs = 0;
    int free = 0;

    void Add(int d, int r) {
        if (r == 0)
            free += d;
        else
            pairs += uint64_t(1) << (4 * ShapePair(d, r));
    }
    void Remove(int d, int r) {
        if (r == 0)
            free -= d;
        else
            pairs -= uint64_t(1) << (4 * ShapePair(d, r));
    }
    uint64_t Key() const { return pairs | (static_cast<uint64_t>(free) << 40); }
};

}  // namespace

namespace {

struct ShapeKey {
    uint64_t bits;
    uint64_t Mix() const { return bits; }
    bool operator==(const ShapeKey& o) const { return bits == o.bits; }
};

}  // namespace

uint64_t CLandlordsAI::DealsOfShape(uint64_t shapeKey) {
    // A count depends on the shape alone, whatever any table knows, so every player of the thread shares
    // them from one deal to the next.
    thread_local FlatTable<ShapeKey, uint64_t> dealsByShape;
    const ShapeKey key{shapeKey};
    if (const uint64_t* known = dealsByShape.Find(key)) return *known;
    int faces[10];
    for (int t = 0; t < 10; ++t) faces[t] = static_cast<int>((shapeKey >> (4 * t)) & 0xF);
    const uint64_t n = CalcFrequencyByShape(faces, static_cast<int>(shapeKey >> 40), 17);
    if (dealsByShape.size() > 65536) dealsByShape.Clear();
    dealsByShape.Put(key, n);
    return n;
}

CFirstRate CLandlordsAI::CalcFixedFirstRate2(const std::vector<CbitCardInfo>& beaters, int chair) {
    CFirstRate r;
    if (chair < 0 || chair > 2 || chair == m_nMyChair) return r;
    // The deals of the chair's 17 cards drawn from the others' deal less what the third chair threw:
    // CalcFrequency2(others' deal, 17, need, excluded), counted by the question's shape. A face that asks
    // for more than the pool holds, or a pool face above four, leaves no deal at all. What the chair
    // must hold and the pool only change with the table's events, so they are kept until the next one.
    DealBase& known = m_DealBase[chair];
    if (!known.valid) {
        known.valid = true;
        known.required = ThrownFromDeal(chair);
        const int other = 3 - m_nMyChair - chair;
        known.pool = m_bcOthersDeal.Less(ThrownFromDeal(other));
        known.possible = true;
        DealShape base;
        for (int f = 0; f < BIT_FACES && known.possible; ++f) {
            const int d = known.pool.Get(f), q = known.required.Get(f);
            if (d > 4 || d < q)
                known.possible = false;
            else
                base.Add(d, q);
        }
        known.key = base.Key();
        known.total = known.possible ? DealsOfShape(known.key) : 0;
        for (int f = 0; f < BIT_FACES && known.possible; ++f) {
            const int d = known.pool.Get(f), q = known.required.Get(f);
            known.room[f] = d - q;
            for (int e = 1; e <= d - q; ++e) {
                DealShape from, to;
                from.Add(d, q);
                to.Add(d, q + e);
                known.step[f][e] = to.Key() - from.Key();
            }
        }
    }
    if (!known.possible || known.total == 0) return r;
    const uint64_t total = known.total;
    for (const CbitCardInfo& b : beaters) {
        CbitCard extra = b.card;
        if (chair == m_nBanker) extra = LessKnown(extra, m_bcBottomLeft);
        uint64_t key = known.key;
        bool possible = true;
        for (uint64_t left = extra.bits; left && possible;) {
            const int f = __builtin_ctzll(left) / 4;
            const int e = extra.Get(f);
            left &= ~(uint64_t(0xF) << (4 * f));
            if (e > known.room[f])
                possible = false;
            else
                key += known.step[f][e];
        }
        const uint64_t deals = possible ? DealsOfShape(key) : 0;
        const double x = static_cast<double>(deals) / static_cast<double>(total);
        if (x > 0.001) r.count += 1;
        r.rate += x;
    }
    return r;
}

int CLandlordsAI::CanFirst2(const CbitCardInfo& unit, int chair, int bombsWhenFew) {
    std::vector<CbitCardInfo> beaters;
    if (chair < 0) {
        if (unit.type == 0) return FIRST_RATE_CERTAIN;
        GetAllFight_WithRandomAppend(unit, m_bcUnseen + m_bcHand, beaters, bombsWhenFew);
        return static_cast<int>(beaters.size());
    }
    if (chair > 2 || IsFriend(chair)) return 0;
    const int cards = unit.card.Count();
    if (m_nCardsLeft[chair] <= 1 && m_nCardsLeft[chair] < cards) return 0;
    if (HaveRocket(unit.card)) return 0;
    if (unit.type == 0) return FIRST_RATE_CERTAIN;
    const int withBombs = bombsWhenFew && m_nCardsLeft[chair] <= 8 ? 1 : 0;
    if (chair == m_nBanker && cards + m_bcBottomLeft.Count() > m_nCardsLeft[chair])
        GetAllFight_WithLimitedAppend(unit, m_bcUnseen, beaters, withBombs);
    else
        GetAllFight_WithRandomAppend(unit, m_bcUnseen, beaters, withBombs);
    return static_cast<int>(beaters.size());
}

int CLandlordsAI::IsRiskThrow(const CbitCardInfo& unit, FirstRateCache& cache) {
    const int cards = unit.card.Count();
    const int seats[2] = {GetPrevChair(m_nMyChair), GetNextChair(m_nMyChair)};
    for (int c : seats) {
        if (IsFriend(c) || m_nCardsLeft[c] != cards) continue;
        if (CanFirst4(unit, cache).rate > 0.01) return 1;
    }
    return 0;
}

int CLandlordsAI::CanFightFirst(const CbitCardInfo& unit, const CbitCardUnit& restSplit,
                                FirstRateCache& cache) {
    if (unit.type == 0) return 0;
    for (int i = 0; i < restSplit.count; ++i) {
        const CbitCardInfo& u = restSplit.units[i];
        if ((u.type & unit.type) == unit.type && u.length == unit.length && CanFirst4(u, cache).count == 0)
            return 1;
    }
    if (unit.type != Single && unit.type != Couple) return 0;
    for (int f = 0; f < BIT_FACES; ++f) {
        int c = restSplit.rest.Get(f);
        while (c > 0) {
            const int take = c >= 3 ? 2 : c;
            const CbitCardInfo offer(CbitCard::Faces(f, f, take));
            if (offer.type == unit.type && CanFirst4(offer, cache).count == 0) return 1;
            c -= take;
        }
    }
    return 0;
}

}  // namespace GameOffline
