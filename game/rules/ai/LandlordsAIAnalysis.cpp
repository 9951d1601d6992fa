// Hand analysis of the computer player: splits, play-outs with kickers, scores and first rates.
#include <algorithm>
#include <cmath>

#include "game/rules/CSKTable.h"
#include "game/rules/ai/LandlordsAI.h"

namespace GameOffline {

namespace {

constexpr unsigned ALL_TYPES = 0xF0176F;
constexpr unsigned TRIPLE_KINDS = 0x10062C;
constexpr unsigned TRIPLE_BITS = Three | Three_1 | Three_Couple;
constexpr unsigned PLANE_BITS = ABT_Three | ABT_Three_1 | ABT_Three_Couple;
constexpr unsigned FOUR_KINDS = Bomb | Four_2 | Four_2_Couple;

// Depth-first enumeration of splits. The same units are met again in other orders and each order is listed:
// the play-out sorts the units only partly and prunes on its running score, so another order of the same
// units can reach a better play-out.
// The sink receives each split; its Cost(unit) and Limit() let it cut every split below a node: the
// walker sums the costs of the units taken and goes no deeper once the sum is over the limit.
template <typename Sink>
class SplitWalker {
public:
    explicit SplitWalker(Sink& sink) : m_sink(sink) {}

    void Walk(CbitCard left, unsigned mask) {
        if ((mask & BOMB_2King) && HaveRocket(left)) {
            Take(left, mask,
                 CbitCardInfo(CbitCard::Faces(FACE_SMALL_JOKER, FACE_BIG_JOKER, 1), BOMB_2King, 1,
                              FACE_SMALL_JOKER));
        }
        mask &= ~static_cast<unsigned>(BOMB_2King);
        if (mask & ABT_Single) {
            for (int s = 0; s <= 7; ++s)
                for (int e = s; e <= 11 && left.Get(e) > 0; ++e)
                    if (e - s + 1 >= 5)
                        Take(left, mask, CbitCardInfo(CbitCard::Faces(s, e, 1), ABT_Single, e - s + 1, s));
            mask &= ~static_cast<unsigned>(ABT_Single);
        }
        if (mask & ABT_Couple) {
            for (int s = 0; s <= 9; ++s)
                for (int e = s; e <= 11 && left.Get(e) >= 2; ++e)
                    if (e - s + 1 >= 3)
                        Take(left, mask, CbitCardInfo(CbitCard::Faces(s, e, 2), ABT_Couple, e - s + 1, s));
            mask &= ~static_cast<unsigned>(ABT_Couple);
        }
        if (mask & TRIPLE_KINDS) {
            for (int f = 0; f <= FACE_TWO; ++f) {
                if (left.Get(f) < 3) continue;
                Take(left, mask, CbitCardInfo(CbitCard::Faces(f, f, 3), mask & TRIPLE_BITS, 1, f));
                for (int e = f + 1; e <= 11 && left.Get(e) >= 3 && f <= 11; ++e)
                    Take(left, mask, CbitCardInfo(CbitCard::Faces(f, e, 3), mask & PLANE_BITS, e - f + 1, f));
            }
            mask &= ~TRIPLE_KINDS;
        }
        if (mask & FOUR_KINDS) {
            for (int f = 0; f <= FACE_TWO; ++f)
                if (left.Get(f) == 4)
                    Take(left, mask, CbitCardInfo(CbitCard::Faces(f, f, 4), mask & FOUR_KINDS, 1, f));
            mask &= ~FOUR_KINDS;
        }
        if (!left.Empty() && (mask & (Single | Couple))) {
            m_cur.rest = left;
            m_sink(m_cur, m_costs);
            m_cur.rest = CbitCard();
        } else if (left.Empty() && m_cur.count > 0) {
            m_sink(m_cur, m_costs);
        }
    }

private:
    void Take(CbitCard left, unsigned mask, const CbitCardInfo& unit) {
        if (m_cur.count >= 8) return;
        const int cost = m_sink.Cost(unit);
        if (m_cost + cost > m_sink.Limit()) return;
        m_cost += cost;
        m_costs[m_cur.count] = cost;
        m_cur.Push(unit);
        Walk(left - unit.card, mask);
        --m_cur.count;
        m_cost -= cost;
    }

