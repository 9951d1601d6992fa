// The computer player's view of the hand (table events) and its decisions: bid, rob, lead and follow.
#include "game/rules/ai/LandlordsAI.h"

#include <algorithm>
#include <cstdlib>

#include "game/rules/CSKTable.h"

namespace GameOffline {

namespace {

// Takes the first negative slot, so gaps left by thrown cards are reused. When all n slots are
// taken the id is dropped silently.
void JoinId(int* ids, int n, int id) {
    for (int i = 0; i < n; ++i)
        if (ids[i] < 0) {
            ids[i] = id;
            return;
        }
}

bool ValidId(int id) {
    return id >= 0 && id < 54;
}

}  // namespace

CLandlordsAI::CLandlordsAI() {
    ResetMember();
}

// --- events -----------------------------------------------------------------------------------------

void CLandlordsAI::ResetMember() {
    Forget();
    m_bcBottomLeft = m_bcBottom = m_bcHand = m_bcLastPlay = CbitCard();
    for (int c = 0; c < 3; ++c) {
        m_bcThrown[c] = CbitCard();
        m_nLastPlayType[c] = 0;
        m_nCardsLeft[c] = 0;
        std::fill(m_nThrownIds[c], m_nThrownIds[c] + kMaxHandCards, -1);
    }
    m_nMyChair = 0;
    m_nBanker = -1;
    m_nBid = 0;
    m_nLastThrower = -1;
    std::fill(m_nHandIds, m_nHandIds + kMaxHandCards, -1);
    std::fill(m_nBottomLeftIds, m_nBottomLeftIds + 3, -1);
    std::fill(m_nBottomIds, m_nBottomIds + 3, -1);
    m_bcUnseen = m_bcOthersDeal = CbitCard::FullPack();
}

void CLandlordsAI::InitMyCards(int chair, int* ids, int n) {
    Forget();
    if (chair < 0 || chair > 2) return;
    m_nMyChair = chair;
    for (int i = 0; i < n; ++i) {
        const int id = ids[i];
        if (!ValidId(id)) continue;
        const int f = CardIDTobitIdx(id);
        if (m_bcUnseen.Get(f) == 0) continue;  // a card given twice
        m_bcUnseen.Remove(f);
        m_bcOthersDeal.Remove(f);
        m_bcHand.Add(f);
        JoinId(m_nHandIds, kMaxHandCards, id);
    }
    // Everyone starts from the 17 dealt cards; three hands of 17 and the 3 bottom cards make up
    // the 54 ids.
    for (int c = 0; c < 3; ++c) m_nCardsLeft[c] = 17;
}

void CLandlordsAI::InitBankerChair(int chair, int bid) {
    Forget();
    if (chair < 0 || chair > 2) return;
    m_nBanker = chair;
    m_nBid = bid;
    for (int c = 0; c < 3; ++c) m_nCardsLeft[c] = 17;
    // The banker's count includes the bottom cards from here on; InitBottomCards changes the card
    // sets but not this count.
    m_nCardsLeft[chair] = kMaxHandCards;
}

// Needs InitMyCards and InitBankerChair before it, because the comparison of the two chairs
// decides whether the cards join this hand.
void CLandlordsAI::InitBottomCards(int* ids, int n) {
    Forget();
    for (int i = 0; i < n; ++i) {
        const int id = ids[i];
        if (!ValidId(id)) continue;
        const int f = CardIDTobitIdx(id);
        // Bottom cards can't have been in another player's 17-card deal, whoever ends up holding
        // them.
        if (m_bcOthersDeal.Get(f) > 0) m_bcOthersDeal.Remove(f);
        // For any other banker the cards stay in m_bcUnseen, since they can still be played
        // against this hand.
        if (m_nMyChair == m_nBanker && m_bcUnseen.Get(f) > 0) {
            m_bcHand.Add(f);
            m_bcUnseen.Remove(f);
            JoinId(m_nHandIds, kMaxHandCards, id);
        }
        // m_bcBottomLeft shrinks as the banker throws these cards, while m_bcBottom keeps all of
        // them.
        m_bcBottomLeft.Add(f);
        JoinId(m_nBottomLeftIds, 3, id);
        m_bcBottom.Add(f);
        JoinId(m_nBottomIds, 3, id);
    }
}

void CLandlordsAI::OnAuction(int, int score) {
    m_nBid = std::max(m_nBid, score);
}

// Own plays must be reported here too: AutoThrow only names cards, and this is where they leave
// the hand.
void CLandlordsAI::OnThrowCards(int chair, int* ids, int n) {
    Forget();
    if (chair < 0 || chair > 2) return;
    // Replaced by throws only. A pass leaves it standing, so it is still the play to beat when the
    // turn comes round.
    m_bcLastPlay = CbitCard();
    m_nLastThrower = chair;
    for (int i = 0; i < n; ++i) {
        const int id = ids[i];
        if (!ValidId(id)) continue;
        const int f = CardIDTobitIdx(id);
        if (m_nCardsLeft[chair] > 0) --m_nCardsLeft[chair];
        m_bcLastPlay.Add(f);
        // Own cards left m_bcUnseen when they were dealt or taken from the bottom, so only other
        // chairs' cards are removed from it here.
        if (chair != m_nMyChair) {
            if (m_bcUnseen.Get(f) > 0) m_bcUnseen.Remove(f);
        } else {
            // Matched by exact id, so a reported card that isn't held leaves both the ids and the
            // set unchanged.
            for (int k = 0; k < kMaxHandCards; ++k)
                if (m_nHandIds[k] == id) {
                    m_nHandIds[k] = -1;
                    if (m_bcHand.Get(f) > 0) m_bcHand.Remove(f);
                    break;
                }
        }
        if (chair == m_nBanker)
            for (int k = 0; k < 3; ++k)
                if (m_nBottomLeftIds[k] == id) {
                    m_nBottomLeftIds[k] = -1;
                    m_bcBottomLeft.Remove(f);
                    break;
                }
        JoinId(m_nThrownIds[chair], kMaxHandCards, id);
        if (m_bcThrown[chair].Get(f) < 4) m_bcThrown[chair].Add(f);
    }
    m_nLastPlayType[chair] = static_cast<int>(CbitCardInfo(m_bcLastPlay).type);
}

void CLandlordsAI::OnPassCards(int) {}

// --- bidding and robbing ----------------------------------------------------------------------------

int CLandlordsAI::HandStrength() {
    Forget();
    FirstRateCache& cache = m_Cache;
    // Rates found for an earlier decision may rest on cards that have since been seen.
    cache.Clear();
    CbitCardUnit split;
    CUnitPriority score;
    CalcBestThrowUnit(m_bcHand, split, score, 1, cache);
    int points = 0;
    if (score.hands <= 3)
        points = 6;
    else if (score.hands == 4)
        points = 4;
    else if (score.hands == 5)
        points = 2;
    else if (score.hands == 6)
        points = 1;
    return points + 3 * m_bcHand.Get(FACE_BIG_JOKER) + 2 * m_bcHand.Get(FACE_SMALL_JOKER) +
           m_bcHand.Get(FACE_TWO);
}

int CLandlordsAI::AutoAuction() {
    const int score = HandStrength();
    int bid = 0;
    if (score > 6)
        bid = 3;
    else if (score == 6)
        bid = 2;
    else if (score == 5)
        bid = 1;
    // A bid has to top the highest one seen: a score of 6 is worth 2, but once someone has bid 2
    // the answer is 0.
    return bid > m_nBid ? bid : 0;
}

// Asks for more than the top bid does: a score of 8 bids 3 but doesn't rob, while four plays with
// both jokers make 4 + 3 + 2 = 9 and do.
int CLandlordsAI::AutoRob() {
    return HandStrength() > 8 ? 1 : 0;
}

// --- choosing a play --------------------------------------------------------------------------------

void CLandlordsAI::FindBest(const std::vector<CbitCardInfo>& candidates, const CbitCardInfo* last,
                            Choice& choice, const CUnitPriority& own, FirstRateCache& cache) {
    choice = Choice();
    bool chosen = false;
    bool chosenRisky = false;
    // Holds when the banker plays right after this seat and fewer than half of the hand's plays
    // are sure: 3 sure of 7 qualifies (6 < 7), 4 of 7 does not.
    const bool seatRule = GetNextChair(m_nMyChair) == m_nBanker && 2 * own.sureHands < own.hands;
    unsigned preferred = 0;
    if (seatRule && !last) {
        int most = 0;
        for (int b = 0; b < 32; ++b) most = std::max(most, own.typeCounts[b]);
        std::vector<unsigned> bits;
        for (int b = 0; b < 32 && most > 0; ++b)
            if (own.typeCounts[b] == most) bits.push_back(1u << b);
        // Shuffles the types tied for most frequent, so that the preferred lead varies between
        // equal choices.
        for (int i = static_cast<int>(bits.size()) - 1; i > 0; --i)
            std::swap(bits[i], bits[lrand48() % (i + 1)]);
        if (!bits.empty()) preferred = bits[0];
    }
    auto take = [&](const CbitCardInfo& c, const CUnitPriority& rest, bool risky) {
        choice.play = c;
        choice.score = rest;
        chosen = true;
        chosenRisky = risky;
    };
    for (const CbitCardInfo& c : candidates) {
        if (c.type == 0) continue;
        if (last && !CanFight(*last, c)) continue;
        if (c.card == m_bcHand) {
            take(c, CUnitPriority(), false);
            choice.level = 4;
            return;
        }
        // Past level 2 only a rocket can still be chosen; the rest of any other play is not looked at.
        if (choice.level > 2 && !HaveRocket(c.card)) continue;
        CbitCardUnit restSplit;
        CUnitPriority rest;
        CalcBestThrowUnit(m_bcHand - c.card, restSplit, rest, 1, cache);
        if (HaveRocket(c.card) && rest.hands == 1) {
            if (choice.level <= 2 || choice.score < rest) take(c, rest, false);
            choice.level = 3;
            continue;
        }
        if (choice.level > 2) continue;
        const CFirstRate r = CanFirst4(c, cache);
        // Plays left afterwards that someone can beat. One is tolerable, because it can be kept
        // for last, when nobody needs to be held off any more.
        const int unsure = rest.hands - rest.sureHands;
        const bool risky = IsRiskThrow(c, cache) != 0;
        // Either nobody beats this play and the sure ones can follow it, or it may be beaten but
        // everything left is sure and includes a bomb to take the lead back.
        const bool level2 =
            (r.count == 0 && unsure <= 1) || (r.count > 0 && unsure == 0 && rest.bombs > 0 && !risky);
        if (level2) {
            if (choice.level < 2 || choice.score < rest) take(c, rest, risky);
            choice.level = 2;
            continue;
        }
        if (choice.level >= 2) continue;
        const bool regains = CanFightFirst(c, restSplit, cache) != 0;
        if (regains && !risky && unsure <= 1) {
            if (choice.level == 0 || choice.score < rest) take(c, rest, risky);
            choice.level = 1;
            continue;
        }
        if (choice.level != 0) continue;
        if (!chosen) {
            take(c, rest, risky);
            continue;
        }
        bool prefer = choice.score < rest;
        // On equal scores the candidate wins if the current choice beats it, so the weaker cards
        // are spent first.
        if (!prefer && !(rest < choice.score)) prefer = CanFight(c, choice.play) != 0;
        // Risk overrides the score: a play without it replaces a risky one, and between two risky
        // plays the one that beats the other is taken.
        if (chosenRisky) {
            prefer = !risky || CanFight(choice.play, c);
        } else if (risky) {
            prefer = false;
        } else if (seatRule) {
            if (!last) {
                if (!regains && c.type == preferred && choice.play.type != preferred) prefer = true;
            } else if ((last->type == Single || last->type == Couple) && last->main <= 7) {
                const bool high = c.main >= 8 && c.main <= 11;
                if (choice.play.main >= 8 && choice.play.main <= 11)
                    prefer = high ? (lrand48() & 1) != 0 : false;
                else
                    prefer = high;
            }
        }
        if (prefer) take(c, rest, risky);
    }
}

// Asked only about level 0 choices; true means the play isn't worth its cost. Beating a partner
// has to hinder the banker, while beating an opponent is weighed against the strength it uses up.
bool CLandlordsAI::PassWhenFollowing(const Choice& choice, const CbitCardInfo& last,
                                     const CUnitPriority& own) {
    const CbitCardInfo& play = choice.play;
    const int next = GetNextChair(m_nMyChair);
    const int prev = GetPrevChair(m_nMyChair);
    if (IsFriend(m_nLastThrower)) {
        if (CanFirst4(last, m_nBanker, 0).count == 0) return true;
        // With the banker in the previous seat, the partner's play has already gone past it
        // unbeaten.
        if (!IsFriend(prev)) return true;
        if (IsFriend(next)) {
            if (choice.score.firstCount > own.firstCount - WaveNum(3, 1)) return true;
            if (m_nCardsLeft[next] <= WaveNum(5, 2)) return true;
            return false;
        }
        const int a = CanFirst4(last, m_nBanker, 0).count;
        const int b = CanFirst4(play, m_nBanker, 0).count;
        const int bankerLeft = m_nCardsLeft[m_nBanker];
        // As many banker replies beat this play as beat the partner's, so playing over it gains
        // nothing.
        if (a == b) return true;
        // The banker could finish at once with an ordinary reply only if its count equals the size
        // of the partner's play; otherwise the partner's play may stand.
        if (b == 0 && bankerLeft != last.card.Count()) return true;
        if (bankerLeft > WaveNum(5, 2)) {
            if (a < WaveNum(3, 1)) return true;
            // firstCount sums the ways the plays of a hand can be beaten. With a margin of 5,
            // going from 6 to 14 is too dear (6 < 9), while going to 10 is accepted.
            if (own.firstCount < choice.score.firstCount - WaveNum(5, 2)) return true;
        }
        if (bankerLeft > WaveNum(3, 1) && (HaveFour(play.card) || HaveRocket(play.card))) return true;
        return false;
    }
    // How many beating replies this play takes away compared with the one on the table; a large
    // drop means a strong card spent on a weak play.
    const int d = CanFirst2(last, -1, 0) - CanFirst2(play, -1, 0);
    const int throwerLeft = m_nLastThrower >= 0 ? m_nCardsLeft[m_nLastThrower] : 0;
    if (d > WaveNum(10, 2) && throwerLeft > WaveNum(6, 1)) return true;
    if (own.firstCount < choice.score.firstCount - WaveNum(5, 2) || HaveRocket(play.card)) {
        if (throwerLeft > WaveNum(3, 1)) return true;
    } else if (HaveFour(play.card) && HaveRocket(m_bcUnseen)) {
        return true;
    }
    // Twos and jokers are kept back as singles while the next player still holds many cards.
    if (play.type == Single && d > 1) {
        if (play.main == FACE_TWO && m_nCardsLeft[next] >= WaveNum(17, 3)) return true;
        if (play.main > FACE_TWO && m_nCardsLeft[next] >= WaveNum(15, 5)) return true;
    }
    return false;
}

int CLandlordsAI::WriteIds(const CbitCardInfo& play, int* out, int n) const {
    return play.card.PickIds(m_nHandIds, kMaxHandCards, out, n);
}

int CLandlordsAI::AutoThrow(int leading, int* out, int n) {
    if (!out || n <= 0) return 0;
    // Done before any exit that follows, so a pass also leaves the buffer fully padded.
    std::fill(out, out + n, -1);
    if (m_bcHand.Empty()) return 0;
    Forget();
    FirstRateCache& cache = m_Cache;
    cache.Clear();
    CbitCardUnit split;
    CUnitPriority own;
    CalcBestThrowUnit(m_bcHand, split, own, 1, cache);
    const int next = GetNextChair(m_nMyChair);
    Choice choice;
    if (leading) {
        std::vector<CbitCardInfo> candidates;
        ReleaseThrowUnit(split, candidates);
        // The split may list the hand in pieces even when it forms one legal play; adding it whole
        // lets FindBest see the immediate finish.
        const CbitCardInfo whole(m_bcHand);
        if (whole.type) candidates.push_back(whole);
        std::stable_sort(candidates.begin(), candidates.end());
        FindBest(candidates, nullptr, choice, own, cache);
        // Helps a partner with one card left to go out. The single is led only if its face is
        // below every unseen face, so the partner's card must beat it: with the lowest unseen face
        // at 2, a held 1 qualifies and a held 2 does not.
        if (IsFriend(next) && m_nCardsLeft[next] == 1) {
            for (int f = 0; f < BIT_FACES; ++f) {
                if (m_bcUnseen.Get(f)) break;
                if (m_bcHand.Get(f)) {
                    choice.play = CbitCardInfo(CbitCard::Faces(f, f, 1));
                    break;
                }
            }
        }
        if (choice.play.type == 0) {
            // Never answer a lead with nothing: the lowest single always stands.
            for (int f = 0; f < BIT_FACES; ++f)
                if (m_bcHand.Get(f)) {
                    choice.play = CbitCardInfo(CbitCard::Faces(f, f, 1));
                    break;
                }
        }
        return WriteIds(choice.play, out, n);
    }
    const CbitCardInfo last(m_bcLastPlay);
    if (last.type == 0) return 0;
    std::vector<CbitCardInfo> candidates;
    // Bombs are included, and kickers come from the leftovers of the best split, so that attaching
    // them doesn't break up other units.
    GetAllFight_WithBestAppend(last, m_bcHand, candidates, 1, cache);
    std::stable_sort(candidates.begin(), candidates.end());
    FindBest(candidates, &last, choice, own, cache);
    bool pass = choice.play.type == 0;
    if (!pass && choice.level == 0) pass = PassWhenFollowing(choice, last, own);
    // Overrides even a winning level: the banker has already let the partner's play stand, so
    // passing gives the partner the lead with its last card.
    if (IsFriend(m_nLastThrower) && m_nLastThrower == next && m_nCardsLeft[next] == 1) pass = true;
    if (pass) return 0;
    return WriteIds(choice.play, out, n);
}

}  // namespace GameOffline
