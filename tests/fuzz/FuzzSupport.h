// What the fuzz targets share: property checks that stop the run, a scratch folder, whole-file writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A property that does not hold is a finding like a crash: it is printed and the run aborts, so
// libFuzzer keeps the input and a replay fails.
void check(bool holds, const char* what);

// A folder of the system's temporary directory for this process, removed when it exits.
const std::string& scratchDir();
// Removes everything in the scratch folder (what an earlier input left, damaged copies kept aside
// included), so each input starts from the same files.
void emptyScratch();
// scratchDir() + "/" + name.
std::string scratchFile(const std::string& name);

// Replaces the file's content; false when it cannot be written.
bool writeFile(const std::string& path, const void* data, size_t size);
bool writeFile(const std::string& path, const std::string& text);
// The whole file; empty when missing.
std::string readFile(const std::string& path);

// A server reply as the reply targets read their input: the request id, the result, then the body, in a
// buffer of its own size so that a read past it is seen.
struct Reply {
    int id = 0, result = 0;
    std::vector<char> body;
    // Null for an empty body.
    void* bytes() { return body.empty() ? nullptr : body.data(); }
    int len() const { return static_cast<int>(body.size()); }
};
// False, and nothing to run, below 8 bytes or above 64 KiB.
bool takeReply(const uint8_t* data, size_t size, Reply& out);

// Takes the input apart: a byte, or a piece of at most max bytes whose length the next byte gives.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    std::string piece(size_t max);
    // As piece, with a two-byte length.
    std::string bigPiece(size_t max);
    std::string rest();

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
