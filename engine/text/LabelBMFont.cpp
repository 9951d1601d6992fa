// Bitmap-font labels.
#include "engine/text/LabelBMFont.h"

#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/TextLines.h"
#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {
// Reads bitmap-font descriptions and lays out text with them. This map shares one parsed
// configuration per file name and holds a reference to each, while every label holds another.
// parse() turns the description's lines into page textures, glyphs and kerning pairs, refusing
// numbers outside fixed bounds. A label decodes its UTF-8 text and layout() turns it into a list
// of placed rectangles, which draw() only replays. Layout therefore runs again whenever the text
// changes.
std::map<std::string, BMFontConfiguration*>& configs() {
    static std::map<std::string, BMFontConfiguration*> m;
    return m;
}

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        // The text before '=' may still carry the line's tag: for "char id=65" it is "char id",
        // and only the part after the last space, "id", is the key.
        std::size_t sp = key.rfind(' ');
        if (sp != std::string::npos) key = key.substr(sp + 1);
        std::size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            std::size_t close = line.find('"', v + 1);
            // An unclosed quote takes the rest of the line as its value. Quotes let a value hold
            // spaces, as in file="my font.png".
            if (close == std::string::npos) close = line.size();
            value = line.substr(v + 1, close - v - 1);
            i = close + 1;
        } else {
            std::size_t end = line.find(' ', v);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v, end - v);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

// A field's integer within [low, high]; a missing field reads 0. False for a text that is not
// wholly an integer and for a value out of range, with the field noted for the log.
struct FieldReader {
    // A reference, so the reader must not outlive the map of its line.
    const std::map<std::string, std::string>& fields;
    std::string bad;  // "key=value" of the first field refused
    int get(const char* key, long low, long high) {
        auto it = fields.find(key);
        long v = 0;
        if (it != fields.end()) {
            char* end = nullptr;
            errno = 0;
            v = std::strtol(it->second.c_str(), &end, 10);
            // Bad text is turned into a value just above the range, so the check below refuses it
            // in the same way as a number that is too large.
            if (it->second.empty() || *end != '\0' || errno == ERANGE) v = high + 1;
        }
        if (v < low || v > high) {
            if (bad.empty()) bad = std::string(key) + "=" + (it == fields.end() ? "" : it->second);
            return 0;
        }
        return static_cast<int>(v);
    }
};

// Sensible bounds of a font's numbers, in font pixels: sizes and offsets well within a page,
// places within the largest picture, so that no layout sum can overflow.
constexpr long kMaxGlyphSize = 1024;
constexpr long kMaxPagePixel = static_cast<long>(kMaxPictureSide);
constexpr long kMaxLineHeight = 4096;
constexpr long kMaxCodePoint = 0x10FFFF;
// Page ids come from the file and size the pages vector, so this also bounds that allocation.
constexpr int kMaxPages = 64;

// Decodes UTF-8 by the lead byte's length. For E4 B8 AD the length is 3 and the mask 0x0F leaves
// 4; adding six bits twice gives 0x138, then 0x4E2D. Continuation bytes are not checked.
std::vector<unsigned> codepoints(const std::string& s) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut off at the end of the text is dropped instead of read past the end.
        if (i + len > s.size()) break;
        unsigned cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}
}  // namespace

// The returned pointer is borrowed from the cache, so a caller that keeps it must retain it.
// Failures are not cached, and the next request tries the file again.
BMFontConfiguration* BMFontConfiguration::cached(const std::string& file) {
    auto it = configs().find(file);
    if (it != configs().end()) return it->second;
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) {
        log("bitmap font %s: file not found", file.c_str());
        return nullptr;
    }
    auto slash = full.find_last_of('/');
    // Keeps the trailing slash, since parse() puts page file names straight behind it:
    // "/a/b/x.fnt" gives "/a/b/".
    std::string folder = slash == std::string::npos ? "" : full.substr(0, slash + 1);
    BMFontConfiguration* c = new BMFontConfiguration();
    if (!c->parse(FileUtils::getInstance().getStringFromFile(full), folder, file)) {
        log("bitmap font %s: unreadable", file.c_str());
        // Goes through release so that the destructor lets go of the pages parsed before the
        // failure.
        c->release();
        return nullptr;
    }
    configs()[file] = c;
    return c;
}

