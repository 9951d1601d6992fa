// Checked readers of the League's replies and pushes: lengths, counts, strings, chairs and card ids before
// any record is handed on.
#include "game/modes/ls/core/LSReaders.h"

#include "game/table/CTableState.h"
#include "game/table/WireReader.h"

namespace GameLS {

namespace {

using table::wire::Cursor;

// The League's refusals are its handler's lines.
constexpr table::wire::Voice kVoice{"GameLS::CGameNotifyEx", "refused: ", ""};
// Shared by the readers below, so refusals are worded alike, with the reply's name and its length.
// Readers that check more than a length parse into a local r and hand it to out last, so a refused
// body leaves the caller's record as it was. The forms and room data built from these records rely
// on the chairs, counts and card ids having been checked here.
constexpr table::wire::Reader kRead{kVoice};

using table::wire::cards;
using table::wire::cardsOrNone;
using table::wire::chairOrNone;
using table::wire::terminate;

// A name string of a goods list: int length and that many bytes, read over.
bool skipString(Cursor& in, const char* what, int len) {
    int n = 0;
    if (!in.take(n)) return kRead.refuse(what, len, "no string length");
    // Taken before the skip, so that the message tells how many bytes there were for the string.
    const int left = in.left();
    if (!in.skip(n)) return kRead.refuse(what, len, "a string of %d bytes with %d left", n, left);
    return true;
}

}  // namespace

// Two lengths are valid, with and without a coach record, and the player record itself tells which
// applies. It is therefore read first, and the length is checked against its coach id afterwards.
bool ReadLogin(const void* body, int len, LoginReply& out) {
    const char* what = "room login";
    Cursor in(body, len);
    LoginReply r;
    int dropped = 0;
    if (!in.take(r.player)) return kRead.refuse(what, len, "%d expected", GameLS::ls::kLoginTail);
    r.hasCoach = r.player.CoachID > 0;
    const int need = r.hasCoach ? GameLS::ls::kLoginTailCoach : GameLS::ls::kLoginTail;
    if (len != need) return kRead.refuse(what, len, "%d expected by its coach id %d", need, r.player.CoachID);
    // The results of these two reads need no test, because the exact length has just been settled.
    if (r.hasCoach) in.take(r.coach);
    // The closing word is read over and not kept.
    in.take(dropped);
    // The name comes as a fixed array that may be filled to its last byte, so it is ended here
    // before it is used as a string.
    terminate(r.player.NickName);
    out = r;
    return true;
}

bool ReadCoachList(const void* body, int len, CoachListReply& out) {
    const char* what = "coach list";
    Cursor in(body, len);
    CoachListReply r;
    int unread = 0;
    // The first word is only read past; the unlocked and total places follow it.
    if (!in.take(unread) || !in.take(r.unlocked) || !in.take(r.total))
        return kRead.refuse(what, len, "cut short");
    if (!kRead.readCounted(in, what, len, kMaxCoaches, r.coaches)) return false;
    // Bytes left over mean that the count and the body disagree, so the whole list is refused
    // rather than kept in part.
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its count", in.left());
    out = std::move(r);
    return true;
}

bool ReadLeagueInfo(const void* body, int len, LeagueInfoReply& out) {
    const char* what = "league info";
    Cursor in(body, len);
    LeagueInfoReply r;
    int blocks = 0;
    if (!in.take(r.serverTime) || !in.take(blocks)) return kRead.refuse(what, len, "cut short");
    // Kept apart from 0, which is a valid answer meaning no season.
    if (blocks < 0) return kRead.refuse(what, len, "a block count of %d", blocks);
    if (blocks == 0) {
        // No season: what follows, if anything, is not read.
        r.seasonOver = true;
        out = std::move(r);
        return true;
    }
    // Dividing the bytes left avoids a product that could overflow with a huge count. If the body
    // has room for two blocks and a few bytes more, the quotient is 2 and a count of 3 is refused.
    // The reads in the next loop need no test for this reason.
    if (blocks > in.left() / GameLS::ls::kLeagueWire)
        return kRead.refuse(what, len, "a block count of %d beyond the body", blocks);
    for (int i = 0; i < blocks; ++i) in.take(r.league);  // the last one stays
    if (!kRead.readCounted(in, what, len, kMaxMatches, r.matches)) return false;
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its matches", in.left());
    // Whatever status the wire carried is dropped, so each match starts at 0.
    for (tagMATCH_INFO& m : r.matches) m.Status = 0;
    out = std::move(r);
    return true;
}

bool ReadRewardTable(const void* body, int len, std::vector<tagREWARD_ITEM>& out) {
    const char* what = "reward table";
    Cursor in(body, len);
    std::vector<tagREWARD_ITEM> r;
    // The body is a run of groups, each a word that is read past and then a counted list, with no
    // number of groups in front. The rows of all groups are gathered in one list, and an empty
    // body gives an empty table.
    while (in.left() > 0) {
        int unread = 0;
        if (!in.take(unread)) return kRead.refuse(what, len, "%d bytes of a group", in.left());
        // The body bounds the rows: the table keeps all it holds.
        if (!kRead.readCounted(in, what, len, len, r)) return false;
    }
    out = std::move(r);
    return true;
}

bool ReadEnterMatch(const void* body, int len, tagS_ENTER_MATCH& out) {
    return kRead.readAtLeast("enter match", body, len, GameLS::ls::kEnterMatchBound, out);
}

bool ReadStart(const void* body, int len, StartPush& out) {
    const char* what = "start";
    Cursor in(body, len);
    StartPush r;
    char head[GameLS::ls::kStartHead];
    // The length is tested first, and the reads follow the order on the wire: head, players,
    // coaches, start block. The head is only read past.
    if (len != GameLS::ls::kStartPush || !in.take(head) || !in.take(r.players) || !in.take(r.coaches) ||
        !in.take(r.start))
        return kRead.refuse(what, len, "%d expected", GameLS::ls::kStartPush);
    const tagGAME_START_INFO& s = r.start;
    // A start must name a real chair for the turn, while a restore also accepts none.
    if (!CTableState::IsChair(s.TurnChair))
        return kRead.refuse(what, len, "the turn at chair %d", s.TurnChair);
    // Empty slots are allowed, so a hand that does not fill the array passes. The luck card is
    // checked as a run of one.
    if (!cardsOrNone(s.Cards, kMaxHandCards) || !cardsOrNone(&s.LuckCard, 1))
        return kRead.refuse(what, len, "a card id out of range");
    if (!kRead.playersAtTable(what, len, r.players)) return false;
    out = r;
    return true;
}

bool ReadRestore(const void* body, int len, RestoreReply& out) {
    const char* what = "restore";
    Cursor in(body, len);
    RestoreReply r;
    char head[GameLS::ls::kRestoreHead];
    // Here the table block comes first and the head after it, the reverse of a start, where the
    // head leads.
    if (len != GameLS::ls::kRestoreReply || !in.take(r.table) || !in.take(head) || !in.take(r.players) ||
        !in.take(r.coaches))
        return kRead.refuse(what, len, "%d expected", GameLS::ls::kRestoreReply);
    const tagGAME_TABLE_INFO& t = r.table;
    if (!chairOrNone(t.TurnChair) || !chairOrNone(t.BankerChair) || !chairOrNone(t.LastChair))
        return kRead.refuse(what, len, "turn, banker or last play at chairs %d, %d, %d", t.TurnChair,
                            t.BankerChair, t.LastChair);
    // Must come before the card check below, which uses this count as the number of cards to look
    // at; a count of -1 or one beyond the array would make it read wrongly.
    if (t.LastPlay.count < 0 || t.LastPlay.count > kMaxHandCards)
        return kRead.refuse(what, len, "a last play of %d cards", t.LastPlay.count);
    // The cards counted in the last play must be real ones, while the bottom cards, the hand and
    // the luck card may have empty slots.
    if (!cards(t.LastPlay.cards, t.LastPlay.count) || !cardsOrNone(t.BottomCards, 3) ||
        !cardsOrNone(t.Cards, kMaxHandCards) || !cardsOrNone(&t.LuckCard, 1))
        return kRead.refuse(what, len, "a card id out of range");
    // Cards held per chair, so that no hand rebuilt from the deck is larger than kMaxHandCards.
    // MapRestore counts the same cards again to get the hand sizes.
    int held[3] = {0, 0, 0};
    for (const tagDECK_CARD& card : t.Deck) {
        if (!cardsOrNone(&card.CardID, 1)) return kRead.refuse(what, len, "deck card %d", card.CardID);
        // The owner matters only for a card in hand, so any value is accepted for the others.
        if (card.State != kCardInHand) continue;
        // Has to stand before the count below, which uses the owner as an index into three
        // entries.
        if (!CTableState::IsChair(card.Owner))
            return kRead.refuse(what, len, "a card held at chair %d", card.Owner);
        if (++held[card.Owner] > kMaxHandCards)
            return kRead.refuse(what, len, "more than %d cards at chair %d", kMaxHandCards, card.Owner);
    }
    if (!kRead.playersAtTable(what, len, r.players)) return false;
    out = r;
    return true;
}

bool ReadResult(const void* body, int len, tagGAME_WIN_RESULT& out) {
    const char* what = "result";
    tagGAME_WIN_RESULT r{};
    if (!kRead.readAtLeast(what, body, len, GameLS::ls::kResultBound, r)) return false;
    // A finished game has a banker, so none is not accepted here as it is in a restore.
    if (!CTableState::IsChair(r.BankerChair))
        return kRead.refuse(what, len, "the banker at chair %d", r.BankerChair);
    // The three hands lie one after another in memory, so they are checked as a single run of 3 *
    // kMaxHandCards ids.
    if (!cardsOrNone(&r.Cards[0][0], 3 * kMaxHandCards))
        return kRead.refuse(what, len, "a card id out of range");
    out = r;
    return true;
}

bool ReadLiveRank(const void* body, int len, tagS_GET_USER_RANK& out) {
    tagS_GET_USER_RANK r{};
    if (!kRead.readExact("live rank", body, len, r)) return false;
    // Each club name is a fixed array and is ended before the record is handed on.
    for (tagGAME_CLUB_RANK& club : r.Clubs) terminate(club.Name);
    out = r;
    return true;
}

bool ReadRankReward(const void* body, int len, tagLS_RANK_REWARD& out) {
    return kRead.readExact("match-end reward", body, len, out);
}

bool ReadUserRanks(const void* body, int len, std::vector<tagGAME_USER_RANK>& out) {
    Cursor in(body, len);
    std::vector<tagGAME_USER_RANK> r;
    // No count stands before these rows, so the length decides how many there are; a negative one
    // is refused before the run is read.
    if (len < 0 || !kRead.readRun(in, "user ranking", len, kMaxUserRankRows, r)) return false;
    for (tagGAME_USER_RANK& row : r) terminate(row.NickName);
    out = std::move(r);
    return true;
}

bool ReadClubRanks(const void* body, int len, std::vector<tagGAME_CLUB_RANK>& out) {
    const char* what = "club ranking";
    Cursor in(body, len);
    // The own club comes first and outside the count, so it takes a place made ready for it. A
    // count of 3 gives four rows: the own club at index 0 and the ranking from index 1.
    std::vector<tagGAME_CLUB_RANK> r(1);
    if (!in.take(r[0])) return kRead.refuse(what, len, "no own club");
    if (!kRead.readCounted(in, what, len, kMaxClubRankRows, r)) return false;
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its count", in.left());
    for (tagGAME_CLUB_RANK& row : r) terminate(row.Name);
    out = std::move(r);
    return true;
}

bool ReadGoodsList(const void* body, int len, std::vector<tagGOODS_PARAM>& out) {
    const char* what = "goods list";
    constexpr int kLeast = 7 * 4;  // six words and an empty name
    Cursor in(body, len);
    std::vector<tagGOODS_PARAM> r;
    int n = 0;
    if (!in.take(n)) return kRead.refuse(what, len, "no count");
    // A card takes at least 28 bytes, so 60 bytes left allow a count of 2 and refuse 3. This stops
    // a false count before the loop starts.
    if (n < 0 || n > in.left() / kLeast) return kRead.refuse(what, len, "a count of %d", n);
    for (int i = 0; i < n; ++i) {
        tagGOODS_PARAM g{};
        // Read field by field because a name of varying length stands between the first word and
        // the other five.
        if (!in.take(g.Word0)) return kRead.refuse(what, len, "cut short in card %d", i);
        if (!skipString(in, what, len)) return false;
        if (!in.take(g.Word1) || !in.take(g.ResetScore) || !in.take(g.GoodsCode) || !in.take(g.Word4) ||
            !in.take(g.LimitScore))
            return kRead.refuse(what, len, "cut short in card %d", i);
        // Cards beyond kMaxGoods are still read but not kept; without reading them the cursor
        // would not reach the end and the check after the loop would refuse the list.
        if (i < kMaxGoods) r.push_back(g);
    }
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its count", in.left());
    out = std::move(r);
    return true;
}

bool ReadUserGoods(const void* body, int len, std::vector<tagUSER_GOODS>& out) {
    const char* what = "owned goods";
    constexpr int kLeast = 3 * 4;  // two words and an empty name
    Cursor in(body, len);
    std::vector<tagUSER_GOODS> r;
    int n = 0;
    if (!in.take(n)) return kRead.refuse(what, len, "no count");
    // The same bound with 12 bytes a card: 40 bytes left allow 3 cards at most.
    if (n < 0 || n > in.left() / kLeast) return kRead.refuse(what, len, "a count of %d", n);
    for (int i = 0; i < n; ++i) {
        tagUSER_GOODS g{};
        // The two words stand together before the name, so the record can be read in one piece
        // here.
        if (!in.take(g)) return kRead.refuse(what, len, "cut short in card %d", i);
        if (!skipString(in, what, len)) return false;
        // Surplus cards are read and dropped, as in the goods list.
        if (i < kMaxUserGoods) r.push_back(g);
    }
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its count", in.left());
    out = std::move(r);
    return true;
}

bool ReadBoughtWealth(const void* body, int len, tagWEALTH& out) {
    return kRead.readExact("card bought", body, len, out);
}

bool ReadPotionBought(const void* body, int len, int& hp) {
    return kRead.readAtLeast("potion bought", body, len, GameLS::ls::kPotionBoughtBound, hp);
}

// Accepts any body without looking at it, so a reply read this way passes whatever its length.
bool ReadUnread(const void*, int, Unread&) {
    return true;
}

}  // namespace GameLS
