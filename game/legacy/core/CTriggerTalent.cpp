// One talent trigger taken off a buffer by the table's reading of one talent record.
#include "game/legacy/core/CTriggerTalent.h"

#include <cstring>
#include <vector>

#include "game/platform/CBufferMy.h"
#include "game/table/PushReaders.h"

bool CTriggerTalent::ReadFromBuffer(CBufferMy& buffer) {
    tagTRIGGER_TALENT record;
    // ReadTalentRecord parses the bytes where they lie and answers how many the record used, so
    // the buffer has not moved yet when 0 sends this back.
    const int taken =
        table::ReadTalentRecord(buffer.GetBuffer(), static_cast<int>(buffer.GetBufferLen()), record);
    if (taken == 0) return false;
    // The same number of bytes is read into a throwaway vector just to move the buffer on to the
    // next record.
    std::vector<char> spent(static_cast<std::size_t>(taken));
    buffer.Read(spent.data(), static_cast<uint32_t>(taken));
    TalentID = record.TalentID;
    Flash = record.Flash;
    Chair = record.Chair;
    Unused = record.Unused;
    Double = record.Double;
    Effects.assign(record.Effects, record.Effects + record.Count);
    return true;
}

tagTRIGGER_TALENT CTriggerTalent::ToRecord() const {
    tagTRIGGER_TALENT record;
    std::memset(&record, 0, sizeof record);
    record.TalentID = TalentID;
    record.Flash = Flash;
    record.Chair = Chair;
    record.Unused = Unused;
    record.Double = Double;
    // The record holds a fixed array while Effects can be any length, so the surplus is left out
    // and Count names only the effects copied; the slots after them stay zero from the memset.
    const int n = static_cast<int>(Effects.size()) < table::kTalentMaxEffects
                      ? static_cast<int>(Effects.size())
                      : table::kTalentMaxEffects;
    for (int i = 0; i < n; ++i) record.Effects[i] = Effects[static_cast<std::size_t>(i)];
    record.Count = n;
    return record;
}