    Sink& m_sink;
    CbitCardUnit m_cur;
    int m_cost = 0;
    int m_costs[kMaxHandCards] = {};
};

// Collects every split.
struct SplitList {
    std::vector<CbitCardUnit>& out;
    void operator()(const CbitCardUnit& s, const int*) { out.push_back(s); }
    int Cost(const CbitCardInfo&) const { return 0; }
    int Limit() const { return kMaxHandCards + 1; }
};

}  // namespace

void CLandlordsAI::AnalyseThrow(CbitCard hand, std::vector<CbitCardUnit>& splits) {
    SplitList list{splits};
    SplitWalker<SplitList> walker(list);
    walker.Walk(hand, ALL_TYPES);
}

namespace {

// A unit without kickers as the play it is: a triple, a plane of triples, a bomb; runs and the rocket stay.
CbitCardInfo Bare(const CbitCardInfo& u) {
    unsigned type = u.type;
    if (type & TRIPLE_BITS)
        type = Three;
    else if (type & PLANE_BITS)
        type = ABT_Three;
    else if (type & FOUR_KINDS)
        type = Bomb;
    return CbitCardInfo(u.card, type, u.length, u.main);
}

// The part of a score that decides the search, in the order of CUnitPriority (base is 0 throughout); the
// counts per type are only needed for the best and are counted then.
struct Running {
    int hands = 0;
    int firstCount = 0;
    int sureHands = 0;
    int flex = 0;
    int bombs = 0;
    int cards = 0;
    double firstRate = 0.0;

    void Add(const CbitCardInfo& unit, const CFirstRate& r) {
        hands += 1;
        firstRate += r.rate;
        firstCount += r.count;
        if (r.count == 0) sureHands += 1;
        flex += CalcFlexRate(unit.type, unit.main);
        if (unit.type & (Bomb | BOMB_2King)) bombs += 1;
        cards += unit.card.Count();
    }
    // What Add adds for one unit, made once for a unit added again and again.
    struct Part {
        double rate = 0.0;
        int count = 0, sure = 0, flex = 0, bombs = 0, cards = 0;
        static Part Of(const CbitCardInfo& unit, const CFirstRate& r) {
            Part p;
            p.rate = r.rate;
            p.count = r.count;
            p.sure = r.count == 0 ? 1 : 0;
            p.flex = CalcFlexRate(unit.type, unit.main);
            p.bombs = unit.type & (Bomb | BOMB_2King) ? 1 : 0;
            p.cards = unit.card.Count();
            return p;
        }
    };
    void Add(const Part& p) {
        hands += 1;
        firstRate += p.rate;
        firstCount += p.count;
        sureHands += p.sure;
        flex += p.flex;
        bombs += p.bombs;
        cards += p.cards;
    }
    // True when a is worse than b: CUnitPriority's order, written out on these fields so that the search
    // compares without building whole scores.
    static bool Worse(const Running& a, const Running& b) { return WorseOnEqualBase(a, b); }
    CUnitPriority Score() const {
        CUnitPriority p;
        p.hands = hands;
        p.firstCount = firstCount;
        p.sureHands = sureHands;
        p.flex = flex;
        p.bombs = bombs;
        p.cards = cards;
        p.firstRate = firstRate;
        return p;
    }
};

// 1 when the unit is beaten (first-rate count above 0) in every form a play-out may give it, so that every
// play-out holding it counts it as unsure; 0 when some form may be sure, or when the forms are not known
// beforehand. A triple or a four keeps its face and kind whatever its kickers are (they never touch its
// face, never make a second four and never are both jokers), and a first rate depends on the unit only
// through its kind, face, length and number of cards; a plane's kickers may lengthen it, so a plane
// counts 0.
int AlwaysBeaten(CLandlordsAI* ai, const CbitCardInfo& u, int withKickers, FirstRateCache& cache) {
    // Two bits (known, beaten) for each of with and without kickers.
    const int shift = withKickers ? 0 : 2;
    const int* known = cache.FindAlwaysBeaten(u.card);
    const int bits = known ? *known : 0;
    if (bits & (1 << shift)) return (bits >> (shift + 1)) & 1;
    int beaten;
    if (!(u.type & KICKER_TYPES)) {
        beaten = ai->CanFirst4(u, cache).count != 0 ? 1 : 0;
    } else if ((u.type & PLANE_BITS) || u.length != 1) {
        beaten = 0;
    } else {
        const bool four = (u.type & FOUR_KINDS) != 0;
        beaten = ai->CanFirst4(Bare(u), cache).count != 0 ? 1 : 0;
        if (beaten && withKickers) {
            // The kicker forms with stand-in kickers of the right number of cards: their first rates are
            // those of every play of that form.
            const unsigned kinds[2] = {four ? Four_2 : Three_1, four ? Four_2_Couple : Three_Couple};
            const int kickerCards[2] = {four ? 2 : 1, four ? 4 : 2};
            for (int k = 0; k < 2 && beaten; ++k) {
                if (!(u.type & kinds[k])) continue;
                CbitCard cards = u.card;
                // Faces other than the unit's, below the jokers, one card each.
                for (int n = 0, f = 0; n < kickerCards[k]; ++f)
                    if (f != u.main) {
                        cards.Add(f);
                        ++n;
                    }
                const CbitCardInfo form(cards, kinds[k], 1, u.main);
                const CFirstRate* same = cache.FindForm(form);
                const CFirstRate r = same ? *same : ai->CanFirst4(form);
                if (!same) cache.PutForm(form, r);
                beaten = r.count != 0 ? 1 : 0;
            }
        }
    }
    cache.PutAlwaysBeaten(u.card, bits | (1 << shift) | (beaten << (shift + 1)));
    return beaten;
}

// The best play-out of one split after another. The kicker kinds in the order they are tried.
struct PlayOut {
    struct Option {
        unsigned bits;
        int size;
    };
    static constexpr Option kOptions[4] = {
        {Three_1 | ABT_Three_1, 1}, {Three_Couple | ABT_Three_Couple, 2}, {Four_2, 1}, {Four_2_Couple, 2}};

