// Readers of the talent push and the system note: every read stays inside the bytes received.
#include "game/modes/offline/TableReaders.h"

#include <cstring>

// Copies records out of raw message bodies, bounding each copy by the bytes left so that a wrong
// length or count cannot lead past the end. Talent records are appended to the caller's vector,
// which is not cleared first.
int ReadTalentPush(const void* body, int len, std::vector<tagTRIGGER_TALENT>& out) {
    if (!body || len <= TABLE_TALENT_PUSH_HEAD) return 0;
    const char* p = static_cast<const char*>(body);
    int at = TABLE_TALENT_PUSH_HEAD;
    int found = 0;
    while (at < len) {
        tagTRIGGER_TALENT rec;
        std::memset(&rec, 0, sizeof(rec));
        const int avail = len - at;
        const int head = avail < TABLE_TALENT_HEAD ? avail : TABLE_TALENT_HEAD;
        std::memcpy(&rec, p + at, static_cast<size_t>(head));
        const int announced = rec.Count;
        int n = announced < 0 ? 0 : announced;
        if (n > TABLE_TALENT_MAX_EFFECTS) n = TABLE_TALENT_MAX_EFFECTS;
        // With 100 bytes left and 2 effects, 88 are wanted but 76 remain after the head, so the
        // last 12 stay zero.
        const int want = TABLE_TALENT_EFFECT * n;
        const int have = avail - head < want ? avail - head : want;
        if (have > 0) std::memcpy(rec.Effects, p + at + head, static_cast<size_t>(have));
        rec.Count = n;
        for (int i = 0; i < n; ++i) rec.Effects[i].Name[sizeof(rec.Effects[i].Name) - 1] = '\0';
        out.push_back(rec);
        ++found;
        // Steps by the announced count, not the capped one: 12 effects skip 24 + 44 * 12 = 552
        // bytes. The 64-bit sum keeps a huge count from overflowing.
        const long long full =
            TABLE_TALENT_HEAD + static_cast<long long>(TABLE_TALENT_EFFECT) * (announced < 0 ? 0 : announced);
        if (announced < 0 || full > avail) break;
        at += static_cast<int>(full);
    }
    return found;
}

int IsTableNote(int subId) {
    return subId >= TABLE_NOTE_FIRST && subId <= TABLE_NOTE_LAST ? 1 : 0;
}

int ReadNoteChair(const void* body, int len, int& chair) {
    if (!body || len < static_cast<int>(sizeof(tagTABLE_NOTE_HEAD))) return 0;
    tagTABLE_NOTE_HEAD head;
    std::memcpy(&head, body, sizeof(head));
    const int data = len - static_cast<int>(sizeof(head));
    // Both the announced length and the bytes present must cover the int.
    if (head.Length < 4 || data < 4) return 0;
    std::memcpy(&chair, static_cast<const char*>(body) + sizeof(head), sizeof(int));
    return 1;
}
