// Textures and image decoding.
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/FrameMark.h"

namespace eng {

namespace {

// The caller must have checked that n bytes are there. The bytes 0x01 0x02 give 258.
unsigned long bigEndian(const unsigned char* p, int n) {
    unsigned long v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// The size a PNG's header (IHDR) or a JPEG's first frame header claims, read without decoding;
// false when the bytes are neither or hold no such header.
bool claimedSize(const std::vector<unsigned char>& b, unsigned long* w, unsigned long* h) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, a chunk length and the chunk's name take 16 bytes, then come width and height
    // at 4 bytes each, hence the 24.
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin()) &&
        std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
        *w = bigEndian(&b[16], 4);
        *h = bigEndian(&b[20], 4);
        return true;
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    std::size_t at = 2;
    while (at + 1 < b.size()) {
        // Like the decoder, stray bytes before a marker are passed over, and so are fill bytes.
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        const unsigned char marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        // These markers stand alone with no length after them, so the next marker is looked for at
        // once.
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        // The picture's end or the start of its pixel data before any frame header means the size
        // is unknown. The last test makes sure the two length bytes can be read.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > b.size()) return false;
        const std::size_t length = bigEndian(&b[at], 2);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Counted from the length field: two bytes of length, one of sample precision, two of
            // height, then two of width. Height comes first, unlike in a PNG.
            if (length < 7 || at + 7 > b.size()) return false;
            *h = bigEndian(&b[at + 3], 2);
            *w = bigEndian(&b[at + 5], 2);
            return true;
        }
        // The length counts its own two bytes, so a smaller one is malformed. Adding it moves to
        // the next marker, and one that points past the data ends the loop with false.
        if (length < 2) return false;
        at += length;
    }
    return false;
}

// The renderer's own limit where it has one (a software renderer has none).
unsigned long maxPictureSide() {
    if (Director::hasInstance()) {
        SDL_Renderer* renderer = Director::getInstance()->sdlRenderer();
        SDL_RendererInfo info;
        // The smaller of the two limits is taken because the caller holds both sides to one
        // number. A limit of 0 means none was given and falls through to the constant.
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
            info.max_texture_height > 0)
            return static_cast<unsigned long>(std::min(info.max_texture_width, info.max_texture_height));
    }
    return kMaxPictureSide;
}

}  // namespace

// The caller owns the surface returned. It is null on every failure, including a conversion that
// fails at the end.
SDL_Surface* decodeImage(const std::vector<unsigned char>& bytes, const std::string& name) {
    if (bytes.empty()) {
        log("image %s: no data", name.c_str());
        return nullptr;
    }
    // The decoder allocates the whole picture before it reads any pixel, so a few bytes that claim
    // a huge size would cost gigabytes: the size is looked at first.
    unsigned long w = 0, h = 0;
    if (!claimedSize(bytes, &w, &h)) {
        log("image %s: not a PNG or JPEG picture", name.c_str());
        return nullptr;
    }
    const unsigned long side = maxPictureSide();
    // The sides are tested before the product, which keeps the multiplication small. At the
    // default limit 8192 x 2048 is exactly the pixel budget and passes, while 8192 x 2049 is
    // refused.
    if (w == 0 || h == 0 || w > side || h > side || w * h > kMaxPicturePixels) {
        log("image %s: refused, %lu x %lu pixels is larger than %lu x %lu or %lu pixels", name.c_str(), w, h,
            side, side, static_cast<unsigned long>(kMaxPicturePixels));
        return nullptr;
    }
    // Reads straight from bytes without copying them, so it must be closed before they go. The
    // loads below pass 0 so as not to close it themselves, and the one close after them covers
    // both outcomes.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = nullptr;
    if (IMG_isPNG(rw))
        raw = IMG_LoadTyped_RW(rw, 0, "PNG");
    else if (IMG_isJPG(rw))
        raw = IMG_LoadTyped_RW(rw, 0, "JPG");
    SDL_RWclose(rw);
    if (!raw) {
        log("image %s: not a PNG or JPEG picture", name.c_str());
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return converted;
}

// Returns an autoreleased texture, so a caller that keeps it must retain it. The surface is taken
// over even when null is returned.
Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    Texture2D* t = new Texture2D();
    if (!t->initWithSurface(surface)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithImageData(const std::vector<unsigned char>& bytes) {
    SDL_Surface* s = decodeImage(bytes, "(data)");
    return s ? createWithSurface(s) : nullptr;
}

bool Texture2D::initWithSurface(SDL_Surface* surface) {
    if (!surface) return false;
    // The pixel readers below take alpha from the top byte of 32-bit pixels, so other formats are
    // converted. The surface passed in is freed whether or not that succeeds, and callers must not
    // free it again.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!c) return false;
        surface = c;
    }
    surface_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    markFrameChanged();
    return true;
}

void Texture2D::setPremultipliedAlpha(bool on) {
    if (premultiplied_ != on) markFrameChanged();
    premultiplied_ = on;
}

Texture2D::~Texture2D() {
    invalidate();
    if (surface_) SDL_FreeSurface(surface_);
}

Size Texture2D::getContentSize() const {
    float f = Director::getInstance()->getContentScaleFactor();
    return Size(width_ / f, height_ / f);
}

SDL_Texture* Texture2D::sdlTexture() {
    Director* d = Director::getInstance();
    SDL_Renderer* r = d->sdlRenderer();
    if (!r || !surface_) return nullptr;
    // The address alone is not enough, as a new renderer may be given the address of a destroyed
    // one. The generation tells the two apart.
    if (texture_ && (owner_ != r || generation_ != d->rendererGeneration())) invalidate();
    // A failed creation leaves texture_ null, so the next call tries again from the kept surface.
    if (!texture_) {
        texture_ = SDL_CreateTextureFromSurface(r, surface_);
        owner_ = r;
        generation_ = d->rendererGeneration();
        if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    }
    return texture_;
}

// Destroys the SDL texture only while the renderer that made it is still the current one, and
// otherwise just forgets the pointer. The pixels stay.
void Texture2D::invalidate() {
    // A texture of a renderer already destroyed was freed with it.
    if (texture_ && Director::hasInstance() && Director::getInstance()->sdlRenderer() == owner_ &&
        generation_ == Director::getInstance()->rendererGeneration())
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    owner_ = nullptr;
}

const KeptStretch* Texture2D::stretchedCopy(int x, int y, int w, int h, int toWidth, int toHeight) {
    return stretches_.get(surface_, x, y, w, h, toWidth, toHeight, Director::getInstance()->frameCount());
}

unsigned char Texture2D::alphaAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // The pitch is in bytes and may include padding, so the row is found with a byte pointer
    // before pixels are counted.
    const auto* row = static_cast<const unsigned char*>(surface_->pixels) + y * surface_->pitch;
    Uint32 px = reinterpret_cast<const Uint32*>(row)[x];
    return static_cast<unsigned char>(px >> 24);
}

