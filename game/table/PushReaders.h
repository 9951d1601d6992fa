// Checked readers of the table's pushes and of the wealth reply: each reads its record within the bytes it
// is given.
#pragma once

#include <vector>

#include "game/session/SessionTypes.h"
#include "game/table/GameRecords.h"

namespace table {

// A system note's sub id and the bytes after its head.
struct SystemNote {
    int subId = 0;
    std::vector<char> data;
};

// Each reader answers false, with a log line saying why, when the body is not a whole record of its push
// or names a chair, a card or a count out of range; out is then not to be used. The fixed records must be
// exactly their size: another length is another layout or a cut body.
bool ReadBid(const void* body, int len, tagS_AUCTION_BANKER& out);
bool ReadBidEnd(const void* body, int len, tagS_AUCTION_FINISHED& out);
bool ReadRob(const void* body, int len, tagS_ROB_BANKER& out);
bool ReadRobEnd(const void* body, int len, tagS_ROB_FINISHED& out);
// A play is exactly as long as its cards.
bool ReadPlay(const void* body, int len, tagTHROW_CARDS& out);
bool ReadPass(const void* body, int len, tagPASS_CARDS& out);
// The chair a seat-offline push names.
bool ReadSeatOffline(const void* body, int len, int& chair);
// A system note whose length word matches its body.
bool ReadSystemNote(const void* body, int len, SystemNote& out);
// The wealth record of a reply.
bool ReadWealth(const void* body, int len, tagWEALTH& out);
// The word at offset (the caller knows the body holds it).
int ReadWord(const void* body, int offset);
// Logs a push dropped for a chair or card out of range; answers false.
bool Dropped(const char* what);
// The talent records after the push's head, each as long as its own count says, cut to the body and to ten
// effects; a record of no seat is left out (and logged). False only when the head itself is cut.
bool ReadTalents(const void* body, int len, std::vector<tagTRIGGER_TALENT>& out);
// One talent record at the front of left bytes: its head, its count cut to the bytes and to ten effects,
// those effects, names terminated. Answers the bytes the record spans (all that are left when its count
// runs past them), or 0 with out not to be used when fewer than a head are left.
int ReadTalentRecord(const void* bytes, int left, tagTRIGGER_TALENT& out);

}  // namespace table
