// TrueType fonts by size: the system CJK font found through fontconfig stands in for every name.
#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontCache {
public:
    // Path of the font used for every font name ("Arial" included); "" when none is installed.
    static std::string fontPath();
    // Opened on first use and kept; null when no font can be opened.
    static TTF_Font* font(int pixelSize);
    // Closes every font (the director's teardown).
    static void purge();
};

}  // namespace eng
