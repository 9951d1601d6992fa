// Checked readers of the table's pushes and of the wealth reply: lengths, chairs, card ids and counts before
// anything reads them.
#include "game/table/PushReaders.h"

#include <cstring>

#include "engine/base/Log.h"
#include "game/table/CTableState.h"
#include "game/table/WireReader.h"

namespace table {

namespace {

// The table's refusals: "CGameNotify: bid push of 16 bytes dropped (32 expected)".
constexpr wire::Voice kVoice{"CGameNotify", "dropped (", ")"};

// -1 stands for no chair. It is accepted only in the next and current chair fields; a banker must
// be a real chair.
bool isChairOrNone(int chair) {
    return chair == -1 || CTableState::IsChair(chair);
}

// Stops at the first id that is not a card. With n at 0 or below nothing is read and the answer is
// true, so this does not check the count itself.
bool areCards(const int* ids, int n) {
    for (int i = 0; i < n; ++i)
        if (!CTableState::IsCard(ids[i])) return false;
    return true;
}

}  // namespace

// Copied with memcpy because the offset in a byte body need not be aligned for an int. The four
// bytes are taken in the machine's own byte order.
int ReadWord(const void* body, int offset) {
    int value = 0;
    std::memcpy(&value, static_cast<const char*>(body) + offset, 4);
    return value;
}

bool Dropped(const char* what) {
    eng::log("CGameNotify: %s push with an invalid chair or card dropped", what);
    return false;
}

// Only the length is checked here; the values inside the record are passed on as they came.
bool ReadWealth(const void* body, int len, tagWEALTH& out) {
    return wire::readExact(kVoice, "wealth push", body, len, out);
}

// The length is checked first, since out is filled only when the body has the exact size. Points
// from 0 to 3 are accepted, both ends included.
bool ReadBid(const void* body, int len, tagS_AUCTION_BANKER& out) {
    if (!wire::readExact(kVoice, "bid push", body, len, out)) return false;
    if (!isChairOrNone(out.NextChair) || out.Points < 0 || out.Points > 3) return Dropped("bid");
    return true;
}

bool ReadBidEnd(const void* body, int len, tagS_AUCTION_FINISHED& out) {
    if (!wire::readExact(kVoice, "end-of-bidding push", body, len, out)) return false;
    // The banker has to be a seated chair, while CurrentChair may also be -1.
    if (!CTableState::IsChair(out.Banker) || !isChairOrNone(out.CurrentChair) ||
        !areCards(out.BottomCards, 3))
        return Dropped("end-of-bidding");
    return true;
}

bool ReadRob(const void* body, int len, tagS_ROB_BANKER& out) {
    if (!wire::readExact(kVoice, "rob push", body, len, out)) return false;
    if (!isChairOrNone(out.NextChair)) return Dropped("rob");
    return true;
}

bool ReadRobEnd(const void* body, int len, tagS_ROB_FINISHED& out) {
    if (!wire::readExact(kVoice, "end-of-robbing push", body, len, out)) return false;
    if (!CTableState::IsChair(out.Banker) || !areCards(out.BottomCards, 3)) return Dropped("end-of-robbing");
    return true;
}

bool ReadPlay(const void* body, int len, tagTHROW_CARDS& out) {
    // The order matters: out.Unite.count is looked at only after ReadThrowCards has accepted the
    // body. The length must then equal what that count calls for, so spare bytes after the cards
    // also refuse the push.
    if (!ReadThrowCards(body, len, out) || len != ThrowWireLength(out.Unite.count)) {
        eng::log("CGameNotify: play push of %d bytes dropped", len);
        return false;
    }
    if (!isChairOrNone(out.NextChair) || !areCards(out.Unite.cards, out.Unite.count)) return Dropped("play");
    return true;
}

// Unlike a play, a pass must name a real next chair; -1 is refused.
bool ReadPass(const void* body, int len, tagPASS_CARDS& out) {
    if (!wire::readExact(kVoice, "pass push", body, len, out)) return false;
    if (!CTableState::IsChair(out.NextChair)) return Dropped("pass");
    return true;
}

bool ReadSeatOffline(const void* body, int len, int& chair) {
    // A range of lengths is accepted here, not one exact size, because only the chair word at
    // bytes 12 to 15 is used.
    if (!body || len < kOfflineWire || len > 64) {
        eng::log("CGameNotify: seat-offline push of %d bytes dropped", len);
        return false;
    }
    chair = ReadWord(body, 12);
    if (!CTableState::IsChair(chair)) return Dropped("seat-offline");
    return true;
}

bool ReadSystemNote(const void* body, int len, SystemNote& out) {
    // The word at byte 8 must equal the number of bytes after the head. The length test stands
    // before it so that the word is not read from a shorter body. A note with nothing after its
    // head is valid and gives empty data.
    if (!body || len < kNoteHead || ReadWord(body, 8) != len - kNoteHead)
        return wire::refuse(kVoice, "system push", len, "length word does not match");
    out.subId = ReadWord(body, 4);
    const char* data = static_cast<const char*>(body) + kNoteHead;
    out.data.assign(data, data + (len - kNoteHead));
    return true;
}

// Two counts are kept apart: k says how far the record spans, taken how many effects are copied.
// With 12 declared and 15 held, 10 are copied but the answer spans 12, so the next record is found
// at the right place. With 20 declared and 15 held, 10 are copied and the answer is all of left.
int ReadTalentRecord(const void* bytes, int left, tagTRIGGER_TALENT& out) {
    if (!bytes || left < kTalentHead) return 0;
    const char* at = static_cast<const char*>(bytes);
    const int declared = ReadWord(at, 20);
    // The count comes from the network: never below 0, never past the bytes or the record.
    const int held = (left - kTalentHead) / kTalentEffect;
    int k = declared < 0 ? 0 : declared;
    if (k > held) k = held;
    const int taken = k < kTalentMaxEffects ? k : kTalentMaxEffects;
    // Clears the effects beyond taken, which the copy below does not reach.
    std::memset(&out, 0, sizeof out);
    std::memcpy(&out, at, static_cast<std::size_t>(kTalentHead + taken * kTalentEffect));
    // Replaces the declared count, so that a loop over Count stays within the effects copied.
    out.Count = taken;
    for (int i = 0; i < taken; ++i) out.Effects[i].Name[sizeof out.Effects[i].Name - 1] = 0;
    // A record that declares more than the bytes hold runs to their end.
    return declared > held ? left : kTalentHead + k * kTalentEffect;
}

bool ReadTalents(const void* body, int len, std::vector<tagTRIGGER_TALENT>& out) {
    out.clear();
    if (!body || len < kTalentPushHead) {
        eng::log("CGameNotify: talent push of %d bytes dropped", len);
        return false;
    }
    const char* bytes = static_cast<const char*>(body);
    int at = kTalentPushHead;
    while (at < len) {
        tagTRIGGER_TALENT trigger;
        const int taken = ReadTalentRecord(bytes + at, len - at, trigger);
        // Fewer bytes than a head are left, so the loop ends. The records read before this are
        // kept and the answer is still true.
        if (taken == 0) {
            eng::log("CGameNotify: talent record cut to %d bytes dropped", len - at);
            break;
        }
        // The cursor moves on before the chair test, so a record with a bad chair is stepped over
        // and not read again.
        at += taken;
        if (!CTableState::IsChair(trigger.Chair)) {
            Dropped("talent");
            continue;
        }
        out.push_back(trigger);
    }
    return true;
}

}  // namespace table
