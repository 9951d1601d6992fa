// Drawing and caching the missing-frame placeholder.
#include "engine/resources/FramePlaceholder.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontCache.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"

namespace eng {

namespace {

// Draws a marked box carrying the name of a missing sprite frame and hands it out as a texture or
// a sprite frame. frame() asks texture(), which settles the size in points, converts it to pixels
// and looks in the director's texture cache; only on a miss is a picture drawn on an SDL surface
// and uploaded. The drawing helpers write straight into 32-bit pixels, so the surface format and
// the colour constants must stay in the same ARGB order. One cleaning routine serves both the name
// drawn in the box and the name written to the log.
constexpr Uint32 kFill = 0xB0181420u;        // dark, translucent: what lies behind still shows
constexpr Uint32 kMark = 0xFFFF00FFu;        // magenta: no picture of the game uses it
constexpr Uint32 kTextBack = 0xE0100C14u;    // keeps the name readable where the cross runs under it
constexpr std::size_t kMaxDrawnBytes = 256;  // more than any box can show
constexpr std::size_t kMaxLoggedBytes = 200;

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Well-formed, printable UTF-8 of at most `limit` bytes: other bytes become `bad(byte)`.
template <typename Bad>
std::string cleaned(const std::string& name, std::size_t limit, Bad bad) {
    // Works one UTF-8 sequence at a time: printable ones are copied whole, control bytes and
    // malformed bytes go through `bad`. With the log's escape, "a" followed by a line feed becomes
    // the five bytes a\x0a.
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t len = utf8SequenceAt(name, i);
        std::string piece = len == 0 || (len == 1 && isControl(static_cast<unsigned char>(name[i])))
                                ? bad(static_cast<unsigned char>(name[i]))
                                : name.substr(i, len);
        // Whole pieces are measured before they are added, so the cut never splits a character or
        // an escape. The dots come on top of the limit: with 200, the result can reach 203 bytes.
        if (out.size() + piece.size() > limit) {
            out += "...";
            break;
        }
        out += piece;
        // A malformed sequence has length 0; stepping one byte keeps the loop moving and lets
        // reading resume at the next byte.
        i += len == 0 ? 1 : len;
    }
    return out;
}

int toPixels(float points, float scale) {
    // At least one pixel, since a side of 1 point at scale 0.25 would round to 0 and leave no
    // surface to draw on.
    return std::max(1, static_cast<int>(std::lround(points * scale)));
}

void fillRect(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, colour);
}

void putPixel(SDL_Surface* s, int x, int y, Uint32 colour) {
    // Lines thicker than one pixel reach past the edges at the corners, so clipping here keeps
    // those writes inside the surface.
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    // The pitch is the row length in bytes and may include padding; divided by 4 it counts pixels,
    // which the width alone might not.
    static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = colour;
}

// A line of `thick` pixels from (x0, y0) to (x1, y1), stepped along its longer axis in integers.
void drawLine(SDL_Surface* s, int x0, int y0, int x1, int y1, int thick, Uint32 colour) {
    // One step per pixel of the longer axis leaves no gaps. From (0,0) to (4,2), n is 4 and y runs
    // 0, 0, 1, 1, 2. When both ends coincide n is 0, and the checks below avoid dividing by it.
    int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
        int x = n == 0 ? x0 : x0 + (x1 - x0) * i / n;
        int y = n == 0 ? y0 : y0 + (y1 - y0) * i / n;
        for (int d = 0; d < thick; ++d) putPixel(s, x + d - thick / 2, y, colour);
    }
}

// The font is a void pointer because drawName passes this function to wrapText as its measuring
// callback, with the font as the extra argument.
float widthIn(const std::string& text, void* font) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(static_cast<TTF_Font*>(font), text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// The name in white, centred, wrapped inside the border; lines that do not fit are left out.
void drawName(SDL_Surface* canvas, const std::string& name, int inset, float scale) {
    TTF_Font* font = FontCache::font(std::max(6, static_cast<int>(std::lround(11 * scale))));
    if (!font || name.empty()) return;
    int room = canvas->w - 2 * inset, skip = TTF_FontLineSkip(font);
    // Whole lines that fit between the insets. A 64-pixel box at scale 1 has an inset of 4, which
    // leaves 56 pixels: four lines at a line skip of 14.
    int fit = skip > 0 ? (canvas->h - 2 * inset) / skip : 0;
    if (room <= 0 || fit <= 0) return;
    std::vector<std::string> lines = wrapText(name, static_cast<float>(room), &widthIn, font);
    if (static_cast<int>(lines.size()) > fit) lines.resize(static_cast<std::size_t>(fit));
    int top = (canvas->h - skip * static_cast<int>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // SDL_ttf renders no surface for empty text. The position comes from i, so a blank line
        // still keeps its row.
        if (lines[i].empty()) continue;
        SDL_Surface* text = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!text) continue;
        // A line still wider than the room is cut at its right end, through the source rectangle,
        // so it stays off the border.
        int w = std::min(text->w, room);
        SDL_Rect src{0, 0, w, text->h};
        SDL_Rect dst{(canvas->w - w) / 2, top + skip * static_cast<int>(i), w, text->h};
        // The backing is no taller than one line's row, so it does not reach into the row below.
        fillRect(canvas, dst.x, dst.y, dst.w, std::min(text->h, skip), kTextBack);
        SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(text, &src, canvas, &dst);
        SDL_FreeSurface(text);
    }
}

