// Checked readers of the Versus' replies and pushes: lengths, counts, chairs and card ids before any record
// is handed on.
#include "game/modes/cb/core/CBReaders.h"

#include "game/table/CTableState.h"
#include "game/table/WireReader.h"

namespace GameCB {

namespace {

using table::wire::Cursor;

// The Versus' refusals are its handler's lines.
constexpr table::wire::Voice kVoice{"GameCB::CGameNotifyEx", "refused: ", ""};
constexpr table::wire::Reader kRead{kVoice};

using table::wire::cards;
using table::wire::cardsOrNone;
using table::wire::chairOrNone;
using table::wire::terminate;

}  // namespace

// The record's own fields decide what must follow, so the valid lengths are 168 bytes, 392 with a
// coach, and 4 more when the rest seconds are sent.
bool ReadLogin(const void* body, int len, LoginReply& out) {
    const char* what = "room login";
    Cursor in(body, len);
    LoginReply r;
    if (!in.take(r.help) || !in.take(r.player))
        return kRead.refuse(what, len, "%d at least", cb::kLoginLeast);
    r.hasCoach = r.player.CoachID > 0;
    if (r.hasCoach && !in.take(r.coach))
        return kRead.refuse(what, len, "no coach record for coach id %d", r.player.CoachID);
    // The rest seconds come only with a seated player, and may be left out even then.
    const bool seated = (r.player.Status & cb::kPlayerSeated) != 0;
    // A seated player with nothing left is accepted and hasRest stays false. For a player not
    // seated the same extra word is refused by the check on leftover bytes.
    if (seated && in.left() > 0) {
        if (!in.take(r.restSeconds))
            return kRead.refuse(what, len, "%d bytes of the rest seconds", in.left());
        r.hasRest = true;
    }
    if (in.left() != 0)
        return kRead.refuse(what, len, "%d bytes past its records (coach id %d, status 0x%x)", in.left(),
                            r.player.CoachID, static_cast<unsigned>(r.player.Status));
    terminate(r.player.NickName);
    // out is written only once every check has passed, so a refused body leaves the caller's data
    // alone.
    out = r;
    return true;
}

bool ReadRooms(const void* body, int len, std::vector<tagROOM_INFO>& out) {
    Cursor in(body, len);
    std::vector<tagROOM_INFO> read;
    if (!kRead.readRun(in, "room list", len, kMaxRoomsRead, read)) return false;
    out = std::move(read);
    return true;
}

bool ReadRoomList(const void* body, int len, std::vector<tagROOM_INFO>& out) {
    std::vector<tagROOM_INFO> read;
    // The limit applies before the filter: if the first 100 records are all closed rooms, an open
    // one in place 101 is not found.
    if (!ReadRooms(body, len, read)) return false;
    std::vector<tagROOM_INFO> r;
    for (const tagROOM_INFO& room : read)
        if (room.OpenFlags > 0) r.push_back(room);
    out = std::move(r);
    return true;
}

bool ReadCoachList(const void* body, int len, CoachListReply& out) {
    const char* what = "coach list";
    Cursor in(body, len);
    CoachListReply r;
    int unread = 0;
    // The first word is taken only to move the cursor on to the capacities.
    if (!in.take(unread) || !in.take(r.capacity) || !in.take(r.maxCapacity))
        return kRead.refuse(what, len, "cut short");
    if (!kRead.readCounted(in, what, len, kMaxCoaches, r.coaches)) return false;
    if (in.left() != 0) return kRead.refuse(what, len, "%d bytes past its count", in.left());
    out = std::move(r);
    return true;
}

bool ReadRewardTable(const void* body, int len, RewardTableReply& out) {
    const char* what = "reward table";
    Cursor in(body, len);
    RewardTableReply r;
    // Each round takes at least one word or refuses the body, so the loop ends. An empty body is
    // accepted, with no rows and level 0.
    while (in.left() > 0) {
        int unread = 0;
        if (!in.take(unread)) return kRead.refuse(what, len, "%d bytes of a group", in.left());
        // The body bounds the rows: the table keeps all it holds.
        if (!kRead.readCounted(in, what, len, len, r.rows)) return false;
    }
    // The rows of all groups gather in one list, so the last row's level stands for the whole
    // table.
    if (!r.rows.empty()) r.level = r.rows.back().Level;
    out = std::move(r);
    return true;
}

bool ReadEnterRoom(const void* body, int len, tagS_ENTER_ROOM& out) {
    return kRead.readAtLeast("enter room", body, len, cb::kEnterRoomBound, out);
}

bool ReadRanking(const void* body, int len, std::vector<tagRANK_INFO>& out) {
    Cursor in(body, len);
    std::vector<tagRANK_INFO> r;
    if (!kRead.readRun(in, "ranking", len, kMaxRankRows, r)) return false;
    // The names come as raw bytes and may fill their field, so each is ended before it is handed
    // on.
    for (tagRANK_INFO& row : r) terminate(row.NickName);
    out = std::move(r);
    return true;
}

bool ReadStart(const void* body, int len, StartPush& out) {
    const char* what = "start";
    Cursor in(body, len);
    StartPush r;
    char head[cb::kStartHead];
    // 64 head bytes, 3 * 156 of players, 3 * 224 of coaches and 240 of the start record make 1444.
    // The head is read only to reach the players.
    if (len != cb::kStartPush || !in.take(head) || !in.take(r.players) || !in.take(r.coaches) ||
        !in.take(r.start))
        return kRead.refuse(what, len, "%d expected", cb::kStartPush);
    const tagGAME_START_INFO& s = r.start;
    // The turn must be at a real chair here, while the restore also accepts -1 for none.
    if (!CTableState::IsChair(s.TurnChair))
        return kRead.refuse(what, len, "the turn at chair %d", s.TurnChair);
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
    char head[cb::kRestoreHead];
    // Here the table record comes before the head, the other way round from the start push. The
    // total is 3364 + 60 + 468 + 672 = 4564.
    if (len != cb::kRestoreReply || !in.take(r.table) || !in.take(head) || !in.take(r.players) ||
        !in.take(r.coaches))
        return kRead.refuse(what, len, "%d expected", cb::kRestoreReply);
    const tagGAME_TABLE_INFO& t = r.table;
    if (!chairOrNone(t.TurnChair) || !chairOrNone(t.BankerChair) || !chairOrNone(t.LastChair))
        return kRead.refuse(what, len, "turn, banker or last play at chairs %d, %d, %d", t.TurnChair,
                            t.BankerChair, t.LastChair);
    // Must come before the card check below, which takes this count as the number of places to
    // read.
    if (t.LastPlay.count < 0 || t.LastPlay.count > kMaxHandCards)
        return kRead.refuse(what, len, "a last play of %d cards", t.LastPlay.count);
    // The last play's counted places must all hold real cards; the bottom cards, the own hand and
    // the luck card may be -1.
    if (!cards(t.LastPlay.cards, t.LastPlay.count) || !cardsOrNone(t.BottomCards, 3) ||
        !cardsOrNone(t.Cards, kMaxHandCards) || !cardsOrNone(&t.LuckCard, 1))
        return kRead.refuse(what, len, "a card id out of range");
    // Cards held so far, by chair.
    int held[3] = {0, 0, 0};
    for (const tagDECK_CARD& card : t.Deck) {
        if (!cardsOrNone(&card.CardID, 1)) return kRead.refuse(what, len, "deck card %d", card.CardID);
        // The owner of a card that is in no hand is neither checked nor used.
        if (card.State != kCardInHand) continue;
        // The check above lets -1 pass as an empty place, but a card marked as held must have a
        // real id.
        if (!CTableState::IsCard(card.CardID)) return kRead.refuse(what, len, "a held card %d", card.CardID);
        // Must come before the count, which uses the owner as an index into held.
        if (!CTableState::IsChair(card.Owner))
            return kRead.refuse(what, len, "a card held at chair %d", card.Owner);
        // The card is counted first and then compared: with 20 places to a hand, the 20th card
        // passes and the 21st refuses the snapshot.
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
    if (!kRead.readAtLeast(what, body, len, cb::kResultBound, r)) return false;
    if (!CTableState::IsChair(r.BankerChair))
        return kRead.refuse(what, len, "the banker at chair %d", r.BankerChair);
    // The three hands lie back to back in the record, so one call covers all their places; -1 is
    // allowed as padding.
    if (!cardsOrNone(&r.Cards[0][0], 3 * kMaxHandCards))
        return kRead.refuse(what, len, "a card id out of range");
    out = r;
    return true;
}

bool ReadAward(const void* body, int len, tagCALC_REWARD& out) {
    // Bytes past the record are accepted up to the bound, so a longer award from the server is
    // still read.
    return kRead.readAtLeast("award", body, len, cb::kAwardBound, out);
}

bool ReadRoomClose(const void* body, int len, int& reason) {
    // The reason is one int, so a body of any length but 4 is refused.
    return kRead.readExact("room close", body, len, reason);
}

bool ReadRelief(const void* body, int len, tagADD_HELP_GOLD& out) {
    return kRead.readExact("relief", body, len, out);
}

bool ReadPotionBought(const void* body, int len, int& hp) {
    // Only the leading int is kept as the new stamina; further bytes up to the bound are let
    // through unread.
    return kRead.readAtLeast("potion bought", body, len, cb::kPotionBoughtBound, hp);
}

}  // namespace GameCB
