// Bitmap-font labels: AngelCode BMFont text files (.fnt) with page pictures beside them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/render/RenderContext.h"

namespace eng {

class Texture2D;

// A parsed font; shared by every label of the same file.
class BMFontConfiguration : public Ref {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
    };
    // Null (and a log line) when the file is missing or unreadable.
    static BMFontConfiguration* cached(const std::string& fntFile);
    static void purgeCache();
    // Lets go of the fonts no label holds (their pages then go with the texture cache's sweep).
    static void purgeUnused();
    ~BMFontConfiguration() override;
    // Numbers outside sensible bounds are refused as the file is read: a bad "common" line refuses
    // the font, any other bad line is left out; either is logged under the name.
    bool parse(const std::string& text, const std::string& folder, const std::string& name = "");

    int lineHeight = 0, base = 0;
    std::map<unsigned, Glyph> glyphs;
    std::map<std::pair<unsigned, unsigned>, int> kerning;
    std::vector<Texture2D*> pages;  // retained
};

// Glyph metrics are in the font's pixels and divided by the content scale factor like pictures.
// Characters the font lacks are skipped.
class LabelBMFont : public Node {
public:
    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    ~LabelBMFont() override;
    bool initWithString(const std::string& text, const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void draw(RenderContext& context) override;
    std::string describe() const override;

private:
    void layout();
    struct Placed {
        Texture2D* page;
        Rect source;  // pixels
        Rect dest;    // points, node space
    };
    BMFontConfiguration* config_ = nullptr;
    std::string text_;
    std::vector<Placed> placed_;
};

}  // namespace eng
