// Checked readers of the legacy stack's own reading: the Versus records first through the Versus readers,
// then the words the legacy reads past them.
#include "game/legacy/core/CbReaders.h"

#include "engine/base/Log.h"
#include "game/platform/CBufferMy.h"
#include "game/table/CTableState.h"
#include "game/table/PushReaders.h"
#include "game/table/WireReader.h"

namespace legacy {

namespace {

using table::wire::Cursor;

// Turns raw reply and push bodies into typed records for the legacy stack. The start, restore and
// hand-result readers lean on the GameCB reader of the same record and add the words it does not
// hand over; the others walk the body with a cursor or buffer, or take one word at a fixed place.
// Records are built in a local and reach out only after the last check, so a refusal leaves the
// caller's value alone. ReadTalentPush is the lenient one: a bad record is logged and dropped
// while the push still succeeds.
constexpr table::wire::Voice kVoice{"CbGameNotify", "refused: ", ""};
constexpr table::wire::Reader kRead{kVoice};

// The rank-score reply may grow; past this it is no reply of that request.
constexpr int kRankScoreBound = 256;
constexpr int kRankScoreAt = 12;
constexpr int kStartTableAt = 4;
constexpr int kStartPlayersAt = 8;
constexpr int kRestoreTableAt = GameCB::cb::kTableWire + 4;
constexpr int kCardCountsAt = GameCB::cb::kResultWire;
// 740 + 3 * 4 = 752, so the single length test in ReadHandResult covers all three counts.
static_assert(kCardCountsAt + 3 * 4 == kHandResultWire, "the card counts end the hand result");
static_assert(kRankScoreAt + 4 == kRankScoreLeast, "the rank score ends its least reply");
static_assert(GameCB::cb::kStartPush == GameCB::cb::kStartHead + kStartPlayers * GameCB::cb::kPlayerWire +
                                            kStartPlayers * GameCB::cb::kCoachWire + GameCB::cb::kStartWire,
              "the start push holds three players");

}  // namespace

bool ReadStart(const void* body, int len, CbStart& out) {
    const char* what = "start";
    // The body must reach past the player count (8 + 4 = 12 bytes) before that word is read; the
    // exact length is left to GameCB::ReadStart.
    if (!body || len < kStartPlayersAt + 4)
        return kRead.refuse(what, len, "%d expected", GameCB::cb::kStartPush);
    const int players = table::ReadWord(body, kStartPlayersAt);
    if (players != kStartPlayers) return kRead.refuse(what, len, "%d players at a table of three", players);
    CbStart r;
    if (!GameCB::ReadStart(body, len, r.push)) return false;
    r.tableNo = table::ReadWord(body, kStartTableAt);
    out = r;
    return true;
}

bool ReadRestore(const void* body, int len, CbRestore& out) {
    CbRestore r;
    if (!GameCB::ReadRestore(body, len, r.restore)) return false;
    // Has no length test of its own: it must stay after GameCB::ReadRestore, which has accepted
    // the body by then.
    r.tableNo = table::ReadWord(body, kRestoreTableAt);
    out = r;
    return true;
}

bool ReadHandResult(const void* body, int len, CbHandResult& out) {
    const char* what = "hand result";
    if (!body || len < kHandResultWire) return kRead.refuse(what, len, "%d at least", kHandResultWire);
    CbHandResult r;
    if (!GameCB::ReadResult(body, len, r.result)) return false;
    for (int chair = 0; chair < 3; ++chair) {
        const int n = table::ReadWord(body, kCardCountsAt + 4 * chair);
        // One count out of range refuses the whole result, because MapHandEnd later uses the count
        // as the first card place to blank.
        if (n < 0 || n > kMaxHandCards) return kRead.refuse(what, len, "%d cards left at chair %d", n, chair);
        r.cardCounts[chair] = n;
    }
    out = r;
    return true;
}

bool ReadRankScore(const void* body, int len, int& score) {
    const char* what = "rank score";
    if (!body || len < kRankScoreLeast) return kRead.refuse(what, len, "%d at least", kRankScoreLeast);
    if (len > kRankScoreBound) return kRead.refuse(what, len, "longer than %d", kRankScoreBound);
    score = table::ReadWord(body, kRankScoreAt);
    return true;
}

bool ReadCoachList(const void* body, int len, CbCoachList& out) {
    const char* what = "coach list";
    Cursor in(body, len);
    // An empty body is refused here, whereas ReadRewardGroups takes one as a valid table without
    // groups.
    if (in.left() == 0) return kRead.refuse(what, len, "no group");
    CbCoachList r;
    while (in.left() > 0) {
        int unread = 0;
        if (!in.take(unread) || !in.take(r.capacity) || !in.take(r.maxCapacity))
            return kRead.refuse(what, len, "a group cut short");
        // All groups share one list, so each is offered only the places still free: with 2 coaches
        // kept, the next group has kMaxCoaches - 2.
        const int room = GameCB::kMaxCoaches - static_cast<int>(r.coaches.size());
        if (!kRead.readCounted(in, what, len, room, r.coaches)) return false;
    }
    out = std::move(r);
    return true;
}

bool ReadRewardGroups(const void* body, int len, std::vector<MY_ReWardTable>& out) {
    const char* what = "reward table";
    Cursor in(body, len);
    std::vector<MY_ReWardTable> r;
    while (in.left() > 0) {
        MY_ReWardTable group;
        if (!in.take(group.kind)) return kRead.refuse(what, len, "%d bytes of a group", in.left());
        // The body bounds the rows: every row it holds is kept.
        if (!kRead.readCounted(in, what, len, len, group.rows)) return false;
        // Taken from the rows actually held, so count and rows.size() agree.
        group.count = static_cast<int>(group.rows.size());
        r.push_back(std::move(group));
    }
    out = std::move(r);
    return true;
}

bool ReadTalentCount(const void* body, int len, int& count) {
    const char* what = "room talents";
    if (!body || len < 4) return kRead.refuse(what, len, "no count");
    const int n = table::ReadWord(body, 0);
    if (n < 0) return kRead.refuse(what, len, "a count of %d", n);
    count = n;
    return true;
}

bool ReadTalentPush(const void* body, int len, std::vector<CTriggerTalent>& out) {
    if (!body || len < table::kTalentPushHead) return kRead.refuse("talent push", len, "its head cut");
    CBufferMy buffer;
    buffer.Write(static_cast<const char*>(body) + table::kTalentPushHead,
                 static_cast<uint32_t>(len - table::kTalentPushHead));
    std::vector<CTriggerTalent> r;
    while (buffer.GetBufferLen() > 0) {
        CTriggerTalent talent;
        // After a failed read the start of the next record is unknown, so parsing ends here; the
        // records kept so far are still handed over.
        if (!talent.ReadFromBuffer(buffer)) {
            eng::log("CbGameNotify: talent record cut to %u bytes dropped", buffer.GetBufferLen());
            break;
        }
        // This record has been read to its end, so it can be skipped alone and the loop goes on
        // with the next one.
        if (!CTableState::IsChair(talent.Chair)) {
            eng::log("CbGameNotify: talent record at chair %d dropped", talent.Chair);
            continue;
        }
        r.push_back(std::move(talent));
    }
    out = std::move(r);
    return true;
}

}  // namespace legacy
