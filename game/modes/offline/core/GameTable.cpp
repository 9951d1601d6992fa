// The offline table: the rule side of a whole hand against two computer players.
#include "game/modes/offline/core/GameTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/rules/IntRange.h"
#include "game/rules/KorCards.h"

namespace GameOffline {

namespace {

// Runs one hand for three players, from the deal through bidding, robbing and play to the score.
// Each request passes a Validate method before its On method changes state; the caller then runs
// the closing step, OnAuctionFinish or OnRobFinish once a phase is finished, CalcWinOnThrow or
// CalcWinOnPass after each play or pass. m_nStatus holds the phase, m_nCurrentChair the turn, and
// a negative m_nLastThrower means the next play leads. m_Cards records who holds which card, and
// m_nRankCounts tallies the same hands by face index, so the two must change together.
struct Opponent {
    int userId;
    const char* name;  // GBK
    int avatar;
    int voice;
};

// The ids must stay distinct and non-zero, because ChairNO finds a seat by its id and ignores 0.
const Opponent kOpponents[5] = {
    {-1, "\xC1\xF5\xB6\xFE\xB9\xB7", 2, 0},
    {-2, "\xCD\xF5\xD7\xDC\xB2\xC3", 1, 0},
    {-3, "\xB8\xF4\xB1\xDA\xC0\xCF\xCD\xF5", 3, 0},
    {-4, "\xD0\xA1\xB7\xBC", 7, 1},
    {-5, "\xC0\xF6\xC0\xF6", 8, 1},
};

// When a play and the one it follows share one of these types, ValidateThrow also requires equal
// card counts, so a six-card run cannot answer a five-card one.
constexpr unsigned RUN_TYPES = ABT_Single | ABT_Couple | ABT_Three | ABT_Three_Couple | ABT_Three_1;

}  // namespace

void SvrKorTRandomSort(int* values, int n) {
    if (!values || n <= 0) return;
    std::vector<long> keys(static_cast<std::size_t>(n));
    // All keys are drawn before any swap, so the same generator state gives the same permutation.
    for (long& key : keys) key = lrand48();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (keys[i] < keys[j]) {
                // Key and value move together; swapping only one would break the pairing that
                // makes the result a permutation.
                std::swap(keys[i], keys[j]);
                std::swap(values[i], values[j]);
            }
}

// The rule figures are set here once, since ResetMembers leaves them alone. m_nBanker ends at 0
// rather than -1, so chair 0 bids first in the first hand.
CGameTable::CGameTable(IOfflineSettings* settings) : m_pSettings(settings), m_bNextDeck(false) {
    ResetMembers(true);
    m_nMaxBid = 3;
    m_nNobodyBidScore = 1;
    m_nChairCount = 3;
    m_nBaseScore = 3;
    m_nBanker = 0;
    std::fill(m_nNextDeck, m_nNextDeck + 54, -1);
}

CGameTable::~CGameTable() = default;

// Clears what belongs to a single hand. Between hands m_nBanker carries the next first bidder, so
// it survives unless the caller asks for it to go. The queued deck and the rule figures are kept.
void CGameTable::ResetMembers(bool resetFirstBidder) {
    if (resetFirstBidder) m_nBanker = -1;
    m_nStatus = 0;
    m_nCurrentChair = -1;
    m_nBidCount = 0;
    std::memset(m_Bids, 0, sizeof(m_Bids));
    std::memset(m_Rob, 0, sizeof(m_Rob));
    m_nBidScore = 0;
    m_nRobMultiple = 1;
    // Bytes of 0xFF make every int field -1, so no slot matches a real card id or status before
    // the deal.
    std::memset(m_Cards, 0xFF, sizeof(m_Cards));
    std::fill(m_nBottomCards, m_nBottomCards + 3, -1);
    m_nBombCount = 0;
    m_nLastThrower = -1;
    std::memset(&m_CurrentPlay, 0, sizeof(m_CurrentPlay));
    std::memset(m_Players, 0, sizeof(m_Players));
    std::memset(&m_Coach, 0, sizeof(m_Coach));
    m_nEndReason = 0;
    std::memset(m_nRankCounts, 0, sizeof(m_nRankCounts));
    std::memset(m_nPlayCount, 0, sizeof(m_nPlayCount));
}

// Seats the local player at chair 0 and two different opponents at chairs 1 and 2. Bids, robs and
// counts of an earlier hand are not cleared here, so PrepareNextBout has to run between hands.
bool CGameTable::OnStartGame(tagPLAYER_INFO* player, tagCOACH_INFO* coach) {
    if (!player || (m_nStatus & table::kStatusRunning)) return false;
    int order[5] = {0, 1, 2, 3, 4};
    SvrKorTRandomSort(order, 5);
    for (int i = 0; i < 3; ++i) {
        m_Players[i] = *player;
        m_Players[i].Played = SaturatedAdd(m_Players[i].Played, 1);
        if (i == 0) continue;
        const Opponent& o = kOpponents[order[i]];
        // The first 64 bytes are everything before Hundred. The opponent loses the copied identity
        // but keeps the player's figures, such as RankScore and HP. A change to the record's
        // layout must keep this number in step.
        std::memset(&m_Players[i], 0, 64);
        m_Players[i].UserID = o.userId;
        // The zeroed record supplies the terminator, as at most 31 bytes are copied.
        std::strncpy(m_Players[i].Name, o.name, sizeof(m_Players[i].Name) - 1);
        m_Players[i].AvatarID = o.avatar;
        m_Players[i].Voice = o.voice;
    }
    if (coach)
        m_Coach = *coach;
    else
        std::memset(&m_Coach, 0, sizeof(m_Coach));
    StartDeal();
    SetStatusOnStart();
    SetCurrentChairOnStart();
    return true;
}

void CGameTable::PrepareNextBout(void* result, int len) {
    // Must be worked out before the reset, which sets m_nCurrentChair to -1.
    const int first = CalcBankerChairAfter(result, len);
    ResetMembers(false);
    m_nBanker = first;
}

void CGameTable::StartDeal() {
    InitCards();
    DealCards();
    for (int k = 0; k < 3; ++k) {
        int ids[kMaxHandCards];
        const int n = GetChairCards(k, ids, kMaxHandCards);
        // Each computer player forgets the last hand before it receives the new one. Chair 0 gets
        // one too, so OnAutoThrow and its like can also act for the local player.
        m_AI[k].ResetMember();
        m_AI[k].InitMyCards(k, ids, n);
    }
}

int CGameTable::GetCurrentChair() {
    return m_nCurrentChair;
}
void CGameTable::SetCurrentChair(int chair) {
    m_nCurrentChair = chair;
}
int CGameTable::GetNextChair(int chair) {
    // Play runs 0, 2, 1, 0. Adding 2 modulo 3 steps back by one without a negative operand.
    return (chair + 2) % 3;
}
int CGameTable::GetPrevChair(int chair) {
    return (chair + 1) % 3;
}
void CGameTable::AddStatus(unsigned long bits) {
    m_nStatus |= bits;
}
void CGameTable::RemoveStatus(unsigned long bits) {
    m_nStatus &= ~bits;
}
void CGameTable::SetStatus(unsigned long bits) {
    m_nStatus = bits;
}

// Describes the hand from chair 0's side, so only that chair's cards are included. It belongs
// after OnStartGame, when the cards and first bidder are known.
bool CGameTable::FillupGameStart(void* out, int len) {
    if (!out || len < static_cast<int>(sizeof(tagGAME_START_INFO))) return false;
    tagGAME_START_INFO info;
    std::memset(&info, 0, sizeof(info));
    info.BaseScore = m_nBaseScore;
    info.CurrentChair = m_nCurrentChair;
    info.Status = static_cast<int>(m_nStatus);
    info.CardCount = GetChairCards(0, info.Cards, kMaxHandCards);
    info.LuckCard = -1;
    // The record is built locally and copied as bytes, so out needs no particular alignment.
    std::memcpy(out, &info, sizeof(info));
    return true;
}

// Fills the result and also books it in the player's stored record, so a second call for the same
// hand would count it twice. It must run before PrepareNextBout, which clears the players, the
// banker and the play counts.
bool CGameTable::FillupGameWin(void* out, int len, int localChair) {
    if (!out || len < static_cast<int>(sizeof(tagGAME_WIN_RESULT)) || !ValidChair(localChair)) return false;
    tagGAME_WIN_RESULT r;
    std::memset(&r, 0, sizeof(r));
    r.EndReason = m_nEndReason;
    r.Banker = m_nBanker;
    // Works because CalcWinOnThrow leaves the turn with the chair that ran out of cards.
    const bool bankerWon = m_nBanker >= 0 && m_nBanker == m_nCurrentChair;
    r.BankerWon = bankerWon ? 1 : 0;
    r.BidScore = m_nBidScore;
    r.LocalIsBanker = localChair == m_nBanker ? 1 : 0;
    int farmerPlays = 0;
    for (int k = 0; k < 3; ++k)
        if (k != m_nBanker) farmerPlays += m_nPlayCount[k];
    const int bankerPlays = ValidChair(m_nBanker) ? m_nPlayCount[m_nBanker] : 0;
    // Spring means one side was shut out: the banker won and neither farmer ever played, or the
    // farmers won and the banker made only the opening play.
    r.Spring = (bankerWon && farmerPlays == 0) || (!bankerWon && bankerPlays == 1) ? 1 : 0;
    r.Bombs = m_nBombCount;
    int diffs[3], spare[3];
    // Reads Banker, BankerWon, BidScore, Spring and Bombs from r, so these must be filled in
    // first.
    CalcResultDiffs(&r, localChair, diffs, spare);
    r.ScoreChange = diffs[localChair];
    for (int k = 0; k < 3; ++k) GetChairCards(k, r.Cards[k], kMaxHandCards);
    std::memcpy(out, &r, sizeof(r));

    tagPLAYER_INFO& me = m_Players[localChair];
    // The figures come from the player's stored record: sums stop at int's end rather than wrap.
    if (ValidChair(m_nCurrentChair) && IsPartner(localChair, m_nCurrentChair)) {
        // A farmer also wins when the other farmer goes out first, hence the partner test instead
        // of comparing chairs.
        me.Won = SaturatedAdd(me.Won, 1);
        me.ComboWins = SaturatedAdd(me.ComboWins, 1);
    } else {
        me.ComboWins = 0;
    }
    // Neither figure drops below zero: HP 50 with a change of -90 becomes 0, not -40.
    me.HP = std::max(0, SaturatedAdd(me.HP, r.ScoreChange));
    me.RankScore = std::max(0, SaturatedAdd(me.RankScore, r.ScoreChange));
    // Has to follow the RankScore update, or a new peak would be missed until a later hand.
    me.MaxRankScore = std::max(me.MaxRankScore, me.RankScore);
    return true;
}

// Multiplies bid, base score and rob multiple, doubling for each bomb and for spring. Both arrays
// need room for three chairs; spare is only zeroed.
void CGameTable::CalcResultDiffs(void* result, int, int* diffs, int* spare) {
    std::fill(diffs, diffs + 3, 0);
    std::fill(spare, spare + 3, 0);
    const tagGAME_WIN_RESULT* r = static_cast<const tagGAME_WIN_RESULT*>(result);
    // A pack holds at most 13 bombs and the rocket; a larger count in a damaged record must not overflow.
    const int bombs = std::max(0, std::min(r->Bombs, 14));
    const int spring = r->Spring ? 1 : 0;
    // The 0.1 keeps truncation from losing one if pow lands just under a whole number. With every
    // factor at its limit the unit is 16384 * 2 * 3 * 3 * 8 = 2359296, which still fits an int
    // after the banker's doubling.
    const int unit = static_cast<int>(std::pow(2.0, bombs) + 0.1) *
                     static_cast<int>(std::pow(2.0, spring) + 0.1) * std::max(0, std::min(r->BidScore, 3)) *
                     m_nBaseScore * std::max(1, std::min(m_nRobMultiple, 8));
    for (int k = 0; k < 3; ++k) {
        const bool banker = k == r->Banker;
        // A chair wins when its side matches the winning side. With bid 2, base 3, one bomb and
        // one rob the unit is 2 * 2 * 3 * 2 = 24; a winning banker gets 48 and each farmer loses
        // 24, so the three sum to zero.
        const bool won = banker == (r->BankerWon != 0);
        diffs[k] = (won ? 1 : -1) * unit * (banker ? 2 : 1);
    }
}

// position is a slot in m_Cards, not a card id. The card must not already be in a hand, or its
// rank would be counted twice.
void CGameTable::CatchCardByIndex(int chair, int position) {
    if (!ValidChair(chair) || position < 0 || position >= 54) return;
    tagCARD_RECORD& c = m_Cards[position];
    c.status = CARD_IN_HAND;
    c.owner = chair;
    if (c.index >= 0 && c.index < 16) m_nRankCounts[chair][c.index] += 1;
}

void CGameTable::CatchCardByID(int chair, int id) {
    tagCARD_RECORD* c = GetCard(id);
    if (!c || !ValidChair(chair)) return;
    // The pointer's distance from the start of m_Cards is the slot number.
    CatchCardByIndex(chair, static_cast<int>(c - m_Cards));
}

tagCARD_RECORD* CGameTable::GetCard(int id) {
    // Without the range check an id of -1 would match a cleared slot.
    if (id < 0 || id >= 54) return nullptr;
    for (tagCARD_RECORD& c : m_Cards)
        if (c.id == id) return &c;
    return nullptr;
}

// Lists the hand in deck order, not by rank, and pads the unused places with -1. The banker's
// bottom cards come last, since they sit in slots 51 to 53.
int CGameTable::GetChairCards(int chair, int* out, int max) {
    if (!out || max <= 0) return 0;
    std::fill(out, out + max, -1);
    int n = 0;
    for (const tagCARD_RECORD& c : m_Cards) {
        if (n >= max) break;
        if (c.status == CARD_IN_HAND && c.owner == chair) out[n++] = c.id;
    }
    return n;
}

// An id given twice passes here, so ValidateThrow also calls HaveRepeatCard.
bool CGameTable::IsCardInHand(int chair, const int* ids, int n) {
    for (int i = 0; i < n; ++i) {
        const tagCARD_RECORD* c = GetCard(ids[i]);
        if (!c || c->status != CARD_IN_HAND || c->owner != chair) return false;
    }
    return true;
}

bool CGameTable::HaveRepeatCard(int* ids, int n) {
    int sorted[64];
    // A count that does not fit the buffer is reported as a repeat, which makes the caller refuse
    // it.
    if (n < 0 || n > 64) return true;
    std::copy(ids, ids + n, sorted);
    std::sort(sorted, sorted + n);
    for (int i = 1; i < n; ++i)
        if (sorted[i] == sorted[i - 1]) return true;
    return false;
}

void CGameTable::SetStatusOnStart() {
    AddStatus(table::kStatusRunning | table::kStatusBidding);
}

// Those who passed in the bidding are marked as declined so that NextUndecided skips them. Two or
// more passes leave the banker without a rival, and robbing is skipped; with one pass or none it
// takes place.
void CGameTable::SetStatusOnAuction() {
    RemoveStatus(table::kStatusBidding);
    int passed = 0;
    for (int i = 0; i < m_nBidCount; ++i) {
        if (!m_Bids[i].Pass) continue;
        const int chair = ChairNO(m_Bids[i].UserID);
        if (ValidChair(chair)) m_Rob[chair].declined = true;
        ++passed;
    }
    AddStatus(passed < 2 ? table::kStatusRobbing : table::kStatusPlaying);
}

void CGameTable::SetStatusOnRob() {
    RemoveStatus(table::kStatusRobbing);
    AddStatus(table::kStatusPlaying);
}

// The chair left with the turn, which after a finished hand is the winner, bids first next time.
int CGameTable::CalcBankerChairAfter(void*, int) {
    return m_nCurrentChair >= 0 ? m_nCurrentChair : m_nBanker;
}

void CGameTable::SetCurrentChairOnStart() {
    // Until this point m_nBanker held the first bidder. It is then cleared, because from here on
    // it names the banker, who is not yet decided.
    m_nCurrentChair = ValidChair(m_nBanker) ? m_nBanker : 0;
    m_nBanker = -1;
}

bool CGameTable::HasBidRecord(int chair) const {
    for (int i = 0; i < m_nBidCount; ++i)
        if (ChairNO(m_Bids[i].UserID) == chair) return true;
    return false;
}

// Each chair bids once, in turn, and must beat the standing bid: with 2 standing and a maximum of
// 3, only 3 or a pass is accepted.
bool CGameTable::ValidateAuction(tagC_AUCTION_BANKER* request) {
    if (!request || !InPhase(table::kStatusBidding)) return false;
    const int chair = ChairNO(request->UserID);
    if (!ValidChair(chair) || chair != m_nCurrentChair) return false;
    const int points = request->Pass ? 0 : request->Points;
    if (points != 0 && points <= m_nBidScore) return false;
    if (!request->Pass && (points < 1 || points > m_nMaxBid)) return false;
    if (HasBidRecord(chair) || m_nBidCount >= 32) return false;
    return true;
}

bool CGameTable::OnAuctionBanker(tagC_AUCTION_BANKER* request, bool& finished) {
    finished = false;
    if (!ValidateAuction(request)) return false;
    // A pass carries no points, whatever the request held.
    if (request->Pass) request->Points = 0;
    const int chair = m_nCurrentChair;
    const int points = request->Points;
    m_Bids[m_nBidCount++] = *request;
    // The highest possible bid ends the auction at once, even if other chairs have not bidden.
    if (!request->Pass && points >= m_nMaxBid) {
        m_nBidScore = points;
        m_nBanker = chair;
        finished = true;
    } else if (m_nBidCount < 3) {
        m_nBidScore = std::max(m_nBidScore, points);
    } else {
        finished = true;
        bool anyone = false;
        // Settles the auction after the third bid. With 1, pass, 2 the standing score is 1; the
        // first entry takes the role, then the third replaces it with score 2. With 1, 2, pass the
        // first entry falls below the standing 2 and is skipped.
        for (int i = 0; i < m_nBidCount; ++i) {
            if (m_Bids[i].Points > 0 && m_Bids[i].Points >= m_nBidScore) {
                m_nBidScore = m_Bids[i].Points;
                m_nBanker = ChairNO(m_Bids[i].UserID);
                anyone = true;
            } else if (m_Bids[i].Points > 0) {
                anyone = true;
            }
        }
        if (!anyone) {
            m_nBidScore = m_nNobodyBidScore;
            // One step on from the third bidder is the first bidder again, who becomes banker at
            // the default score when everyone passes.
            m_nBanker = GetNextChair(m_nCurrentChair);
        }
    }
    // When the auction is finished the turn stays with the last bidder, from where OnAuctionFinish
    // looks for the first chair to rob.
    if (!finished) m_nCurrentChair = GetNextChair(m_nCurrentChair);
    for (CLandlordsAI& ai : m_AI) ai.OnAuction(chair, points);
    return true;
}

// Searches in turn order and tries from itself last. Returns -1 when every chair has acted or
// declined.
int CGameTable::NextUndecided(int from) const {
    int c = from;
    for (int i = 0; i < 3; ++i) {
        c = (c + 2) % 3;
        if (!m_Rob[c].acted && !m_Rob[c].declined) return c;
    }
    return -1;
}

void CGameTable::OnAuctionFinish() {
    SetStatusOnAuction();
    if (m_nStatus & table::kStatusRobbing) {
        // The bottom cards stay on the table while robbing can still change the banker;
        // OnRobFinish hands them out.
        m_nCurrentChair = NextUndecided(m_nCurrentChair);
    } else {
        m_nCurrentChair = m_nBanker;
        CatchBottomCards();
    }
}

bool CGameTable::ValidateRob(tagC_ROB_BANKER* request) {
    if (!request || !InPhase(table::kStatusRobbing)) return false;
    const int chair = ChairNO(request->UserID);
    return ValidChair(chair) && chair == m_nCurrentChair && !m_Rob[chair].acted;
}

// Each rob doubles the multiple and takes the role. If chair 0 bids 1, chair 2 bids 2 and chair 1
// passes, chair 0 is asked first. If it robs, chair 2 may rob back, giving multiple 4 with chair 2
// as banker; if it gives up, chair 2 is next and already banker, so robbing ends.
bool CGameTable::OnRobBanker(tagC_ROB_BANKER* request, bool& finished) {
    finished = false;
    if (!ValidateRob(request)) return false;
    const int chair = m_nCurrentChair;
    m_Rob[chair].declined = request->GiveUp != 0;
    // Must be set before NextUndecided runs, or this chair could be offered the choice again.
    m_Rob[chair].acted = true;
    if (!request->GiveUp) {
        m_nRobMultiple *= 2;
        m_nBanker = chair;
    }
    const int next = NextUndecided(chair);
    if (next < 0) {
        finished = true;
    } else {
        m_nCurrentChair = next;
        // Nobody took the role away from the banker, who does not rob himself.
        if (next == m_nBanker) finished = true;
    }
    return true;
}

void CGameTable::OnRobFinish() {
    SetStatusOnRob();
    m_nCurrentChair = m_nBanker;
    CatchBottomCards();
}

// Checks phase, turn, ownership and repeats before the rules engine reads the cards. Nothing in
// play changes on refusal; on success its Unite is replaced by the reading chosen here.
bool CGameTable::ValidateThrow(tagTHROW_CARDS* play) {
    if (!play || !InPhase(table::kStatusPlaying)) return false;
    const int chair = ChairNO(play->UserID);
    if (!ValidChair(chair) || chair != m_nCurrentChair) return false;
    const int n = play->Unite.count;
    if (n < 1 || n > kMaxHandCards) return false;
    int ids[kMaxHandCards];
    std::fill(ids, ids + kMaxHandCards, -1);
    std::copy(play->Unite.cards, play->Unite.cards + n, ids);
    if (KorGetCardsCount(ids, n) != n) return false;
    if (!IsCardInHand(chair, ids, n)) return false;
    if (HaveRepeatCard(ids, n)) return false;
    // The same cards may allow several readings. A leading play picks among them on its own, a
    // following play against m_CurrentPlay.
    tagCARD_UNITE candidates;
    std::memset(&candidates, 0, sizeof(candidates));
    if (!GetUniteDetails(ids, n, candidates, UNITE_MASK_ALL) || candidates.count < 1) return false;
    const bool leading = m_nLastThrower < 0;
    if (leading) {
        GetBestUnitType(candidates);
    } else if (!GetBestUnitType(m_CurrentPlay, candidates)) {
        return false;
    }
    const tagUNITE_TYPE chosen = candidates.units[0];
    if (!leading) {
        if (!CompareCards(m_CurrentPlay, chosen)) return false;
        if (chosen.type == m_CurrentPlay.type && (static_cast<unsigned>(chosen.type) & RUN_TYPES) &&
            chosen.count != m_CurrentPlay.count)
            return false;
    }
    // The sender's own type, mask and value are dropped in favour of the computed ones.
    play->Unite = chosen;
    return true;
}

bool CGameTable::OnThrowCards(tagTHROW_CARDS* play) {
    // Taken before m_nLastThrower is overwritten below, which would make every play look like a
    // follow.
    const bool leading = m_nLastThrower < 0;
    if (!ValidateThrow(play)) return false;
    const int chair = m_nCurrentChair;
    play->NewRound = leading ? 1 : 0;
    // Counts plays, not cards; FillupGameWin uses it to detect spring.
    m_nPlayCount[chair] += 1;
    m_nLastThrower = chair;
    m_CurrentPlay = play->Unite;
    int ids[kMaxHandCards];
    const int n = play->Unite.count;
    std::copy(play->Unite.cards, play->Unite.cards + n, ids);
    // Takes the cards out of the hand, so that CalcWinOnThrow, called next, can see whether the
    // hand is empty.
    ThrowCards(chair, ids, n);
    CalcBombInThrow(chair, play);
    for (CLandlordsAI& ai : m_AI) ai.OnThrowCards(chair, ids, n);
    return true;
}

void CGameTable::ThrowCards(int chair, int* ids, int n) {
    for (int i = 0; i < n; ++i) {
        tagCARD_RECORD* c = GetCard(ids[i]);
        if (!c || c->status != CARD_IN_HAND || c->owner != chair) continue;
        c->status = CARD_PLAYED;
        c->order = i;
        // The tally has to drop with the card, since HaveCards looks only at m_nRankCounts.
        if (c->index >= 0 && c->index < 16 && m_nRankCounts[chair][c->index] > 0)
            m_nRankCounts[chair][c->index] -= 1;
    }
}

// Passes the turn on, or ends the hand when the thrower has no cards left. In that case
// m_nCurrentChair is left unchanged, because the scoring takes it as the winner.
bool CGameTable::CalcWinOnThrow(tagTHROW_CARDS* play) {
    const int chair = ChairNO(play->UserID);
    if (!ValidChair(chair)) return false;
    if (HaveCards(chair)) {
        m_nCurrentChair = GetNextChair(chair);
        play->NextChair = m_nCurrentChair;
        return false;
    }
    m_nEndReason = 1;
    play->NextChair = -1;
    return true;
}

bool CGameTable::ValidatePass(tagPASS_CARDS* pass) {
    if (!pass || !InPhase(table::kStatusPlaying)) return false;
    const int chair = ChairNO(pass->UserID);
    // The chair that leads a round has nothing to pass on and must play.
    return ValidChair(chair) && chair == m_nCurrentChair && m_nLastThrower >= 0;
}

// Only informs the computer players; the turn moves in CalcWinOnPass.
bool CGameTable::OnPassCards(tagPASS_CARDS* pass) {
    if (!ValidatePass(pass)) return false;
    const int chair = m_nCurrentChair;
    for (CLandlordsAI& ai : m_AI) ai.OnPassCards(chair);
    return true;
}

void CGameTable::CalcWinOnPass(tagPASS_CARDS* pass) {
    const int chair = ChairNO(pass->UserID);
    if (!ValidChair(chair)) return;
    m_nCurrentChair = GetNextChair(chair);
    // Two passes in a row bring the turn back to the last thrower: chair 0 plays, 2 and 1 pass,
    // and 0 leads anew with any type.
    if (m_nCurrentChair == m_nLastThrower) {
        m_nLastThrower = -1;
        std::memset(&m_CurrentPlay, 0, sizeof(m_CurrentPlay));
        pass->NewRound = 1;
    } else {
        pass->NewRound = 0;
    }
    pass->NextChair = m_nCurrentChair;
}

void CGameTable::SetStatusOnEnd() {
    m_nStatus = 0;
}

void CGameTable::CalcBombInThrow(int, const tagTHROW_CARDS* play) {
    if (play->Unite.type == Bomb || play->Unite.type == BOMB_2King) m_nBombCount += 1;
}

bool CGameTable::HaveCards(int chair) {
    if (!ValidChair(chair)) return false;
    return KorCardRemains(m_nRankCounts[chair], 16) > 0;
}

int CGameTable::ChairNO(int userId) const {
    // Cleared player records have id 0, so that value must not match a seat.
    for (int k = 0; k < 3; ++k)
        if (m_Players[k].UserID == userId && (userId != 0)) return k;
    return -1;
}

bool CGameTable::IsPartner(int a, int b) const {
    return a == b || (a != m_nBanker && b != m_nBanker);
}

// The order should hold each id from 0 to 53 once; it is not checked here, and GetCard returns
// just the first match.
void CGameTable::SetNextDeck(const int deck[54]) {
    std::copy(deck, deck + 54, m_nNextDeck);
    m_bNextDeck = true;
}

// A queued deck comes first and is used once. Otherwise the deck is shuffled, unless OfflineCheat
// is non-zero, which leaves the ids in order 0 to 53.
void CGameTable::InitCards() {
    int deck[54];
    for (int i = 0; i < 54; ++i) deck[i] = i;
    if (m_bNextDeck) {
        std::copy(m_nNextDeck, m_nNextDeck + 54, deck);
        m_bNextDeck = false;
    } else {
        const int cheat = m_pSettings ? m_pSettings->getIntegerForKey("OfflineCheat", 0) : 0;
        if (cheat == 0) SvrKorTRandomSort(deck, 54);
    }
    for (int k = 0; k < 54; ++k) {
        tagCARD_RECORD& c = m_Cards[k];
        c.id = deck[k];
        c.index = SK_GetCardIndex(deck[k]);
        c.shape = SK_GetCardShape(deck[k]);
        c.value = SK_GetCardValue(deck[k]);
        c.status = CARD_IN_DECK;
        c.owner = -1;
        c.order = k;
    }
}

void CGameTable::DealCards() {
    std::memset(m_nRankCounts, 0, sizeof(m_nRankCounts));
    std::fill(m_nBottomCards, m_nBottomCards + 3, -1);
    // Gives 17 cards each: slots 0-16 to chair 0, 17-33 to chair 1, 34-50 to chair 2, and 51-53
    // stay as bottom cards.
    const int each = (54 - 3) / 3;
    for (int k = 0; k < 3; ++k)
        for (int p = each * k; p < each * (k + 1); ++p) CatchCardByIndex(k, p);
    for (int i = 0; i < 3; ++i) {
        m_Cards[51 + i].status = CARD_BOTTOM;
        m_nBottomCards[i] = m_Cards[51 + i].id;
    }
}

// Brings the banker's hand from 17 to 20 cards. m_nBottomCards keeps the ids, so they can still be
// read afterwards.
void CGameTable::CatchBottomCards() {
    if (!ValidChair(m_nBanker)) return;
    for (int id : m_nBottomCards) CatchCardByID(m_nBanker, id);
    for (CLandlordsAI& ai : m_AI) {
        ai.InitBankerChair(m_nBanker, m_nBidScore);
        ai.InitBottomCards(m_nBottomCards, 3);
    }
}

// Only fills in the request; the table changes once it is handed to OnAuctionBanker. The rob and
// throw versions work the same way.
void CGameTable::OnAutoAuction(tagC_AUCTION_BANKER* request) {
    const int chair = request ? ChairNO(request->UserID) : -1;
    if (!ValidChair(chair)) return;
    request->Points = m_AI[chair].AutoAuction();
    request->Pass = request->Points == 0 ? 1 : 0;
}

void CGameTable::OnAutoRob(tagC_ROB_BANKER* request) {
    const int chair = request ? ChairNO(request->UserID) : -1;
    if (!ValidChair(chair)) return;
    request->GiveUp = m_AI[chair].AutoRob() ? 0 : 1;
}

void CGameTable::OnAutoThrow(bool& thrown, tagTHROW_CARDS* play) {
    thrown = false;
    const int chair = play ? ChairNO(play->UserID) : -1;
    if (!ValidChair(chair)) return;
    int ids[kMaxHandCards];
    const int n = m_AI[chair].AutoThrow(m_nLastThrower < 0 ? 1 : 0, ids, kMaxHandCards);
    std::fill(play->Unite.cards, play->Unite.cards + 64, -1);
    std::copy(ids, ids + n, play->Unite.cards);
    play->Unite.count = n;
    // No cards means the computer player passes; thrown stays false and the caller has to send a
    // pass instead.
    if (n < 1) return;
    thrown = true;
    tagCARD_UNITE candidates;
    std::memset(&candidates, 0, sizeof(candidates));
    // Supplies a first reading of the cards; ValidateThrow works out the final one against the
    // current play.
    if (GetUniteDetails(ids, n, candidates, UNITE_MASK_ALL) && candidates.count > 0) {
        play->Unite.type = candidates.units[0].type;
        play->Unite.mask = candidates.units[0].mask;
        play->Unite.value = candidates.units[0].value;
    }
}

}  // namespace GameOffline
