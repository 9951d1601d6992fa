// The updater's package check, streamed through the MD5, and its file helpers.
#include "game/lobby/update/UpdateFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "game/network/ZubMD5.h"

namespace updatefiles {

bool isMd5Text(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string fileMd5(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::string();
    MD5_CTX ctx;
    ZubMD5Init(&ctx, nullptr);
    std::vector<unsigned char> piece(64 * 1024);
    bool failed = false;
    for (;;) {
        const std::size_t n = std::fread(piece.data(), 1, piece.size(), file);
        if (n > 0) ZubMD5Update(&ctx, piece.data(), static_cast<uint32_t>(n));
        // A short read means the end of the file or an error, and ferror tells them apart. A file
        // of exactly 64 KiB takes a second read, which returns 0 and ends the loop.
        if (n < piece.size()) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed) return std::string();
    ZubMD5Final(&ctx);
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : ctx.digest) {
        // High half first: the byte 0xa7 becomes "a7", so 16 digest bytes give 32 characters.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

bool checkMD5(const std::string& path, const std::string& expected) {
    // An empty or upper-case expected value is refused before the file is read, which also saves
    // hashing a large package for nothing.
    if (!isMd5Text(expected)) return false;
    const std::string md5 = fileMd5(path);
    return !md5.empty() && md5 == expected;
}

bool exists(const std::string& path) {
    struct stat st;
    // A directory of that name does not count as the file.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void remove(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

}  // namespace updatefiles
