// libFuzzer target: the payload buffer driven by a script of writes and reads, against a plain string as the
// model.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/platform/CBufferMy.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Runs the input as a list of operations on the buffer and repeats each on a string that serves as
// the model. After every operation same compares length, content and capacity, so a difference
// shows at the step that caused it. Writes append to the model and reads erase from its front;
// growing or releasing storage leaves it untouched, so those steps must keep the unread bytes.
void same(const CBufferMy& b, const std::string& model) {
    fuzz::check(b.GetBufferLen() == model.size(), "the buffer holds as many bytes as written and not read");
    fuzz::check(model.empty() || std::memcmp(b.GetBuffer(), model.data(), model.size()) == 0,
                "the buffer holds the bytes written and not read");
    fuzz::check(b.GetCapacity() >= b.GetBufferLen(), "the storage holds the bytes");
}

// A read of n bytes as the buffer promises it: what is stored, then zeros; only those copied go.
void read(CBufferMy& b, std::string& model, uint32_t n, bool noCheck) {
    // The filler is not zero, so a missing zero-fill shows, and the 16 guard bytes reveal a write
    // past n. With 3 bytes stored and n = 8, bytes 0..2 are data, 3..7 zeros and 8..23 the guard.
    std::string dst(n, '\x5a');
    std::string guard(16, '\x7e');
    std::string room = dst + guard;
    uint32_t got = noCheck ? b.ReadNoCheck(&room[0], n) : b.Read(&room[0], n);
    uint32_t copied = n < model.size() ? n : static_cast<uint32_t>(model.size());
    fuzz::check(got == copied, "a read reports the bytes copied");
    fuzz::check(room.compare(0, copied, model, 0, copied) == 0, "a read copies the front bytes");
    fuzz::check(room.compare(copied, n - copied, std::string(n - copied, '\0')) == 0,
                "a short read zero-fills");
    fuzz::check(room.compare(n, guard.size(), guard) == 0, "a read stays within its room");
    model.erase(0, copied);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reader in(data, size);
    CBufferMy b;
    std::string model;
    while (!in.empty()) {
        uint8_t op = in.byte();
        // The range is 0..4095. An op of 0x25 selects case 2 and, followed by a byte of 1, reads 1
        // * 16 + 2 = 18 bytes.
        uint32_t n = in.byte() * 16u + (op >> 4);
        switch (op % 7) {
            case 0:
            case 1: {
                std::string piece = in.piece(255);
                uint32_t wrote = b.Write(piece.data(), static_cast<uint32_t>(piece.size()));
                fuzz::check(wrote == piece.size(), "a write takes every byte");
                model += piece;
                break;
            }
            case 2:
                read(b, model, n, false);
                break;
            case 3:
                read(b, model, n, true);
                break;
            case 4: {
                int32_t length = 0;
                // The four added zeros stand in for the missing bytes when fewer than 4 are
                // stored.
                std::memcpy(&length, (model + std::string(4, '\0')).data(), 4);
                model.erase(0, model.size() < 4 ? model.size() : 4);
                fuzz::check(b.ReadString() == length, "a text's length is read");
                // A negative length drops everything left. A stored length of 2 followed by "abc"
                // leaves "c"; a length beyond the end is cut to what is there.
                size_t skipped = length < 0 ? model.size() : static_cast<size_t>(length);
                model.erase(0, skipped < model.size() ? skipped : model.size());
                break;
            }
            case 5:
                fuzz::check(b.ReAllocateBuffer(n) >= n, "storage grows on request");
                break;
            case 6:
                b.DeAllocateBuffer(n);
                break;
        }
        same(b, model);
    }
    return 0;
}
