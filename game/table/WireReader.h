// Bounded reading of a server's bytes: the cursor and the whole-record, counted and run reads that every
// reader of the table's and the modes' replies and pushes is built from.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <vector>

namespace table::wire {

// How one file of readers words a refusal in the log: "<who>: <what> of <len> bytes <verdict><why><close>".
// Each handler keeps the words its lines have always had, so a log read by a person or a script reads on.
struct Voice {
    const char* who;
    const char* verdict;
    const char* close;
};

// Reads records off a body front to back; it never reads past the body's end. A null body holds nothing
// whatever its length says.
class Cursor {
public:
    Cursor(const void* body, int len)
        : bytes_(static_cast<const char*>(body)), len_(body && len > 0 ? len : 0) {}

    int left() const { return len_ - at_; }

    // Copies the next sizeof(T) bytes into out; false, with out and the cursor unchanged, when fewer are
    // left.
    template <typename T>
    bool take(T& out) {
        if (left() < static_cast<int>(sizeof(T))) return false;
        std::memcpy(&out, bytes_ + at_, sizeof(T));
        at_ += static_cast<int>(sizeof(T));
        return true;
    }

    // Passes over the next n bytes; false, with the cursor unchanged, when n is negative or more are asked
    // than are left.
    bool skip(int n) {
        if (n < 0 || n > left()) return false;
        at_ += n;
        return true;
    }

private:
    const char* bytes_;
    int len_;
    int at_ = 0;
};

// Logs one line saying why a body of len bytes was refused; answers false so that a reader returns it.
bool refuse(const Voice& voice, const char* what, int len, const char* why, ...)
    __attribute__((format(printf, 4, 5)));
bool vrefuse(const Voice& voice, const char* what, int len, const char* why, va_list args)
    __attribute__((format(printf, 4, 0)));

// int n and n records; the first cap are kept and the rest read over. Refused (logged) when the count is
// missing, negative or more than the body holds.
template <typename T>
bool readCounted(const Voice& voice, Cursor& in, const char* what, int len, int cap, std::vector<T>& out) {
    int n = 0;
    if (!in.take(n)) return refuse(voice, what, len, "no count");
    if (n < 0) return refuse(voice, what, len, "a count of %d", n);
    if (n > in.left() / static_cast<int>(sizeof(T)))
        return refuse(voice, what, len, "a count of %d beyond the body", n);
    for (int i = 0; i < n; ++i) {
        T record{};
        in.take(record);
        if (i < cap) out.push_back(record);
    }
    return true;
}

// Records back to back up to the end, which must fall on a whole record; the first cap are kept.
template <typename T>
bool readRun(const Voice& voice, Cursor& in, const char* what, int len, int cap, std::vector<T>& out) {
    if (in.left() % static_cast<int>(sizeof(T)) != 0)
        return refuse(voice, what, len, "no whole record at its end");
    for (int i = 0; in.left() > 0; ++i) {
        T record{};
        in.take(record);
        if (i < cap) out.push_back(record);
    }
    return true;
}

// Exactly one record: another length is another layout or a cut body.
template <typename T>
bool readExact(const Voice& voice, const char* what, const void* body, int len, T& out) {
    Cursor in(body, len);
    if (len != static_cast<int>(sizeof(T)) || !in.take(out))
        return refuse(voice, what, len, "%d expected", static_cast<int>(sizeof(T)));
    return true;
}

// A record the server may lengthen: at least its size, at most the bound; the rest is not read.
template <typename T>
bool readAtLeast(const Voice& voice, const char* what, const void* body, int len, int bound, T& out) {
    Cursor in(body, len);
    T r{};
    if (len > bound) return refuse(voice, what, len, "longer than %d", bound);
    if (!in.take(r)) return refuse(voice, what, len, "%d at least", static_cast<int>(sizeof(T)));
    out = r;
    return true;
}

// The table's own checks of what a record names: a chair, a chair or -1, card ids, card ids or -1 for an
// empty place.
bool isChair(int chair);
bool chairOrNone(int chair);
bool cards(const int* ids, int n);
bool cardsOrNone(const int* ids, int n);

// A text field comes NUL-terminated whatever the server sent.
template <std::size_t N>
void terminate(char (&text)[N]) {
    text[N - 1] = 0;
}

// The bounded reads in one file's words: a file of readers holds one, bound to its Voice, and reads
// through it.
class Reader {
public:
    constexpr explicit Reader(const Voice& voice) : voice_(&voice) {}

    bool refuse(const char* what, int len, const char* why, ...) const __attribute__((format(printf, 4, 5)));

    template <typename T>
    bool readCounted(Cursor& in, const char* what, int len, int cap, std::vector<T>& out) const {
        return wire::readCounted(*voice_, in, what, len, cap, out);
    }
    template <typename T>
    bool readRun(Cursor& in, const char* what, int len, int cap, std::vector<T>& out) const {
        return wire::readRun(*voice_, in, what, len, cap, out);
    }
    template <typename T>
    bool readExact(const char* what, const void* body, int len, T& out) const {
        return wire::readExact(*voice_, what, body, len, out);
    }
    template <typename T>
    bool readAtLeast(const char* what, const void* body, int len, int bound, T& out) const {
        return wire::readAtLeast(*voice_, what, body, len, bound, out);
    }

    // The three players of a start or a restore: each at a chair, each name terminated.
    template <typename Player>
    bool playersAtTable(const char* what, int len, Player (&players)[3]) const {
        for (int c = 0; c < 3; ++c) {
            if (!isChair(players[c].Chair))
                return refuse(what, len, "a player at chair %d", players[c].Chair);
            terminate(players[c].NickName);
        }
        return true;
    }

private:
    const Voice* voice_;
};

}  // namespace table::wire