    // A unit with the first kicker choice from a rest, and its first rate (type 0 when there is none).
    struct KickerPlay {
        CbitCardInfo play;
        CFirstRate rate;
    };

    CLandlordsAI* ai;
    int withKickers;
    FirstRateCache* cache;
    CbitCardInfo units[kMaxHandCards];
    CbitCardInfo bare[kMaxHandCards];
    Running::Part barePart[kMaxHandCards];
    bool bareKnown[kMaxHandCards];
    // Units from i on that every play-out counts as unsure (see AlwaysBeaten).
    int beatenFrom[kMaxHandCards + 1];
    int count = 0;
    CbitCardInfo placed[kMaxHandCards];
    // Play-outs with more unsure units than this are of no interest to the caller (see CalcBestThrowUnit).
    int unsureLimit = kMaxHandCards + 1;
    bool found = false;
    Running best;
    CbitCardUnit bestSplit;
    // The singles and pairs that cutting a rest gives, by face: their units and first rates, filled as met.
    Running::Part cut[BIT_FACES][3];
    bool cutKnown[BIT_FACES][3] = {};

    PlayOut(CLandlordsAI* a, int kickers, FirstRateCache* c) : ai(a), withKickers(kickers), cache(c) {}

    CFirstRate Rate(const CbitCardInfo& unit) { return ai->CanFirst4(unit, *cache); }

    const Running::Part& Cut(int face, int n) {
        if (!cutKnown[face][n]) {
            const CbitCardInfo unit(CbitCard::Faces(face, face, n), n == 1 ? Single : Couple, 1, face);
            cut[face][n] = Running::Part::Of(unit, Rate(unit));
            cutKnown[face][n] = true;
        }
        return cut[face][n];
    }

    // Judges one split; answers whether a play-out within the limit was found (then best and bestSplit).
    // beaten: AlwaysBeaten of each unit of the split as the walk found it, or null to find it here.
    bool Run(const CbitCardUnit& split, const int* beaten = nullptr) {
        count = split.count;
        // A stable insertion sort: the same order as std::stable_sort (the order is a strict weak one),
        // without its buffer for a handful of units.
        int beatenSorted[kMaxHandCards];
        for (int i = 0; i < count; ++i) {
            int b = 0;
            if (unsureLimit <= kMaxHandCards)
                b = beaten ? beaten[i] : AlwaysBeaten(ai, split.units[i], withKickers, *cache);
            int at = i;
            while (at > 0 && KickerFirstLess(split.units[i], units[at - 1])) {
                units[at] = units[at - 1];
                beatenSorted[at] = beatenSorted[at - 1];
                --at;
            }
            units[at] = split.units[i];
            beatenSorted[at] = b;
        }
        for (int i = 0; i < count; ++i) {
            bare[i] = Bare(units[i]);
            bareKnown[i] = false;
        }
        beatenFrom[count] = 0;
        for (int i = count - 1; i >= 0; --i) beatenFrom[i] = beatenFrom[i + 1] + beatenSorted[i];
        found = false;
        Walk(0, split.rest, Running());
        return found;
    }

