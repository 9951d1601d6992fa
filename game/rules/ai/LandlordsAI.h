// The computer player of offline play: what it knows of the table, its hand analysis and its decisions.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "game/rules/CSKTable.h"
#include "game/rules/ai/CbitCard.h"

namespace GameOffline {

// A flat table with linear probing: the analysis looks its entries up far more often than it adds them.
// Key has == and a 64-bit Mix(). A slot is in use when it carries the table's generation, so emptying the
// table keeps its rooms and touches none of them: each decision starts from empty tables of the size the
// last ones reached.
template <typename Key, typename Value>
class FlatTable {
public:
    // Rooms are made on the first Put: many decisions never use some of their tables.
    FlatTable() : m_nUsed(0) {}
    const Value* Find(const Key& key) const {
        if (m_Slots.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & (m_Slots.size() - 1)) {
            const Slot& s = m_Slots[i];
            if (s.gen != m_nGen) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    const Value& Put(const Key& key, const Value& value) {
        if (m_Slots.empty()) m_Slots.resize(256);
        if (2 * (m_nUsed + 1) > m_Slots.size()) Grow();
        return m_Slots[Insert(key, value)].value;
    }
    size_t size() const { return m_nUsed; }
    // Empties the table; a table grown very large starts small again.
    void Clear() {
        if (m_nUsed == 0) return;
        m_nUsed = 0;
        if (m_Slots.size() > kKeptRooms) {
            std::vector<Slot>().swap(m_Slots);
            m_nGen = 1;
        } else if (++m_nGen == 0) {
            for (Slot& s : m_Slots) s.gen = 0;
            m_nGen = 1;
        }
    }

private:
    static constexpr size_t kKeptRooms = size_t(1) << 16;
    struct Slot {
        Key key{};
        Value value{};
        unsigned gen = 0;
    };
    size_t Home(const Key& key) const {
        return static_cast<size_t>((key.Mix() * 0x9E3779B97F4A7C15ULL) >> 32) & (m_Slots.size() - 1);
    }
    size_t Insert(const Key& key, const Value& value) {
        size_t i = Home(key);
        while (m_Slots[i].gen == m_nGen && !(m_Slots[i].key == key)) i = (i + 1) & (m_Slots.size() - 1);
        if (m_Slots[i].gen != m_nGen) ++m_nUsed;
        m_Slots[i].key = key;
        m_Slots[i].value = value;
        m_Slots[i].gen = m_nGen;
        return i;
    }
    void Grow() {
        std::vector<Slot> old(m_Slots.size() * 2);
        old.swap(m_Slots);
        const unsigned gen = m_nGen;
        m_nGen = 1;
        m_nUsed = 0;
        for (const Slot& s : old)
            if (s.gen == gen) Insert(s.key, s.value);
    }
    std::vector<Slot> m_Slots;
    size_t m_nUsed;
    unsigned m_nGen = 1;
};

// What one decision learns about units, kept until its end: the first rates of the units met, keyed by
// the unit's cards or by their form, and whether a unit is beaten in every form.
class FirstRateCache {
public:
    const CFirstRate* Find(CbitCard key) const { return m_Rates.Find(SetKey{key.bits}); }
    void Put(CbitCard key, const CFirstRate& rate) { m_Rates.Put(SetKey{key.bits}, rate); }
    size_t size() const { return m_Rates.size(); }
    void Clear() {
        m_Rates.Clear();
        m_Forms.Clear();
        m_AlwaysBeaten.Clear();
    }
    // First rates by the unit's form: kind, face, length, number of cards and whether it holds the rocket.
    const CFirstRate* FindForm(const CbitCardInfo& u) const { return m_Forms.Find(SetKey{FormOf(u)}); }
    void PutForm(const CbitCardInfo& u, const CFirstRate& rate) { m_Forms.Put(SetKey{FormOf(u)}, rate); }

    // Whether every play a unit may become is beaten by someone, by the unit's cards (see the play-out).
    const int* FindAlwaysBeaten(CbitCard unit) const { return m_AlwaysBeaten.Find(SetKey{unit.bits}); }
    void PutAlwaysBeaten(CbitCard unit, int beaten) { m_AlwaysBeaten.Put(SetKey{unit.bits}, beaten); }

private:
    static uint64_t FormOf(const CbitCardInfo& u) {
        return static_cast<uint64_t>(u.type) | (static_cast<uint64_t>(u.main + 1) & 0xFF) << 32 |
               (static_cast<uint64_t>(u.length) & 0xFF) << 40 | static_cast<uint64_t>(u.card.Count()) << 48 |
               static_cast<uint64_t>(HaveRocket(u.card)) << 56;
    }
    struct SetKey {
        uint64_t bits;
        uint64_t Mix() const { return bits; }
        bool operator==(const SetKey& o) const { return bits == o.bits; }
    };
    FlatTable<SetKey, CFirstRate> m_Rates;
    FlatTable<SetKey, CFirstRate> m_Forms;
    FlatTable<SetKey, int> m_AlwaysBeaten;
};

// Kicker enumerators over face-count sets. main is the main part, groups the number of kicker groups of
// size cards each; every choice is written as main plus kickers.
void GetAllAppendThrow(CbitCard rest, CbitCard main, int groups, int size, std::vector<CbitCard>& out);
// The first choice only: true singles or pairs first, lowest faces first. Answers 1 when one was found.
int GetOneAppendThrow(CbitCard rest, CbitCard main, int groups, int size, CbitCard& out);

// Room for the plain beating plays of one target: each of the nine kinds gives at most one play per face.
struct UnitBuffer {
    static constexpr int kRoom = 9 * BIT_FACES;
    int n = 0;
    void push_back(const CbitCardInfo& u) { new (&slots[n++].unit) CbitCardInfo(u); }
    const CbitCardInfo* begin() const { return &slots[0].unit; }
    const CbitCardInfo* end() const { return &slots[0].unit + n; }

private:
    // Left unset until pushed: the buffer is made for every first rate.
    union Slot {
        Slot() {}
        CbitCardInfo unit;
    };
    static_assert(sizeof(Slot) == sizeof(CbitCardInfo), "slots are read as an array of units");
    Slot slots[kRoom];
};

// Plays in the pool that beat the target, without kickers and unfiltered.
void GetAllFight_WithoutAppend(const CbitCardInfo& target, CbitCard pool, std::vector<CbitCardInfo>& out,
                               int withBombs);
void GetAllFight_WithoutAppend(const CbitCardInfo& target, CbitCard pool, UnitBuffer& out, int withBombs);
// The same with the first kicker choice attached, kept when they beat the target.
void GetAllFight_WithRandomAppend(const CbitCardInfo& target, CbitCard pool, std::vector<CbitCardInfo>& out,
                                  int withBombs);
// Kickers a unit of these type bits needs: groups of size cards; 0 groups when it takes none.
void KickerNeed(const CbitCardInfo& unit, int& groups, int& size);

// The plain beating plays of the pool, each that needs kickers completed with the first choice found in
// kickersOf(the pool less the play); one without kickers to take is dropped, and a play is kept when it
// beats the target.
template <typename KickersOf>
void GetAllFight_WithOneAppend(const CbitCardInfo& target, CbitCard pool, std::vector<CbitCardInfo>& out,
                               int withBombs, KickersOf kickersOf) {
    UnitBuffer plain;
    GetAllFight_WithoutAppend(target, pool, plain, withBombs);
    for (const CbitCardInfo& u : plain) {
        int groups, size;
        KickerNeed(u, groups, size);
        if (groups == 0) {
            // A plain play is already what classifying its cards gives.
            if (CanFight(target, u)) out.push_back(u);
            continue;
        }
        CbitCard cards;
        if (!GetOneAppendThrow(kickersOf(pool - u.card), u.card, groups, size, cards)) continue;
        const CbitCardInfo play(cards);
        if (CanFight(target, play)) out.push_back(play);
    }
}

// Cleared by ResetMember before every deal; the owner calls the event operations in the order of a hand.
// It sees only its own cards, the bottom cards once shown and the plays made.
class CLandlordsAI {
public:
    CLandlordsAI();

    // --- events -----------------------------------------------------------------------------------
    void ResetMember();
    void InitMyCards(int chair, int* ids, int n);
    void InitBankerChair(int chair, int bid);
    void InitBottomCards(int* ids, int n);
    void OnAuction(int chair, int score);
    void OnThrowCards(int chair, int* ids, int n);
    void OnPassCards(int chair);

    // --- decisions --------------------------------------------------------------------------------
    // Bid 1..3 above the highest bid seen, or 0 to pass.
    int AutoAuction();
    // 1 to rob the banker role.
    int AutoRob();
    // Writes the chosen ids to the front of out (n entries, -1 padded); answers their number, 0 = pass
    // (only when following).
    int AutoThrow(int leading, int* out, int n);

    // --- analysis ---------------------------------------------------------------------------------
    void CalcBestThrowUnit(CbitCard hand, CbitCardUnit& best, CUnitPriority& score, int withKickers,
                           FirstRateCache& cache);
    void AnalyseThrow(CbitCard hand, std::vector<CbitCardUnit>& splits);
    void AdjustUnitToBestPriority(CbitCardUnit& split, CUnitPriority& score, int withKickers,
                                  FirstRateCache& cache);
    void UpdateUnitPriority(const CbitCardInfo& unit, CUnitPriority& score, FirstRateCache& cache);
    void ReleaseThrowUnit(CbitCardUnit& split, std::vector<CbitCardInfo>& units);
    CFirstRate CanFirst4(const CbitCardInfo& unit, FirstRateCache& cache);
    CFirstRate CanFirst4(const CbitCardInfo& unit);
    CFirstRate CanFirst4(const CbitCardInfo& unit, int chair, int bombsWhenFew);
    CFirstRate CalcFixedFirstRate2(const std::vector<CbitCardInfo>& beaters, int chair);
    int CanFirst2(const CbitCardInfo& unit, int chair, int bombsWhenFew);
    int IsRiskThrow(const CbitCardInfo& unit, FirstRateCache& cache);
    int CanFightFirst(const CbitCardInfo& unit, const CbitCardUnit& restSplit, FirstRateCache& cache);
    void GetAllFight_WithLimitedAppend(const CbitCardInfo& target, CbitCard pool,
                                       std::vector<CbitCardInfo>& out, int withBombs);
    void GetAllFight_WithBestAppend(const CbitCardInfo& target, CbitCard pool, std::vector<CbitCardInfo>& out,
                                    int withBombs, FirstRateCache& cache);

    // Members of the same family that the decisions do not use.
    void GetAllThrow(CbitCard hand, unsigned long types, std::vector<CbitCard>& out);
    int CalcTotalHand(const CbitCardUnit& split);
    double CalcExpectation2(const std::vector<CbitCardInfo>& units, int chair);

    // --- seats ------------------------------------------------------------------------------------
    static int GetNextChair(int x) { return (x + 2) % 3; }
    static int GetPrevChair(int x) { return (x + 1) % 3; }
    int IsFriend(int x) const { return m_nBanker >= 0 && m_nMyChair != m_nBanker && x != m_nBanker ? 1 : 0; }

    // Read access for the table's checks and for tests.
    CbitCard HandSet() const { return m_bcHand; }
    CbitCard UnseenSet() const { return m_bcUnseen; }
    CbitCard BottomLeftSet() const { return m_bcBottomLeft; }
    CbitCard OthersDealSet() const { return m_bcOthersDeal; }
    const int* BottomLeftIds() const { return m_nBottomLeftIds; }
    int MyChair() const { return m_nMyChair; }
    int BankerChair() const { return m_nBanker; }
    int CardsLeft(int chair) const { return m_nCardsLeft[chair]; }
    const int* HandIds() const { return m_nHandIds; }

private:
    struct Choice {
        CbitCardInfo play;
        CUnitPriority score = CUnitPriority::Worst();
        int level = 0;
    };
    void FindBest(const std::vector<CbitCardInfo>& candidates, const CbitCardInfo* last, Choice& choice,
                  const CUnitPriority& own, FirstRateCache& cache);
    int HandStrength();
    bool PassWhenFollowing(const Choice& choice, const CbitCardInfo& last, const CUnitPriority& own);
    // The bottom cards that explain part of a banker's thrown set (they came from the bottom, not the deal).
    CbitCard ThrownFromDeal(int chair) const;
    CbitCard ThrownBottom(int chair) const;
    int WriteIds(const CbitCardInfo& play, int* out, int n) const;
    // The 17-card deals of a question's shape (see CalcFixedFirstRate2), remembered: the beating plays of
    // different units share most of their counts.
    uint64_t DealsOfShape(uint64_t shapeKey);
    // Forgets what holds only until the table's next event.
    void Forget() {
        for (DealBase& b : m_DealBase) b.valid = false;
    }

    CbitCard m_bcBottomLeft;
    CbitCard m_bcBottom;
    CbitCard m_bcHand;
    CbitCard m_bcUnseen;
    CbitCard m_bcOthersDeal;
    CbitCard m_bcLastPlay;
    CbitCard m_bcThrown[3];
    int m_nCardsLeft[3];
    int m_nMyChair;
    int m_nBanker;
    int m_nBid;
    int m_nLastThrower;
    int m_nHandIds[kMaxHandCards];
    int m_nBottomLeftIds[3];
    int m_nBottomIds[3];
    int m_nThrownIds[3][kMaxHandCards];
    int m_nLastPlayType[3];
    // The cache of the decision under way; its rooms stay from one decision to the next.
    FirstRateCache m_Cache;
    // Per chair: the cards it must hold, the pool its deal comes from, the shape of that question and
    // its count of deals (see CalcFixedFirstRate2).
    struct DealBase {
        bool valid = false;
        bool possible = false;
        CbitCard required;
        CbitCard pool;
        uint64_t key = 0;
        uint64_t total = 0;
        // Face by face: how many more cards the pool leaves to ask for, and what asking for e more adds
        // to the question's key (the key is a sum of its fields).
        int room[BIT_FACES] = {};
        uint64_t step[BIT_FACES][5] = {};
    };
    DealBase m_DealBase[3];
    // The beating plays of the unit whose first rate is being computed; kept for its room. While both
    // others are asked about one unit, the list serves the second when it was made the same way.
    std::vector<CbitCardInfo> m_Beaters;
    bool m_bShareBeaters = false;
    int m_nBeatersMade = -1;
};

}  // namespace GameOffline
