// TrueType labels.
#include "engine/text/LabelTTF.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/text/FontCache.h"

namespace eng {

namespace {

// Turns a label's text into lines and then into one texture. Changing the text or size runs layout
// at once, which wraps, measures and sizes the node and marks the texture stale; changing the
// horizontal alignment marks it stale without a new layout. The picture is made later, in draw,
// through renderTexture, which reuses the lines and widths that layout stored. wrapText knows
// nothing of fonts: it measures through a callback, for which layout passes textWidth and the
// font.
int pixelSize(float size) {
    // Halves round away from zero, so 12.5 asks for 13, and a tiny size such as 0.3 is raised to
    // 1.
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Without a font, or when measuring fails, the width is 0, so wrapText finds no overflow and
// breaks just at newlines.
float textWidth(const std::string& s, void* ctx) {
    TTF_Font* font = static_cast<TTF_Font*>(ctx);
    if (!font || s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Length of the UTF-8 sequence starting with this byte (1 for stray bytes).
std::size_t seqLength(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

unsigned codepointAt(const std::string& s, std::size_t i, std::size_t len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (len == 1) return c;
    // The mask strips the length bits of the lead byte: for len 3 it is 0x0F. E4 BD A0 gives 4,
    // then 0x13D, then 0x4F60.
    unsigned cp = c & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len && i + k < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

// U+2E80 is where the CJK blocks begin. Everything above it counts too, emoji included.
bool isWide(unsigned cp) {
    return cp >= 0x2E80;
}

}  // namespace

std::vector<std::string> wrapText(const std::string& source, float maxWidth,
                                  float (*width)(const std::string&, void*), void* ctx) {
    // Texts written for other systems break lines with "\r\n" or a lone '\r': one break each, never a
    // character of its own (the font has no glyph for it).
    std::string text;
    text.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        // A '\r' before '\n' is dropped because the '\n' itself is copied next: "a\r\nb\rc"
        // becomes "a\nb\nc".
        if (source[i] != '\r') {
            text.push_back(source[i]);
        } else if (i + 1 >= source.size() || source[i + 1] != '\n') {
            text.push_back('\n');
        }
    }
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (maxWidth <= 0) {
            out.push_back(para);
        } else {
            // Greedy: extend the line unit by unit; break at the last opportunity when it overflows.
            std::string line;
            // With one unit per character and maxWidth 4, "ab cd" sets this to 3 after the space.
            // "ab cd" measures 5 at the 'd', so "ab" goes out and "c" is carried over to become
            // "cd".
            std::size_t lastBreak = std::string::npos;  // in `line`: where the next line may start
            std::size_t i = 0;
            while (i < para.size()) {
                // Capped at the bytes left, so a sequence cut off at the end of the paragraph is
                // not read past it.
                std::size_t len = std::min(seqLength(static_cast<unsigned char>(para[i])), para.size() - i);
                unsigned cp = codepointAt(para, i, len);
                // A line may also end just before a wide character, even when a Latin word
                // precedes it without a space.
                if (isWide(cp) && !line.empty()) lastBreak = line.size();
                std::string candidate = line + para.substr(i, len);
                // An empty line takes any character, however wide, so the loop gets on even when
                // maxWidth is below one glyph. A space may hang over the edge, which keeps it from
                // opening the next line.
                if (!line.empty() && width(candidate, ctx) > maxWidth && cp != ' ') {
                    if (lastBreak != std::string::npos && lastBreak > 0) {
                        std::string head = line.substr(0, lastBreak);
                        std::string tail = line.substr(lastBreak);
                        while (!head.empty() && head.back() == ' ') head.pop_back();
                        out.push_back(head);
                        line = tail;
                    } else {
                        // A single word longer than the line has no break opportunity and is cut
                        // between characters.
                        out.push_back(line);
                        line.clear();
                    }
                    lastBreak = std::string::npos;
                    if (isWide(cp) && !line.empty()) lastBreak = line.size();
                    line += para.substr(i, len);
                } else {
                    line = candidate;
                }
                if (cp == ' ') lastBreak = line.size();
                if (isWide(cp)) lastBreak = line.size();
                i += len;
            }
            out.push_back(line);
        }
        // The last paragraph is pushed before this test, so empty text yields one empty line, and
        // a final '\n' yields an empty line after it.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

// Lines are centred here, although the member's own default is Left; it shows once the text has
// several lines.
LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float size) {
    return create(text, font, size, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float size, const Size& dim,
                           TextHAlignment h) {
    return create(text, font, size, dim, h, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& font, float size, const Size& dim,
                           TextHAlignment h, TextVAlignment v) {
    LabelTTF* l = new LabelTTF();
    if (!l->initWithString(text, font, size, dim, h, v)) {
        delete l;
        return nullptr;
    }
    // The caller gets an autoreleased label and must retain it or add it to a parent to keep it.
    l->autorelease();
    return l;
}

LabelTTF::~LabelTTF() = default;

bool LabelTTF::initWithString(const std::string& text, const std::string& font, float size, const Size& dim,
                              TextHAlignment h, TextVAlignment v) {
    fontName_ = font;
    // A size of zero or less falls back to 12. All style fields are set before layout, which reads
    // them.
    fontSize_ = size > 0 ? size : 12;
    dimensions_ = dim;
    hAlign_ = h;
    vAlign_ = v;
    text_ = text;
    layout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // The early return spares a new texture; ControlButton sets its caption again on each of its
    // layouts and relies on this.
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelTTF::setFontSize(float size) {
    if (size <= 0 || size == fontSize_) return;
    fontSize_ = size;
    layout();
}

// Alignment moves lines inside the box but changes neither wrapping nor size, so a new texture is
// enough.
void LabelTTF::setHorizontalAlignment(TextHAlignment a) {
    if (hAlign_ == a) return;
    raiseFrameChange();
    hAlign_ = a;
    textureDirty_ = true;
}

float LabelTTF::measureWidth(const std::string& text, float size) {
    return textWidth(text, FontCache::font(pixelSize(size)));
}

float LabelTTF::lineHeight(float size) {
    TTF_Font* f = FontCache::font(pixelSize(size));
    // Without a font the point size stands in, so two lines at size 12 still take a height of 24.
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : size;
}

void LabelTTF::layout() {
    TTF_Font* font = FontCache::font(pixelSize(fontSize_));
    lines_ = wrapText(text_, dimensions_.width, &textWidth, font);
    lineWidths_.clear();
    float widest = 0;
    for (const std::string& l : lines_) {
        lineWidths_.push_back(textWidth(l, font));
        widest = std::max(widest, lineWidths_.back());
    }
    // Empty text still has one line in lines_, so its height has to be set to 0 here.
    float textHeight = text_.empty() ? 0 : lineHeight(fontSize_) * static_cast<float>(lines_.size());
    Size size(dimensions_.width > 0 ? dimensions_.width : widest,
              dimensions_.height > 0 ? dimensions_.height : textHeight);
    rect_ = Rect(0, 0, size.width, size.height);
    setContentSize(size);
    textureDirty_ = true;
    raiseFrameChange();
}

void LabelTTF::renderTexture() {
    // Cleared before anything can fail, so a failed render is not tried again on each draw, but
    // after the next change.
    textureDirty_ = false;
    // The old picture goes first; the early returns below then leave the label blank instead of
    // showing outdated text.
    setTexture(nullptr);
    int w = static_cast<int>(std::ceil(contentSize_.width)),
        h = static_cast<int>(std::ceil(contentSize_.height));
    TTF_Font* font = FontCache::font(pixelSize(fontSize_));
    if (!font || w <= 0 || h <= 0 || text_.empty()) return;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return;
    SDL_FillRect(canvas, nullptr, 0);
    float lh = lineHeight(fontSize_);
    float textHeight = lh * static_cast<float>(lines_.size());
    float y0 = 0;
    // The offset goes negative when the text is taller than the box: 30 in a box of 20, centred,
    // starts at -5, and the blit clips both ends.
    if (vAlign_ == TextVAlignment::Center) y0 = (h - textHeight) / 2;
    if (vAlign_ == TextVAlignment::Bottom) y0 = h - textHeight;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines_[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        float x = 0;
        if (hAlign_ == TextHAlignment::Center) x = (w - lineWidths_[i]) / 2;
        if (hAlign_ == TextHAlignment::Right) x = w - lineWidths_[i];
        SDL_Rect dst{static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y0 + lh * i)), line->w,
                     line->h};
        // Copies color and alpha as they are. Blending onto the transparent canvas would darken
        // the half-transparent edge pixels of the white text.
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(line, nullptr, canvas, &dst);
        SDL_FreeSurface(line);
    }
    Texture2D* t = new Texture2D();
    if (t->initWithSurface(canvas)) {
        setTexture(t);
    }
    // Gives up the reference from new, whether or not the texture was set.
    t->release();
}

void LabelTTF::draw(RenderContext& context) {
    if (textureDirty_) renderTexture();
    if (!texture_) return;
    // Drawn at the texture's own size, not the content size: a box 100.2 wide has a picture 101
    // wide, which is not squeezed.
    Rect source(0, 0, static_cast<float>(texture_->pixelsWide()), static_cast<float>(texture_->pixelsHigh()));
    context.drawTextureIn(texture_, source, Rect(0, 0, source.size.width, source.size.height), flipX_, flipY_,
                          context.displayedColor, context.displayedOpacity, blend_);
}

std::string LabelTTF::describe() const {
    // Cuts the first five characters of the node's description; substr would throw if it were
    // shorter than that.
    return "LabelTTF \"" + text_ + "\" " + Node::describe().substr(5);
}

}  // namespace eng