    // running < best, as CUnitPriority orders them; no best yet is the worst score.
    bool WorseThanBest(const Running& r) const { return found && Running::Worse(r, best); }

    void Place(int i, CbitCard rest, const Running& running, const CbitCardInfo& unit,
               const Running::Part& part) {
        Running next = running;
        next.Add(part);
        placed[i] = unit;
        Walk(i + 1, rest, next);
    }

    void Walk(int i, CbitCard rest, const Running& running) {
        if (running.hands - running.sureHands + beatenFrom[i] > unsureLimit || WorseThanBest(running)) return;
        if (i == count) {
            Leaf(rest, running);
            return;
        }
        if (!bareKnown[i]) {
            barePart[i] = Running::Part::Of(bare[i], Rate(bare[i]));
            bareKnown[i] = true;
        }
        Place(i, rest, running, bare[i], barePart[i]);
        if (!withKickers) return;
        const CbitCardInfo& u = units[i];
        for (int o = 0; o < 4; ++o) {
            if (!(u.type & kOptions[o].bits)) continue;
            const KickerPlay k = Kickers(rest, u, o);
            if (k.play.type == 0) continue;
            Place(i, rest - (k.play.card - u.card), running, k.play, Running::Part::Of(k.play, k.rate));
        }
    }

    // The unit with the first kicker choice of option o from the rest, and its first rate; type 0 when
    // there is none. Most rests are met once, so the choice is made afresh rather than kept.
    KickerPlay Kickers(CbitCard rest, const CbitCardInfo& u, int o) {
        const int groups = o < 2 ? u.length : 2;
        CbitCard with;
        KickerPlay made;
        if (GetOneAppendThrow(rest, u.card, groups, kOptions[o].size, with)) {
            made.play = CbitCardInfo(with);
            if (made.play.type != 0) made.rate = Rate(made.play);
        }
        return made;
    }

    void Leaf(CbitCard rest, const Running& running) {
        Running done = running;
        for (uint64_t left = rest.bits; left; left &= ~(uint64_t(0xF) << (4 * (__builtin_ctzll(left) / 4)))) {
            const int f = __builtin_ctzll(left) / 4;
            int c = rest.Get(f);
            if (c >= 3) {
                done.Add(Cut(f, 2));
                c -= 2;
            }
            done.Add(Cut(f, c));
        }
        if (done.hands - done.sureHands > unsureLimit) return;
        if (found && !Running::Worse(best, done)) return;
        found = true;
        best = done;
        bestSplit.count = 0;
        for (int k = 0; k < count; ++k) bestSplit.Push(placed[k]);
        bestSplit.rest = rest;
    }

    // The full score of the best, the counts per type included, in the order the units were added.
    CUnitPriority BestScore() const {
        CUnitPriority p = best.Score();
        for (int k = 0; k < bestSplit.count; ++k) {
            const int bit = CUnitPriority::ffs(bestSplit.units[k].type);
            if (bit >= 0) p.typeCounts[bit] += 1;
        }
        for (int f = 0; f < BIT_FACES; ++f) {
            int c = bestSplit.rest.Get(f);
            if (c >= 3) {
                p.typeCounts[CUnitPriority::ffs(Couple)] += 1;
                c -= 2;
            }
            if (c > 0) p.typeCounts[CUnitPriority::ffs(c == 1 ? Single : Couple)] += 1;
        }
        return p;
    }
};

constexpr PlayOut::Option PlayOut::kOptions[4];

}  // namespace

void CLandlordsAI::AdjustUnitToBestPriority(CbitCardUnit& split, CUnitPriority& score, int withKickers,
                                            FirstRateCache& cache) {
    PlayOut p(this, withKickers, &cache);
    if (p.Run(split)) {
        split = p.bestSplit;
        score = p.BestScore();
    } else {
        split = CbitCardUnit();
        score = CUnitPriority::Worst();
    }
}

namespace {

// Judges the splits as the walk meets them (see CalcBestThrowUnit).
struct SplitJudge {
    CLandlordsAI* ai;
    FirstRateCache* cache;
    PlayOut* playOut;
    CbitCardUnit* best;
    CUnitPriority* score;

