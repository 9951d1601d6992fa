// One talent trigger of the legacy talent push: the head and its effects.
#pragma once

#include <vector>

#include "game/table/GameRecords.h"

class CBufferMy;

class CTriggerTalent {
public:
    // Takes one record off the buffer's front, as the table's talent reader reads one: the head, its count
    // and that many effects, the count cut to the bytes left and to the table's most effects (a count past
    // the bytes takes them all). False, with nothing taken and nothing changed, when fewer bytes than a
    // head are left.
    bool ReadFromBuffer(CBufferMy& buffer);
    // The table's record of the same trigger, for the talent banner the tables share.
    tagTRIGGER_TALENT ToRecord() const;

    int TalentID = 0;
    int Flash = 0;  // read when there are no effects
    int Chair = 0;
    int Unused = 0;
    int Double = 0;  // non-zero: the double picture follows the banner
    std::vector<tagTALENT_EFFECT> Effects;
};