SDL_Surface* drawPlaceholder(const std::string& name, int w, int h, float scale) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    // SDL_FillRect stores the colour without blending, so the alpha of the fill ends up in the
    // picture itself. The order matters: fill, border, cross, then the name on top.
    SDL_FillRect(canvas, nullptr, kFill);
    // Capped at half of each side so opposite edges do not overlap; a side of 1 pixel gives 0 and
    // the border is left out.
    int border = std::min({std::max(1, static_cast<int>(std::lround(2 * scale))), w / 2, h / 2});
    if (border > 0) {
        fillRect(canvas, 0, 0, w, border, kMark);
        fillRect(canvas, 0, h - border, w, border, kMark);
        fillRect(canvas, 0, 0, border, h, kMark);
        fillRect(canvas, w - border, 0, border, h, kMark);
    }
    int thick = std::max(1, static_cast<int>(std::lround(scale)));
    drawLine(canvas, 0, 0, w - 1, h - 1, thick, kMark);
    drawLine(canvas, w - 1, 0, 0, h - 1, thick, kMark);
    drawName(canvas, cleaned(name, kMaxDrawnBytes, [](unsigned char) { return std::string("?"); }),
             border + std::max(1, static_cast<int>(std::lround(2 * scale))), scale);
    return canvas;
}

}  // namespace

Size FramePlaceholder::sizeFor(const Size& asked) {
    auto side = [](float v) {
        if (!(v > 0)) return kDefaultSide;  // also catches NaN
        return std::min(std::max(v, 1.0f), kMaxSide);
    };
    // Each side is settled on its own: a wish of 0 by 3000 becomes 64 by 2048.
    return Size(side(asked.width), side(asked.height));
}

std::string FramePlaceholder::cacheKey(const std::string& name, int w, int h) {
    // '<' and '>' open no path in our trees, and fullPathForFilename finds no file under it.
    return "<missing frame " + std::to_string(w) + "x" + std::to_string(h) + "> " + name;
}

Texture2D* FramePlaceholder::texture(const std::string& name, const Size& points) {
    Director* director = Director::getInstance();
    float scale = director->getContentScaleFactor();
    // Written as a negated test so that NaN, like zero and negative scales, falls back to 1.
    if (!(scale > 0)) scale = 1;
    Size size = sizeFor(points);
    int w = toPixels(size.width, scale), h = toPixels(size.height, scale);
    std::string key = cacheKey(name, w, h);
    TextureCache* cache = director->getTextureCache();
    if (Texture2D* known = cache->textureForKey(key)) return known;
    SDL_Surface* canvas = drawPlaceholder(name, w, h, scale);
    if (!canvas) return nullptr;
    Texture2D* texture = new Texture2D();
    if (!texture->initWithSurface(canvas)) {
        texture->release();
        return nullptr;
    }
    texture->description = key;
    cache->addTexture(key, texture);
    texture->release();  // the cache's reference keeps it
    return texture;
}

SpriteFrame* FramePlaceholder::frame(const std::string& name, const Size& points) {
    Texture2D* t = texture(name, points);
    if (!t) return nullptr;
    // The rectangle is in pixels and covers the texture; calls with the same name and size share
    // that texture but get separate frames.
    return SpriteFrame::createWithTexture(
        t, Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh())));
}

std::string FramePlaceholder::printable(const std::string& name) {
    return cleaned(name, kMaxLoggedBytes, [](unsigned char c) {
        const char* hex = "0123456789abcdef";
        // High half of the byte first, then the low: 0x0A gives digits 0 and a.
        return std::string("\\x") + hex[c >> 4] + hex[c & 15];
    });
}

}  // namespace eng
