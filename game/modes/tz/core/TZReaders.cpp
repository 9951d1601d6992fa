// Checked readers of the Challenge's replies and pushes: lengths, counts, chairs and card ids before any
// record is handed on.
#include "game/modes/tz/core/TZReaders.h"

#include <climits>
#include <cmath>

#include "game/table/CTableState.h"
#include "game/table/WireReader.h"

namespace GameTZ {

namespace {

using table::wire::Cursor;

// The Challenge's refusals are its handler's lines.
constexpr table::wire::Voice kVoice{"CGameNotifyEx", "refused: ", ""};
// Shared by all readers here that can refuse a body. The result of refuse is returned directly as
// the reader's failure, so a check and its log line stay in one statement.
constexpr table::wire::Reader kRead{kVoice};

using table::wire::cards;
using table::wire::cardsOrNone;
using table::wire::chairOrNone;
using table::wire::terminate;

// The room turns the days of a chance or player record into the seconds of its countdown, an int.
bool daysCountable(const char* what, int len, double days) {
    // ChanceSecondsLeft clamps to the same bound, so a day count accepted here enters that
    // calculation unchanged.
    if (std::isfinite(days) && std::fabs(days) <= tz::kMaxDays) return true;
    return kRead.refuse(what, len, "a day count of %g", days);
}

// The figures of a player record the room and the table count on: the days, and the bout, one more of
// which is counted where a hand runs.
bool playerCountable(const char* what, int len, const tagPLAYER_INFO& player) {
    if (!daysCountable(what, len, player.Days)) return false;
    // Adding one to INT_MAX would overflow a signed int, which is undefined. Without the
    // hand-running flag the same bout is accepted.
    if ((player.Status & tz::kPlayerHandRunning) && player.Bout == INT_MAX)
        return kRead.refuse(what, len, "bout %d with a hand running", player.Bout);
    return true;
}

// Checks the records one by one and terminates the nicknames in place. The callers pass their
// local reply, so a refusal at the second player leaves nothing half-treated in out.
bool playersAtTable(const char* what, int len, tagPLAYER_INFO* players, int n) {
    for (int i = 0; i < n; ++i) {
        if (!CTableState::IsChair(players[i].Chair))
            return kRead.refuse(what, len, "a player at chair %d", players[i].Chair);
        if (!playerCountable(what, len, players[i])) return false;
        terminate(players[i].NickName);
    }
    return true;
}

}  // namespace

bool ReadLogin(const void* body, int len, LoginReply& out) {
    const char* what = "room login";
    Cursor in(body, len);
    LoginReply r;
    if (!in.take(r.room) || !in.take(r.player)) return kRead.refuse(what, len, "cut short");
    // The coach record is present only for a coach id above 0. Reading it regardless would shift
    // every list behind it.
    r.hasCoach = r.player.CoachID > 0;
    if (r.hasCoach && !in.take(r.coach)) return kRead.refuse(what, len, "cut short before the coach");
    // The lists must be read in wire order, since each count stands directly before its records.
    // Passing len as the limit for levels and clears keeps them all, because a body of len bytes
    // cannot hold more than len records; only the skills have a real cap.
    if (!kRead.readCounted(in, what, len, len, r.levels) ||
        !kRead.readCounted(in, what, len, len, r.clears) ||
        !kRead.readCounted(in, what, len, kMaxSkillBases, r.skills))
        return false;
    // Records over a cap have been read over by now, so bytes still left were declared by no
    // count, and the layout is not the expected one.
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its counts", in.left());
    if (!playerCountable(what, len, r.player)) return false;
    terminate(r.player.NickName);
    for (tagSKILL_BASE_INFO& s : r.skills) {
        terminate(s.Name);
        terminate(s.Description);
    }
    // out is written only here, after every check, which is what keeps the caller's old reply
    // intact on a refusal.
    out = std::move(r);
    return true;
}

bool ReadCoachList(const void* body, int len, CoachListReply& out) {
    const char* what = "coach list";
    Cursor in(body, len);
    CoachListReply r;
    int unread = 0;
    // The first int is taken only to move the cursor on to the coach places; its value is not
    // used.
    if (!in.take(unread) || !in.take(r.unlocked) || !in.take(r.total))
        return kRead.refuse(what, len, "cut short");
    if (!kRead.readCounted(in, what, len, kMaxCoaches, r.coaches)) return false;
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its count", in.left());
    out = std::move(r);
    return true;
}

bool ReadSkillList(const void* body, int len, std::vector<tagSKILL_INFO>& out) {
    const char* what = "skill list";
    Cursor in(body, len);
    std::vector<tagSKILL_INFO> r;
    if (!kRead.readCounted(in, what, len, kMaxSkillInfos, r)) return false;
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its count", in.left());
    for (tagSKILL_INFO& s : r) {
        terminate(s.Name);
        terminate(s.Description);
    }
    out = std::move(r);
    return true;
}

bool ReadRankRows(const void* body, int len, bool withSeconds, RankRowsReply& out) {
    const char* what = "ranking";
    Cursor in(body, len);
    RankRowsReply r;
    if (!kRead.readCounted(in, what, len, kMaxRankRows, r.rows)) return false;
    // The seconds follow the last row, so they can be read only after all the rows, including
    // those not kept. If the caller passes withSeconds false for a body that has them, they remain
    // as unread bytes and the next check refuses it.
    if (withSeconds && !in.take(r.seconds)) return kRead.refuse(what, len, "no seconds after the rows");
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its rows", in.left());
    for (tagRANK_INFO& row : r.rows) terminate(row.NickName);
    out = std::move(r);
    return true;
}

bool ReadRankBands(const void* body, int len, bool secondsFirst, RankBandsReply& out) {
    const char* what = "reward bands";
    Cursor in(body, len);
    RankBandsReply r;
    // The bands carry no count and run to the end of the body, so leading seconds must be taken
    // off first or they would be read as part of the first band.
    if (secondsFirst && !in.take(r.seconds)) return kRead.refuse(what, len, "no seconds");
    if (!kRead.readRun(in, what, len, kMaxRankRewards, r.bands)) return false;
    out = std::move(r);
    return true;
}

bool ReadChance(const void* body, int len, tagREFRESH_RESETCOUNT& out) {
    tagREFRESH_RESETCOUNT r{};
    // The length check stands left of the || so that Days is looked at only once the record has
    // been filled.
    if (!kRead.readExact("chance record", body, len, r) || !daysCountable("chance record", len, r.Days))
        return false;
    out = r;
    return true;
}

bool ReadStart(const void* body, int len, StartReply& out) {
    const char* what = "start";
    Cursor in(body, len);
    StartReply r;
    if (len != tz::kStartReply || !in.take(r.start) || !in.take(r.players))
        return kRead.refuse(what, len, "%d expected", tz::kStartReply);
    const tagGAME_START_INFO& s = r.start;
    if (!CTableState::IsChair(s.FirstChair))
        return kRead.refuse(what, len, "first bidder at chair %d", s.FirstChair);
    // The luck card goes through the array check as a run of one, which lets it be -1 like an
    // empty place in the hand.
    if (!cardsOrNone(s.Cards, kMaxHandCards) || !cardsOrNone(&s.LuckCard, 1))
        return kRead.refuse(what, len, "a card id out of range");
    if (!playersAtTable(what, len, r.players, 3)) return false;
    out = r;
    return true;
}

bool ReadRestore(const void* body, int len, RestoreReply& out) {
    const char* what = "restore";
    Cursor in(body, len);
    RestoreReply r;
    if (len != tz::kRestoreReply || !in.take(r.table) || !in.take(r.players))
        return kRead.refuse(what, len, "%d expected", tz::kRestoreReply);
    const tagGAME_TABLE_INFO& t = r.table;
    if (!chairOrNone(t.TurnChair) || !chairOrNone(t.BankerChair) || !chairOrNone(t.LastChair))
        return kRead.refuse(what, len, "turn, banker or last play at chairs %d, %d, %d", t.TurnChair,
                            t.BankerChair, t.LastChair);
    // This range check has to precede the card check below, which uses the count as the number of
    // cards to read.
    if (t.LastPlay.count < 0 || t.LastPlay.count > kMaxHandCards)
        return kRead.refuse(what, len, "a last play of %d cards", t.LastPlay.count);
    for (int c = 0; c < 3; ++c)
        if (t.CardCounts[c] < 0 || t.CardCounts[c] > kMaxHandCards)
            return kRead.refuse(what, len, "%d cards at chair %d", t.CardCounts[c], c);
    // The last play must hold real cards up to its count, while the bottom cards, the hands and
    // the skill card may have empty places of -1. The three hands lie one after another and are
    // checked as a single run.
    if (!cards(t.LastPlay.cards, t.LastPlay.count) || !cardsOrNone(t.BottomCards, 3) ||
        !cardsOrNone(&t.Cards[0][0], 3 * kMaxHandCards) || !cardsOrNone(&t.SkillCard, 1))
        return kRead.refuse(what, len, "a card id out of range");
    if (!playersAtTable(what, len, r.players, 3)) return false;
    out = r;
    return true;
}

bool ReadResult(const void* body, int len, ResultPush& out) {
    const char* what = "result";
    Cursor in(body, len);
    ResultPush r;
    if (!in.take(r.result) || !in.take(r.player)) return kRead.refuse(what, len, "cut short");
    r.hasBox = r.result.BoxFlag != 0;
    r.hasClear = r.result.ClearFlag != 0;
    // The flags in the result decide the length: with both set, the body must be the fixed part
    // plus the box plus the clear reward, to the byte.
    const int need = tz::kResultPush + (r.hasBox ? tz::kBoxWire : 0) + (r.hasClear ? tz::kClearWire : 0);
    if (len != need) return kRead.refuse(what, len, "%d expected by its box and clear flags", need);
    // The length was matched above, so these two reads need no test of their own. The box comes
    // before the clear reward when both are there.
    if (r.hasBox) in.take(r.box);
    if (r.hasClear) in.take(r.clear);
    if (!cardsOrNone(&r.result.Cards[0][0], 3 * kMaxHandCards))
        return kRead.refuse(what, len, "a card id out of range");
    // The single player record passes through the table check as an array of one, which also
    // terminates its nickname.
    if (!playersAtTable(what, len, &r.player, 1)) return false;
    out = r;
    return true;
}

bool ReadSkillReply(const void* body, int len, SkillReply& out) {
    const char* what = "skill reply";
    Cursor in(body, len);
    SkillReply r;
    // Only an upper bound is set here: bytes after the parts a skill needs are ignored as long as
    // the body stays within it.
    if (len > tz::kSkillBound) return kRead.refuse(what, len, "longer than %d", tz::kSkillBound);
    if (!in.take(r.head)) return kRead.refuse(what, len, "no whole head");
    const int skill = r.head.SkillID;
    if ((skill == 1 || skill == 5) && !CTableState::IsCard(r.head.CardID))
        return kRead.refuse(what, len, "skill %d on card %d", skill, r.head.CardID);
    // The tail holds three bottom cards, an int that is not used, the hand's count and then that
    // many cards.
    if (skill == 4) {
        int unread = 0;
        if (!in.take(r.bottom) || !in.take(unread) || !in.take(r.handCount))
            return kRead.refuse(what, len, "no whole tail of skill 4");
        if (r.handCount < 0 || r.handCount > kMaxHandCards)
            return kRead.refuse(what, len, "a hand of %d", r.handCount);
        // The count is already known to fit the hand array, so the loop can fail only because the
        // body ends too soon.
        for (int i = 0; i < r.handCount; ++i)
            if (!in.take(r.hand[i]))
                return kRead.refuse(what, len, "a count of %d beyond the body", r.handCount);
        // The array starts out as zeros, and 0 is a valid card id, so the places past the count
        // must be set to -1. A hand of 17 gets -1 in places 17 to 19.
        for (int i = r.handCount; i < kMaxHandCards; ++i) r.hand[i] = -1;
        if (!cards(r.bottom, 3) || !cards(r.hand, r.handCount))
            return kRead.refuse(what, len, "a card id out of range");
    } else if (skill == 5) {
        // Skill 5 exchanges a card: the head names the one given, checked above, and the tail
        // brings the one received.
        if (!in.take(r.newCard)) return kRead.refuse(what, len, "no card received");
        if (!CTableState::IsCard(r.newCard)) return kRead.refuse(what, len, "card %d received", r.newCard);
    }
    out = r;
    return true;
}

bool ReadOffers(const void* body, int len, std::vector<tagDRUG_INFO_TZ>& out) {
    Cursor in(body, len);
    std::vector<tagDRUG_INFO_TZ> r;
    // The offers come without a count, so their number follows from the body's length; a negative
    // length is turned away before the run is read.
    if (len < 0 || !kRead.readRun(in, "potion offers", len, kMaxOffers, r)) return false;
    out = std::move(r);
    return true;
}

bool ReadBought(const void* body, int len, tagBUY_DRUG& out) {
    const char* what = "potion purchase";
    Cursor in(body, len);
    tagBUY_DRUG r{};
    // A purchase reply may be longer than its record, up to this bound; the extra bytes are not
    // read.
    if (len > tz::kBoughtBound) return kRead.refuse(what, len, "longer than %d", tz::kBoughtBound);
    if (!in.take(r)) return kRead.refuse(what, len, "%d at least", tz::kBoughtWire);
    out = r;
    return true;
}

bool ReadHeal(const void* body, int len, tagHP_HEAL& out) {
    // No field needs a check of its own here, so the record is read straight into out, unlike in
    // ReadChance.
    return kRead.readExact("stamina push", body, len, out);
}

bool ReadClearWealth(const void* body, int len, tagWEALTH& out) {
    return kRead.readExact("clear-reward wealth", body, len, out);
}

bool ReadFirstBidder(const void* body, int len, int& chair) {
    // The chair goes into a local first, so that a number outside 0..2 never reaches the caller's
    // variable.
    int r = -1;
    if (!kRead.readExact("first bidder", body, len, r)) return false;
    if (!CTableState::IsChair(r)) return kRead.refuse("first bidder", len, "chair %d", r);
    chair = r;
    return true;
}

// Has the parameters and result of the other readers but looks at neither body nor length, so even
// a null body passes.
bool ReadUnread(const void*, int, Unread&) {
    return true;
}

}  // namespace GameTZ
