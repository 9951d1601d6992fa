// GBK <-> UTF-8 conversion of game texts over the converter registry.
#include "game/platform/Charset.h"

#include <cstdlib>
#include <cstring>

#include "game/platform/WE_CSC.h"

namespace {

// Each direction's registry is made on first use and kept; main thread only.
void* s_Gb2Utf8Csc = nullptr;
void* s_Utf82GbCsc = nullptr;
WE_CSC_Function s_Gb2Utf8Fwcc = nullptr;
WE_CSC_Function s_Utf82GbFwcc = nullptr;

}  // namespace

namespace Charset {

std::string convertText(int kind, const char* text, long limit) {
    const bool toUtf8 = kind == 1;
    void*& handle = toUtf8 ? s_Gb2Utf8Csc : s_Utf82GbCsc;
    WE_CSC_Function& fn = toUtf8 ? s_Gb2Utf8Fwcc : s_Utf82GbFwcc;
    if (!handle) {
        if (WE_CSC_Create(&handle) != 0) {
            handle = nullptr;
            return std::string();
        }
        fn = toUtf8 ? WE_CSC_FindFunctionByVal(handle, WE_CSC_GBK, WE_CSC_UTF8)
                    : WE_CSC_FindFunctionByVal(handle, WE_CSC_UTF8, WE_CSC_GBK);
    }
    if (!fn || !text || limit <= 0) return std::string();
    const void* nul = std::memchr(text, 0, static_cast<std::size_t>(limit));
    long n = nul ? static_cast<long>(static_cast<const char*>(nul) - text) : limit;
    if (n == 0) return std::string();

    long produced = 0;
    if (fn(handle, text, &n, nullptr, &produced) != 1 || produced <= 0) return std::string();
    char* out = static_cast<char*>(std::malloc(static_cast<std::size_t>(produced) + 1));
    if (!out) return std::string();
    out[produced] = 0;
    long room = produced;
    std::string result;
    if (fn(handle, text, &n, out, &room) == 1 && room > 0) {
        // Like a C string built from the buffer, the text ends at its first NUL.
        result.assign(out, strnlen(out, static_cast<std::size_t>(room)));
    }
    std::free(out);
    return result;
}

eng::String* convert(int kind, const char* text, long limit) {
    return eng::String::create(convertText(kind, text, limit));
}

void purgeCharset() {
    WE_CSC_Delete(&s_Gb2Utf8Csc);
    WE_CSC_Delete(&s_Utf82GbCsc);
    s_Gb2Utf8Fwcc = nullptr;
    s_Utf82GbFwcc = nullptr;
}

}  // namespace Charset