    int Limit() const { return std::min(score->hands - score->sureHands, kMaxHandCards + 1); }
    // A unit that every play-out counts as unsure counts against every split holding it.
    int Cost(const CbitCardInfo& unit) const { return AlwaysBeaten(ai, unit, playOut->withKickers, *cache); }
    // beaten: the walk's cost of each unit, which is AlwaysBeaten.
    void operator()(const CbitCardUnit& split, const int* beaten) {
        playOut->unsureLimit = Limit();
        if (!playOut->Run(split, beaten)) return;
        // The order reads no counts per type, so the whole score is only made for a new best.
        if (found && !Running::Worse(bestRunning, playOut->best)) return;
        found = true;
        bestRunning = playOut->best;
        *score = playOut->BestScore();
        *best = playOut->bestSplit;
    }

    bool found = false;  // until then the best is the worst score
    Running bestRunning;
};

}  // namespace

void CLandlordsAI::CalcBestThrowUnit(CbitCard hand, CbitCardUnit& best, CUnitPriority& score, int withKickers,
                                     FirstRateCache& cache) {
    score = CUnitPriority::Worst();
    best = CbitCardUnit();
    if (hand.Empty()) return;
    // A split replaces the best only with a strictly better score, and the number of unsure units decides
    // first: a play-out with more of them than the best so far can not win. Such play-outs are left out
    // of each split's search, and a split whose runs alone are over the limit is not searched at all.
    // That changes nothing the search finds among the others: a play-out never loses units, so every node
    // on the way to a play-out within the limit is within it too, and a best over the limit never prunes a
    // node within it; and a split whose search finds none within the limit would not have won either.
    PlayOut playOut(this, withKickers, &cache);
    SplitJudge judge{this, &cache, &playOut, &best, &score, false, Running()};
    SplitWalker<SplitJudge> walker(judge);
    walker.Walk(hand, ALL_TYPES);
}

void CLandlordsAI::UpdateUnitPriority(const CbitCardInfo& unit, CUnitPriority& score, FirstRateCache& cache) {
    const CFirstRate r = CanFirst4(unit, cache);
    score.hands += 1;
    score.firstRate += r.rate;
    score.firstCount += r.count;
    if (r.count == 0) score.sureHands += 1;
    score.flex += CalcFlexRate(unit.type, unit.main);
    if (unit.type & (Bomb | BOMB_2King)) score.bombs += 1;
    score.cards += unit.card.Count();
    const int bit = CUnitPriority::ffs(unit.type);
    if (bit >= 0) score.typeCounts[bit] += 1;
}

void CLandlordsAI::ReleaseThrowUnit(CbitCardUnit& split, std::vector<CbitCardInfo>& units) {
    for (int f = 0; f < BIT_FACES; ++f) {
        const int c = split.rest.Get(f);
        if (c >= 1) units.push_back(CbitCardInfo(CbitCard::Faces(f, f, 1)));
        if (c >= 2) units.push_back(CbitCardInfo(CbitCard::Faces(f, f, 2)));
    }
    for (int i = 0; i < split.count; ++i) units.push_back(split.units[i]);
}

// --- beating plays with kickers ---------------------------------------------------------------------

void CLandlordsAI::GetAllFight_WithLimitedAppend(const CbitCardInfo& target, CbitCard pool,
                                                 std::vector<CbitCardInfo>& out, int withBombs) {
    UnitBuffer plain;
    GetAllFight_WithoutAppend(target, pool, plain, withBombs);
    const int left = m_nBanker >= 0 ? m_nCardsLeft[m_nBanker] : kMaxHandCards;
    // The banker must hold the candidate and the bottom cards it has not thrown: face by face at least
    // the larger of the two counts. That sum is a lower bound of the cards it needs.
    auto fits = [&](CbitCard c) {
        int need = 0;
        for (int f = 0; f < BIT_FACES; ++f) need += std::max(c.Get(f), m_bcBottomLeft.Get(f));
        return left >= need;
    };
    for (const CbitCardInfo& u : plain) {
        int groups, size;
        KickerNeed(u, groups, size);
        if (groups == 0) {
            if (fits(u.card) && CanFight(target, u)) out.push_back(u);
            continue;
        }
        std::vector<CbitCard> choices;
        GetAllAppendThrow(pool - u.card, u.card, groups, size, choices);
        for (CbitCard c : choices) {
            const CbitCardInfo play(c);
            if (fits(c) && CanFight(target, play)) {
                out.push_back(play);
                break;
            }
        }
    }
}

void CLandlordsAI::GetAllFight_WithBestAppend(const CbitCardInfo& target, CbitCard pool,
                                              std::vector<CbitCardInfo>& out, int withBombs,
                                              FirstRateCache& cache) {
    // The kickers come from what the best split of the rest leaves over.
    GetAllFight_WithOneAppend(target, pool, out, withBombs, [this, &cache](CbitCard rest) {
        CbitCardUnit split;
        CUnitPriority score;
        CalcBestThrowUnit(rest, split, score, 0, cache);
        return split.rest;
    });
}

// --- members the decisions do not use ---------------------------------------------------------------

void CLandlordsAI::GetAllThrow(CbitCard hand, unsigned long types, std::vector<CbitCard>& out) {
    if ((types & BOMB_2King) && HaveRocket(hand))
        out.push_back(CbitCard::Faces(FACE_SMALL_JOKER, FACE_BIG_JOKER, 1));
    for (int f = 0; f <= FACE_TWO; ++f) {
        if (hand.Get(f) != 4) continue;
        const CbitCard four = CbitCard::Faces(f, f, 4);
        if (types & Bomb) out.push_back(four);
        if (types & Four_2) GetAllAppendThrow(hand - four, four, 2, 1, out);
        if (types & Four_2_Couple) GetAllAppendThrow(hand - four, four, 2, 2, out);
    }
    for (int f = 0; f <= FACE_TWO; ++f) {
        if (hand.Get(f) < 3) continue;
        const CbitCard three = CbitCard::Faces(f, f, 3);
        if (types & Three) out.push_back(three);
        if (types & Three_1) GetAllAppendThrow(hand - three, three, 1, 1, out);
        if (types & Three_Couple) GetAllAppendThrow(hand - three, three, 1, 2, out);
        for (int e = f + 1; e <= 11 && f <= 11 && hand.Get(e) >= 3; ++e) {
            const CbitCard plane = CbitCard::Faces(f, e, 3);
            const int len = e - f + 1;
            if (types & ABT_Three) out.push_back(plane);
            if (types & ABT_Three_1) GetAllAppendThrow(hand - plane, plane, len, 1, out);
            if (types & ABT_Three_Couple) GetAllAppendThrow(hand - plane, plane, len, 2, out);
        }
    }
    for (int f = 0; f <= FACE_TWO; ++f) {
        if (hand.Get(f) < 2) continue;
        if (types & Couple) out.push_back(CbitCard::Faces(f, f, 2));
        for (int e = f + 2; e <= 11 && f <= 11 && hand.Get(e - 1) >= 2 && hand.Get(e) >= 2; ++e)
            if (types & ABT_Couple) out.push_back(CbitCard::Faces(f, e, 2));
    }
    for (int f = 0; f < BIT_FACES; ++f) {
        if (hand.Get(f) < 1) continue;
        if (types & Single) out.push_back(CbitCard::Faces(f, f, 1));
        for (int e = f + 1; e <= 11 && f <= 11 && hand.Get(e) >= 1; ++e)
            if ((types & ABT_Single) && e - f + 1 >= 5) out.push_back(CbitCard::Faces(f, e, 1));
    }
}

int CLandlordsAI::CalcTotalHand(const CbitCardUnit& split) {
    int total = split.count;
    for (int f = 0; f < BIT_FACES; ++f) {
        const int c = split.rest.Get(f);
        if (c > 0) total += c >= 3 ? 2 : 1;
    }
    for (int i = 0; i < split.count; ++i) {
        const CbitCardInfo& u = split.units[i];
        if (u.type & (Three_1 | Three_Couple | ABT_Three_1 | ABT_Three_Couple)) total -= u.length;
        if (u.type & (Four_2 | Four_2_Couple)) total -= 2 * u.length;
    }
    return total;
}

double CLandlordsAI::CalcExpectation2(const std::vector<CbitCardInfo>& units, int chair) {
    if (chair < 0 || chair > 2 || chair == m_nMyChair) return 0.0;
    const CbitCard required = ThrownFromDeal(chair);
    const CbitCard excluded = ThrownFromDeal(3 - m_nMyChair - chair);
    double sum = 0.0;
    for (const CbitCardInfo& u : units) {
        CbitCard need = u.card;
        if (chair == m_nBanker) need = need.Less(m_bcBottomLeft);
        sum += CalcProbability2(m_bcOthersDeal, 17, need + required, excluded);
    }
    return sum;
}

}  // namespace GameOffline
