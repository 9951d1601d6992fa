// Finding and opening the text font.
#include "engine/text/FontCache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Opens one font file at each requested pixel size and keeps the handles in this map until
// purge(). font() clamps the size, starts SDL_ttf when needed and asks fontPath() for the file,
// which searches once per run and remembers the answer. A failed open is stored as null, so that
// size is neither tried nor logged again before purge().
std::map<int, TTF_Font*>& fonts() {
    static std::map<int, TTF_Font*> m;
    return m;
}

std::string findFont() {
    // The variable wins over any search, and its path is taken unchecked; a wrong one shows up
    // when font() tries to open it.
    if (const char* env = std::getenv("DDZ_FONT")) return env;
    std::string result;
    if (!FcInit()) return result;
    // A CJK font first: every label may carry Chinese text.
    const char* patterns[] = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "sans-serif:lang=zh-cn",
                              "sans-serif"};
    for (const char* text : patterns) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text));
        if (!pattern) continue;
        // Fontconfig expects both substitutions before a match; they apply the user's
        // configuration and fill in what the pattern leaves open.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult res;
        FcPattern* match = FcFontMatch(nullptr, pattern, &res);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            result = reinterpret_cast<const char*>(file);
        // The file name belongs to the match, so it has been copied into result before this frees
        // it.
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        if (!result.empty()) break;
    }
    return result;
}
}  // namespace

std::string FontCache::fontPath() {
    static std::string path;
    // A flag of its own, since an empty path is a valid answer and must not start the search
    // again.
    static bool searched = false;
    if (!searched) {
        path = findFont();
        searched = true;
        FcFini();  // the answer is kept; fontconfig's own tables are not needed any more
    }
    return path;
}

TTF_Font* FontCache::font(int size) {
    if (size < 1) size = 1;
    if (size > 512) size = 512;
    auto it = fonts().find(size);
    if (it != fonts().end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("text: SDL_ttf failed: %s", TTF_GetError());
        return nullptr;
    }
    // Fonts opened without a director (measuring, placeholders in tests) are closed at exit too.
    static const bool closesAtExit = std::atexit(&FontCache::purge) == 0;
    (void)closesAtExit;
    std::string path = fontPath();
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), size, 0);
    if (!f)
        log("text: no font at %s", path.empty() ? "(none found)" : path.c_str());
    else
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    fonts()[size] = f;
    return f;
}

// Fonts close before SDL_ttf shuts down. Handles given out earlier are dead afterwards, but font()
// may be called again and starts SDL_ttf anew.
void FontCache::purge() {
    for (auto& e : fonts())
        if (e.second) TTF_CloseFont(e.second);
    fonts().clear();
    if (TTF_WasInit()) TTF_Quit();
}

}  // namespace eng
