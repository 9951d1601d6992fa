// Readers of the table's talent push and system note bodies, which arrive from a peer and are checked here.
#pragma once

#include <vector>

#include "game/modes/offline/TableRecords.h"

// Splits a talent push (a 20-byte head, then records back to back) into its records. A record cut short by
// the end of the body is handed on with its missing bytes zero and ends the reading; a record announcing
// more than 10 effects keeps its first 10. Answers the number of records.
int ReadTalentPush(const void* body, int len, std::vector<tagTRIGGER_TALENT>& out);

// 1 when a system note of this sub id concerns the table (19840324..19840332); others are dropped.
int IsTableNote(int subId);

// The chair carried by a system note's data; 0 and chair untouched when the data is shorter than one int.
int ReadNoteChair(const void* body, int len, int& chair);