bool Texture2D::isOpaque(int x, int y, int w, int h) const {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + std::max(0, w)), y1 = std::min(height_, y + std::max(0, h));
    if (!surface_ || x0 >= x1 || y0 >= y1) return false;
    // Shares the answers kept by opaqueRows: the rectangle is opaque exactly when its tallest
    // opaque run reaches from its first row to its last.
    int top = 0, bottom = 0;
    opaqueRows(x0, y0, x1 - x0, y1 - y0, &top, &bottom);
    return top == y0 && bottom == y1;
}

void Texture2D::opaqueRows(int x, int y, int w, int h, int* top, int* bottom) const {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(width_, x + std::max(0, w)), y1 = std::min(height_, y + std::max(0, h));
    *top = *bottom = y0;
    if (!surface_ || x0 >= x1 || y0 >= y1) return;
    // Built from the edges after cutting, so rectangles that cover the same part share an entry.
    // Each edge gets 16 bits, which keeps keys distinct for sides below 65536.
    std::uint64_t key =
        static_cast<std::uint64_t>(x0 & 0xFFFF) << 48 | static_cast<std::uint64_t>(y0 & 0xFFFF) << 32 |
        static_cast<std::uint64_t>(x1 & 0xFFFF) << 16 | static_cast<std::uint64_t>(y1 & 0xFFFF);
    auto it = opaqueRows_.find(key);
    if (it == opaqueRows_.end()) {
        // runTop is where the current opaque run began. If only row 2 of rows 0 to 5 is not
        // opaque, the best is first [0, 2), row 2 moves runTop to 3, and at row 5 the run of 3
        // wins with [3, 6). Of equal runs the upper one stays.
        int bestTop = y0, bestBottom = y0, runTop = y0;
        for (int row = y0; row < y1; ++row) {
            const auto* px =
                reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(surface_->pixels) +
                                                static_cast<std::ptrdiff_t>(row) * surface_->pitch);
            bool opaque = true;
            for (int col = x0; col < x1 && opaque; ++col) opaque = (px[col] >> 24) == 0xFF;
            if (!opaque) {
                runTop = row + 1;
            } else if (row + 1 - runTop > bestBottom - bestTop) {
                bestTop = runTop;
                bestBottom = row + 1;
            }
        }
        // A bar cropped a little more each frame asks with a new rectangle every time: forget
        // rather than grow.
        if (opaqueRows_.size() >= 512) opaqueRows_.clear();
        // Inserted after any clearing, so the iterator read below is valid. A rectangle with no
        // opaque row is remembered too, as an empty run.
        it = opaqueRows_.emplace(key, std::make_pair(bestTop, bestBottom)).first;
    }
    *top = it->second.first;
    *bottom = it->second.second;
}

}  // namespace eng