// Drops only the cache's references; a configuration still held by a label lives until that label
// goes.
void BMFontConfiguration::purgeCache() {
    for (auto& e : configs()) e.second->release();
    configs().clear();
}

void BMFontConfiguration::purgeUnused() {
    for (auto it = configs().begin(); it != configs().end();) {
        // A count of 1 is the cache's own reference, so anything above it means the font is in
        // use.
        if (it->second->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        it->second->release();
        it = configs().erase(it);
    }
}

BMFontConfiguration::~BMFontConfiguration() {
    for (Texture2D* t : pages)
        if (t) t->release();
}

// Succeeds only with a valid common line and at least one page entry. Other bad lines are dropped
// whole and summed up in one log line at the end.
bool BMFontConfiguration::parse(const std::string& text, const std::string& folder, const std::string& name) {
    TextLines lines(text);
    std::string line;
    bool sawCommon = false;
    int lineNo = 0, refused = 0, firstRefusedLine = 0;
    std::string firstRefused;
    while (lines.next(line)) {
        ++lineNo;
        auto f = fields(line);
        FieldReader r{f, {}};
        // The space in each tag matters: "char " must not match a "chars count=..." line.
        if (line.compare(0, 7, "common ") == 0) {
            const int height = r.get("lineHeight", 0, kMaxLineHeight);
            const int b = r.get("base", -kMaxLineHeight, kMaxLineHeight);
            if (r.bad.empty()) {
                lineHeight = height;
                base = b;
                sawCommon = true;
            } else {
                // Nothing can be laid out without the line height: the font is refused.
                log("bitmap font %s: line %d: %s is out of range", name.c_str(), lineNo, r.bad.c_str());
                return false;
            }
        } else if (line.compare(0, 5, "page ") == 0) {
            const int id = r.get("id", 0, kMaxPages - 1);
            if (r.bad.empty()) {
                // Pages may come in any order; ids not seen yet are filled with null, which the
                // destructor and layout() both expect.
                if (pages.size() <= static_cast<std::size_t>(id)) pages.resize(id + 1, nullptr);
                Texture2D* t = Director::getInstance()->getTextureCache()->addImage(folder + f["file"]);
                // The new texture is retained before the old one is released, so a page line
                // repeated with the same picture cannot drop its last reference in between.
                if (t) t->retain();
                if (pages[id]) pages[id]->release();
                // May be null when the picture did not load. The page still counts, and its glyphs
                // take up width without being drawn.
                pages[id] = t;
            }
        } else if (line.compare(0, 5, "char ") == 0) {
            Glyph g;
            const int id = r.get("id", 0, kMaxCodePoint);
            g.x = r.get("x", 0, kMaxPagePixel);
            g.y = r.get("y", 0, kMaxPagePixel);
            g.width = r.get("width", 0, kMaxGlyphSize);
            g.height = r.get("height", 0, kMaxGlyphSize);
            g.xoffset = r.get("xoffset", -kMaxGlyphSize, kMaxGlyphSize);
            g.yoffset = r.get("yoffset", -kMaxGlyphSize, kMaxGlyphSize);
            g.xadvance = r.get("xadvance", -kMaxGlyphSize, kMaxGlyphSize);
            g.page = r.get("page", 0, kMaxPages - 1);
            // A glyph with even one refused number is left out, rather than stored with that
            // number as 0.
            if (r.bad.empty()) glyphs[static_cast<unsigned>(id)] = g;
        } else if (line.compare(0, 8, "kerning ") == 0) {
            const int first = r.get("first", 0, kMaxCodePoint);
            const int second = r.get("second", 0, kMaxCodePoint);
            const int amount = r.get("amount", -kMaxGlyphSize, kMaxGlyphSize);
            if (r.bad.empty())
                kerning[{static_cast<unsigned>(first), static_cast<unsigned>(second)}] = amount;
        }
        if (!r.bad.empty()) {
            // Only the first refusal is kept in detail, so a badly broken file does not flood the
            // log.
            if (refused++ == 0) {
                firstRefused = r.bad;
                firstRefusedLine = lineNo;
            }
        }
    }
    if (refused > 0)
        log("bitmap font %s: refused %d line(s) with values out of range, the first at line %d (%s)",
            name.c_str(), refused, firstRefusedLine, firstRefused.c_str());
    return sawCommon && !pages.empty();
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fnt) {
    LabelBMFont* l = new LabelBMFont();
    if (!l->initWithString(text, fnt)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelBMFont::~LabelBMFont() {
    // Null when initWithString failed, as create() then deletes the half-made label.
    if (config_) config_->release();
}

bool LabelBMFont::initWithString(const std::string& text, const std::string& fnt) {
    config_ = BMFontConfiguration::cached(fnt);
    if (!config_) return false;
    // The label's own reference keeps the glyphs and page textures alive through purgeCache().
    config_->retain();
    anchor_ = Point(0.5f, 0.5f);
    cascadeColor_ = cascadeOpacity_ = true;
    text_ = text;
    layout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

// Moves a pen along each line in font pixels and divides by the content scale factor only when
// storing results. The configuration must be set before the call.
void LabelBMFont::layout() {
    raiseFrameChange();
    placed_.clear();
    float f = Director::getInstance()->getContentScaleFactor();
    std::vector<unsigned> cps = codepoints(text_);
    // Starts at one, so an empty text still has the height of a line, and a trailing newline adds
    // another.
    int lines = 1;
    for (unsigned cp : cps)
        if (cp == '\n') ++lines;
    // In float: the line count is bounded only by the text's length.
    float totalH = static_cast<float>(config_->lineHeight) * static_cast<float>(lines);
    float x = 0, widest = 0;
    int line = 0;
    unsigned prev = 0;
    for (unsigned cp : cps) {
        if (cp == '\n') {
            widest = std::max(widest, x);
            x = 0;
            ++line;
            // No kerning pair may reach across a line break.
            prev = 0;
            continue;
        }
        auto it = config_->glyphs.find(cp);
        // A character the font lacks takes no width and leaves prev alone, so its neighbours are
        // kerned as if they touched.
        if (it == config_->glyphs.end()) continue;
        const BMFontConfiguration::Glyph& g = it->second;
        auto k = config_->kerning.find({prev, cp});
        if (k != config_->kerning.end()) x += static_cast<float>(k->second);
        Texture2D* page = g.page >= 0 && static_cast<std::size_t>(g.page) < config_->pages.size()
                              ? config_->pages[static_cast<std::size_t>(g.page)]
                              : nullptr;
        // A glyph without area, such as a space, is not placed but still moves the pen below.
        if (page && g.width > 0 && g.height > 0) {
            // Font offsets count down from the line's top while the label's y grows upwards, hence
            // the subtraction. With line height 32 and two lines totalH is 64; a glyph on the
            // second line with yoffset 4 has its top at 64 - 36 = 28. At height 20 its bottom is
            // 8, stored as 4 when the scale factor is 2.
            float top = totalH - (static_cast<float>(line) * static_cast<float>(config_->lineHeight) +
                                  static_cast<float>(g.yoffset));
            placed_.push_back(
                Placed{page,
                       Rect(static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.width),
                            static_cast<float>(g.height)),
                       Rect((x + g.xoffset) / f, (top - g.height) / f, g.width / f, g.height / f)});
        }
        x += static_cast<float>(g.xadvance);
        prev = cp;
    }
    // The last line has no newline after it, so its width is counted here.
    widest = std::max(widest, x);
    setContentSize(Size(widest / f, totalH / f));
}

// Uses the colour and opacity from the context at draw time, so changing those needs no new
// layout.
void LabelBMFont::draw(RenderContext& context) {
    for (const Placed& p : placed_)
        context.drawTextureIn(p.page, p.source, p.dest, false, false, context.displayedColor,
                              context.displayedOpacity, BlendFunc());
}

std::string LabelBMFont::describe() const {
    // Cuts the first five characters of the base text to put the label's own name and text in
    // front; substr throws if Node::describe() is ever shorter than that.
    return "LabelBMFont \"" + text_ + "\" " + Node::describe().substr(5);
}

}  // namespace eng
