// Byte-level helpers of the modes' reader tests: writing a server's body at its offsets, and damaging one
// (a word changed, a byte short or long, cut).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace tabletest {

using Bytes = std::vector<char>;

// Grows the body with zeros when the word would pass its end and never shrinks it, so fields can
// be written in any order: a put at 8 into an empty body leaves 12 bytes, the first eight zero.
inline void put(Bytes& b, std::size_t at, int value) {
    if (b.size() < at + 4) b.resize(at + 4);
    std::memcpy(b.data() + at, &value, 4);
}
inline void put64(Bytes& b, std::size_t at, long long value) {
    if (b.size() < at + 8) b.resize(at + 8);
    std::memcpy(b.data() + at, &value, 8);
}
// Writes the characters alone, with no terminator or length; bytes already standing after them
// stay.
inline void putText(Bytes& b, std::size_t at, const std::string& text) {
    if (b.size() < at + text.size()) b.resize(at + text.size());
    std::memcpy(b.data() + at, text.data(), text.size());
}
inline void append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}
inline void appendWord(Bytes& b, int value) {
    put(b, b.size(), value);
}

// A word that does not fit whole reads as zero, so zero can also mean "past the end".
inline int WordAt(const Bytes& b, std::size_t at) {
    int value = 0;
    if (at + 4 <= b.size()) std::memcpy(&value, b.data() + at, 4);
    return value;
}
// Works on a copy, so one good body can serve many damaged cases. Unlike put it never grows the
// body: a word that does not fit leaves the copy unchanged.
inline Bytes WithWord(Bytes b, std::size_t at, int value) {
    if (at + 4 <= b.size()) std::memcpy(b.data() + at, &value, 4);
    return b;
}
inline Bytes WithDouble(Bytes b, std::size_t at, double value) {
    if (at + 8 <= b.size()) std::memcpy(b.data() + at, &value, 8);
    return b;
}
inline Bytes Shorter(Bytes b) {
    if (!b.empty()) b.pop_back();
    return b;
}
inline Bytes Longer(Bytes b, std::size_t extra = 1) {
    b.insert(b.end(), extra, 0);
    return b;
}
inline Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

}  // namespace tabletest
