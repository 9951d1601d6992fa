// What the fuzz targets share.
#include "tests/fuzz/FuzzSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace {

// Gives the fuzz targets their failure check, a private scratch folder, whole-file access and a
// reader that cuts the input into pieces. The first scratchDir call makes the folder, notes the
// process that owns it and registers its removal at exit; later calls return the same path. A
// failed check aborts, which skips exit handlers, so the folder then stays on disk.
void removeTree(const std::string& path) {
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            std::string child = path + "/" + name;
            struct stat st;
            // lstat does not follow links, so a link to a folder is unlinked itself and the tree
            // behind it is left alone.
            if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                removeTree(child);
            else
                unlink(child.c_str());
        }
        closedir(d);
    }
    rmdir(path.c_str());
}

// Never deleted, so the exit handler can still read the path.
std::string* g_scratch = nullptr;
pid_t g_owner = 0;

void removeScratch() {
    // A forked child (libFuzzer's -fork) leaves the folder to the process that made it.
    if (g_scratch && getpid() == g_owner) removeTree(*g_scratch);
}

}  // namespace

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property does not hold: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

const std::string& scratchDir() {
    if (!g_scratch) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's, so the
        // string must be writable and afterwards holds the real path.
        std::string pattern = std::string(tmp && *tmp ? tmp : P_tmpdir) + "/ddz_fuzzXXXXXX";
        char* made = mkdtemp(&pattern[0]);
        check(made != nullptr, "a scratch folder can be made");
        g_scratch = new std::string(pattern);
        g_owner = getpid();
        std::atexit(removeScratch);
    }
    return *g_scratch;
}

void emptyScratch() {
    const std::string& dir = scratchDir();
    removeTree(dir);
    // The path stays the same, so references from scratchDir remain valid. If something could not
    // be removed, mkdir fails here and the run stops.
    check(mkdir(dir.c_str(), 0700) == 0, "the scratch folder is made again");
}

std::string scratchFile(const std::string& name) {
    return scratchDir() + "/" + name;
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose comes first so the file is closed even after a short write; its result counts because
    // buffered bytes may only fail on the flush.
    return std::fclose(f) == 0 && ok;
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, text.data(), text.size());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Reader::piece(size_t max) {
    size_t n = byte();
    if (n > max) n = max;
    // pos_ never passes size_, so the subtraction cannot wrap. A length byte of 200 with max 40
    // and 10 bytes left gives 10.
    if (n > size_ - pos_) n = size_ - pos_;
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
}

std::string Reader::bigPiece(size_t max) {
    size_t n = byte();
    // Low byte first: 0x10 then 0x02 asks for 528 bytes.
    n |= static_cast<size_t>(byte()) << 8;
    if (n > max) n = max;
    if (n > size_ - pos_) n = size_ - pos_;
    std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
}

std::string Reader::rest() {
    std::string out(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
    pos_ = size_;
    return out;
}

bool takeReply(const uint8_t* data, size_t size, Reply& out) {
    // The limit includes the 8 header bytes, so a body has at most 65528; exactly 8 bytes is a
    // reply with an empty body.
    if (size < 8 || size > (1u << 16)) return false;
    std::memcpy(&out.id, data, 4);
    std::memcpy(&out.result, data + 4, 4);
    out.body.assign(data + 8, data + size);
    return true;
}

}  // namespace fuzz
