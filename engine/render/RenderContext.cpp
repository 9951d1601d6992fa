// Drawing through SDL's renderer: the copy path where the transform allows it, triangles elsewhere.
#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/SoftwareBlend.h"
#include "engine/render/Texture2D.h"

namespace eng {

const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{770, 771};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 771};
const BlendFunc BlendFunc::ADDITIVE{770, 1};

namespace {

SDL_BlendMode toSdl(const BlendFunc& b) {
    if (b.dst == 1) return SDL_BLENDMODE_ADD;
    if (b.src == 1 && b.dst == 0) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

bool nearZero(float v) {
    return std::fabs(v) < 1e-4f;
}

// A large opaque picture stretched the same way frame after frame (a background scaled to the view)
// is stretched once and then copied pixel for pixel. A clip cuts a stretch differently from a copy of
// the whole stretch, so clipped draws stretch as usual; small pictures cost little.
SDL_Surface* stretchedOnce(SDL_Renderer* renderer, Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src,
                           const SDL_Rect& dst) {
    const int kMinPixels = 256 * 256;
    if ((src.w == dst.w && src.h == dst.h) || dst.w * dst.h < kMinPixels) return nullptr;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(tex, &mode) != 0 || mode != SDL_ScaleModeNearest) return nullptr;
    if (SDL_RenderIsClipEnabled(renderer) || SDL_GetRenderTarget(renderer)) return nullptr;
    const KeptStretch* kept = texture->stretchedCopy(src.x, src.y, src.w, src.h, dst.w, dst.h);
    return kept ? kept->pixels : nullptr;
}

// Rows of `from` into `frame` at `dst`, cut to the frame: a plain copy of the same format, as SDL's
// copy does, but with ordinary stores, so that what is drawn over it next finds it in the cache.
void copyRows(SDL_Surface* from, const SDL_Rect& dst, SDL_Surface* frame) {
    int x0 = std::max(0, dst.x), y0 = std::max(0, dst.y);
    int x1 = std::min(frame->w, dst.x + dst.w), y1 = std::min(frame->h, dst.y + dst.h);
    if (x0 >= x1 || y0 >= y1) return;
    bool locked = SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) == 0;
    for (int y = y0; y < y1; ++y) {
        const auto* in = static_cast<const unsigned char*>(from->pixels) +
                         static_cast<std::ptrdiff_t>(y - dst.y) * from->pitch + (x0 - dst.x) * 4;
        auto* out = static_cast<unsigned char*>(frame->pixels) +
                    static_cast<std::ptrdiff_t>(y) * frame->pitch + x0 * 4;
        std::memcpy(out, in, static_cast<std::size_t>(x1 - x0) * 4);
    }
    if (locked) SDL_UnlockSurface(frame);
}

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, const AffineTransform& pointsToPixels, int w, int h)
    : renderer_(renderer),
      toPixels_(pointsToPixels),
      width_(w),
      height_(h),
      software_(isSoftware(renderer)) {}

void RenderContext::clearLater(const Color4B& color) {
    clearPending_ = true;
    clearColor_ = color;
}

void RenderContext::flushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    // A clear ignores the clip rectangle, so a scissor pushed meanwhile changes nothing; the draw
    // colour and blend mode already set for the drawing that asked are given back.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    ++stats.clears;
}

void RenderContext::drawTexture(Texture2D* texture, const Rect& source, const Size& size, bool flipX,
                                bool flipY, const Color3B& color, unsigned char opacity,
                                const BlendFunc& blend) {
    drawTextureIn(texture, source, Rect(0, 0, size.width, size.height), flipX, flipY, color, opacity, blend);
}

void RenderContext::drawTextureIn(Texture2D* texture, const Rect& source, const Rect& dst, bool flipX,
                                  bool flipY, const Color3B& color, unsigned char opacity,
                                  const BlendFunc& blend) {
    if (!texture || !texture->sdlTexture() || opacity == 0) return;
    if (dst.size.width == 0 || dst.size.height == 0 || source.size.width <= 0 || source.size.height <= 0)
        return;
    SDL_Texture* tex = texture->sdlTexture();
    float w = dst.size.width, h = dst.size.height;
    // F maps texture space (u right, v down, in destination units) to pixels.
    AffineTransform f = toPixels_.concat(transform).concat(
        AffineTransform::make(1, 0, 0, -1, dst.origin.x, dst.origin.y + h));
    if (flipX) f = f.concat(AffineTransform::make(-1, 0, 0, 1, w, 0));
    if (flipY) f = f.concat(AffineTransform::make(1, 0, 0, -1, 0, h));

    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, opacity);
    SDL_SetTextureBlendMode(tex, toSdl(blend));
    SDL_Rect src{
        static_cast<int>(std::lround(source.origin.x)), static_cast<int>(std::lround(source.origin.y)),
        static_cast<int>(std::lround(source.size.width)), static_cast<int>(std::lround(source.size.height))};

    float det = f.a * f.d - f.b * f.c;
    if (fastPath && !nearZero(det)) {
        int flip = SDL_FLIP_NONE;
        AffineTransform g = f;
        if (det < 0) {
            g = f.concat(AffineTransform::make(-1, 0, 0, 1, w, 0));
            flip = SDL_FLIP_HORIZONTAL;
        }
        // No skew: the two axes stay at right angles, so the quad is a rotated rectangle.
        if (nearZero(g.a * g.c + g.b * g.d)) {
            float sx = std::sqrt(g.a * g.a + g.b * g.b);
            float sy = std::sqrt(g.c * g.c + g.d * g.d);
            Point centre = g.apply(Point(w / 2, h / 2));
            SDL_FRect d{centre.x - sx * w / 2, centre.y - sy * h / 2, sx * w, sy * h};
            double angle = std::atan2(g.b, g.a) * 180.0 / 3.14159265358979;
            if (std::fabs(angle) < 1e-3) angle = 0;
            if (angle == 0) {
                // Edges snapped to whole pixels, so neighbouring quads (nine-slice parts) meet
                // without seams.
                int x0 = static_cast<int>(std::lround(d.x)), y0 = static_cast<int>(std::lround(d.y));
                int x1 = static_cast<int>(std::lround(d.x + d.w)),
                    y1 = static_cast<int>(std::lround(d.y + d.h));
                SDL_Rect di{x0, y0, x1 - x0, y1 - y0};
                if (di.w > 0 && di.h > 0) {
                    if (opaqueCopies && missesTarget(di)) {
                        ++stats.culled;
                    } else if (flip == SDL_FLIP_NONE) {
                        // The flipped and turned paths make pictures of their own, so they keep
                        // blending.
                        const bool blends = opaqueCopies && toSdl(blend) == SDL_BLENDMODE_BLEND;
                        bool done = blends && opacity == 255 && color == Color3B::WHITE &&
                                    copyOpaque(texture, tex, src, di);
                        if (!done && blends) done = copyBlended(texture, tex, src, di, color, opacity);
                        if (!done) {
                            flushClear();
                            SDL_RenderCopy(renderer_, tex, &src, &di);
                        }
                    } else {
                        flushClear();
                        SDL_RenderCopyEx(renderer_, tex, &src, &di, 0, nullptr,
                                         static_cast<SDL_RendererFlip>(flip));
                    }
                }
                ++stats.copies;
                return;
            }
            flushClear();
            SDL_RenderCopyExF(renderer_, tex, &src, &d, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
            ++stats.copies;
            return;
        }
    }
    float tw = static_cast<float>(texture->pixelsWide()), th = static_cast<float>(texture->pixelsHigh());
    Point corners[4] = {f.apply(Point(0, 0)), f.apply(Point(w, 0)), f.apply(Point(w, h)),
                        f.apply(Point(0, h))};
    float u0 = src.x / tw, v0 = src.y / th, u1 = (src.x + src.w) / tw, v1 = (src.y + src.h) / th;
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{corners[i].x, corners[i].y};
        v[i].color = SDL_Color{color.r, color.g, color.b, opacity};
        v[i].tex_coord = uv[i];
    }
    int indices[6] = {0, 1, 2, 0, 2, 3};
    flushClear();
    SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
    ++stats.geometry;
}

bool RenderContext::copyOpaque(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src,
                               const SDL_Rect& dst) {
    // An opaque source replaces what is under it whether blended or copied.
    if (texture->isOpaque(src.x, src.y, src.w, src.h)) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        ++stats.opaque;
        // A graphics card samples a stretch its own way, and stretches fast anyway.
        SDL_Surface* whole = software_ && frame_ && frame_->format->format == SDL_PIXELFORMAT_ARGB8888
                                 ? stretchedOnce(renderer_, texture, tex, src, dst)
                                 : nullptr;
        // Every pixel of the target is written, opaque: clearing it first would change nothing.
        bool covers = dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= width_ && dst.y + dst.h >= height_ &&
                      !SDL_RenderIsClipEnabled(renderer_);
        if (covers)
            clearPending_ = false;
        else
            flushClear();
        if (whole) {
            SDL_RenderFlush(renderer_);  // what is queued lies under this copy
            copyRows(whole, dst, frame_);
            ++stats.stretched;
        } else {
            SDL_RenderCopy(renderer_, tex, &src, &dst);
        }
        return true;
    }
    // Unscaled, every row is drawn on its own, so a picture whose middle rows are opaque (a card
    // with rounded corners) blends only the rows above and below them. A stretch picks its rows from
    // the whole rectangle's size, so stretched copies stay whole.
    if (!software_ || src.w != dst.w || src.h != dst.h || src.x < 0 || src.y < 0 ||
        src.x + src.w > texture->pixelsWide() || src.y + src.h > texture->pixelsHigh())
        return false;
    int top = 0, bottom = 0;
    texture->opaqueRows(src.x, src.y, src.w, src.h, &top, &bottom);
    if (bottom - top < std::max(8, src.h / 2)) return false;
    flushClear();
    int above = top - src.y, below = src.y + src.h - bottom;
    if (above > 0) {
        SDL_Rect s{src.x, src.y, src.w, above}, d{dst.x, dst.y, dst.w, above};
        SDL_RenderCopy(renderer_, tex, &s, &d);
    }
    if (below > 0) {
        SDL_Rect s{src.x, bottom, src.w, below}, d{dst.x, dst.y + src.h - below, dst.w, below};
        SDL_RenderCopy(renderer_, tex, &s, &d);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_Rect s{src.x, top, src.w, bottom - top}, d{dst.x, dst.y + above, dst.w, bottom - top};
    SDL_RenderCopy(renderer_, tex, &s, &d);
    ++stats.split;
    return true;
}

bool RenderContext::missesTarget(const SDL_Rect& dst) const {
    SDL_Rect target{0, 0, width_, height_};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{0, 0, 0, 0};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&target, &clip, &target)) return true;
    }
    return !SDL_HasIntersection(&dst, &target);
}

bool RenderContext::copyBlended(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src,
                                const SDL_Rect& dst, const Color3B& color, unsigned char opacity) {
    const bool scaled = src.w != dst.w || src.h != dst.h;
    const bool modulated = opacity != 255 || !(color == Color3B::WHITE);
    // SDL blends a plain unscaled copy with a fast blitter of its own (and its own rounding).
    if (!scaled && !modulated) return false;
    // Into the frame only, unclipped: SDL fits a clipped stretch to the clip its own way.
    if (!software_ || !frame_ || frame_->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetRenderTarget(renderer_) || SDL_RenderIsClipEnabled(renderer_))
        return false;
    SDL_Surface* picture = texture->surface();
    Uint32 format = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (!picture || src.x < 0 || src.y < 0 || src.x + src.w > picture->w || src.y + src.h > picture->h ||
        SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureScaleMode(tex, &mode) != 0 ||
        mode != SDL_ScaleModeNearest)
        return false;
    const KeptStretch* kept =
        scaled ? texture->stretchedCopy(src.x, src.y, src.w, src.h, dst.w, dst.h) : nullptr;
    const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= frame_->w && dst.y + dst.h <= frame_->h;
    // A stretch reaching out of the frame the renderer makes apart and then blends unscaled, with the
    // blitter (and rounding) of a plain unscaled copy: so does this, from a kept one.
    const bool apart = scaled && !modulated && !inside;
    if (apart && !kept) return false;
    flushClear();
    SDL_RenderFlush(renderer_);  // what is queued lies under this copy
    if (apart) {
        SDL_SetSurfaceBlendMode(kept->pixels, SDL_BLENDMODE_BLEND);
        SDL_SetClipRect(frame_, nullptr);
        SDL_Rect d = dst;
        SDL_BlitSurface(kept->pixels, nullptr, frame_, &d);
    } else {
        blendOver(frame_, dst.x, dst.y,
                  kept ? blendSource(*kept) : blendSource(picture, src.x, src.y, src.w, src.h, dst.w, dst.h),
                  color, opacity);
    }
    ++stats.blended;
    return true;
}

bool RenderContext::fillBlended(const SDL_FRect& rect, const Color4B& color) {
    if (!opaqueCopies || color.a == 255 || !software_ || !frame_ ||
        frame_->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetRenderTarget(renderer_) ||
        SDL_RenderIsClipEnabled(renderer_))
        return false;
    // The software renderer's own rounding of a rectangle to fill.
    const SDL_Rect r{static_cast<int>(rect.x), static_cast<int>(rect.y),
                     std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
    SDL_RenderFlush(renderer_);  // what is queued lies under this fill
    fillOver(frame_, r, color);
    ++stats.blended;
    return true;
}

void RenderContext::fillRect(const Rect& rect, const Color4B& color) {
    if (color.a == 0 || rect.size.width == 0 || rect.size.height == 0) return;
    AffineTransform f = toPixels_.concat(transform);
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (nearZero(f.b) && nearZero(f.c)) {
        Rect r = f.apply(rect);
        SDL_FRect d{r.origin.x, r.origin.y, r.size.width, r.size.height};
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        flushClear();
        if (!fillBlended(d, color)) SDL_RenderFillRectF(renderer_, &d);
        ++stats.fills;
        return;
    }
    std::vector<Point> pts = {Point(rect.getMinX(), rect.getMinY()), Point(rect.getMaxX(), rect.getMinY()),
                              Point(rect.getMaxX(), rect.getMaxY()), Point(rect.getMinX(), rect.getMaxY())};
    fillPolygon(pts, Color4F(color));
}

void RenderContext::drawTriangles(Texture2D* texture, const std::vector<Point>& positions,
                                  const std::vector<Point>& uvs, const std::vector<Color4B>& colors,
                                  const BlendFunc& blend) {
    if (positions.size() < 3) return;
    AffineTransform f = toPixels_.concat(transform);
    std::vector<SDL_Vertex> v(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Point p = f.apply(positions[i]);
        v[i].position = SDL_FPoint{p.x, p.y};
        Color4B c = i < colors.size() ? colors[i] : Color4B(255, 255, 255, 255);
        v[i].color = SDL_Color{c.r, c.g, c.b, c.a};
        Point t = i < uvs.size() ? uvs[i] : Point();
        v[i].tex_coord = SDL_FPoint{t.x, t.y};
    }
    SDL_Texture* tex = texture ? texture->sdlTexture() : nullptr;
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, toSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
    }
    flushClear();
    SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
    ++stats.geometry;
}

void RenderContext::fillPolygon(const std::vector<Point>& points, const Color4F& color) {
    if (points.size() < 3) return;
    // A fan from the first point: the polygons drawn here are convex.
    std::vector<Point> tri;
    std::vector<Color4B> colors;
    Color4B c = toColor4B(color);
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        tri.push_back(points[0]);
        tri.push_back(points[i]);
        tri.push_back(points[i + 1]);
    }
    colors.assign(tri.size(), c);
    drawTriangles(nullptr, tri, {}, colors, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

void RenderContext::drawPolyline(const std::vector<Point>& points, bool closed, float width,
                                 const Color4F& color) {
    if (points.size() < 2) return;
    AffineTransform f = toPixels_.concat(transform);
    float scale = std::sqrt(std::fabs(f.a * f.d - f.b * f.c));
    float half = std::max(0.5f, width * scale / 2);
    std::vector<Point> tri;
    std::size_t n = points.size();
    std::size_t segments = closed ? n : n - 1;
    AffineTransform inv = f.invert();
    for (std::size_t i = 0; i < segments; ++i) {
        Point a = f.apply(points[i]), b = f.apply(points[(i + 1) % n]);
        Point d = b - a;
        float len = d.getLength();
        if (len <= 0) continue;
        Point nrm(-d.y / len * half, d.x / len * half);
        // Built in pixels, handed over in node space.
        Point q[4] = {inv.apply(a + nrm), inv.apply(b + nrm), inv.apply(b - nrm), inv.apply(a - nrm)};
        tri.insert(tri.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
    std::vector<Color4B> colors(tri.size(), toColor4B(color));
    drawTriangles(nullptr, tri, {}, colors, BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

void RenderContext::pushScissor(const Rect& worldRect) {
    Rect r = toPixels_.apply(worldRect);
    if (!scissors_.empty()) {
        const Rect& o = scissors_.back();
        float x0 = std::max(r.getMinX(), o.getMinX()), y0 = std::max(r.getMinY(), o.getMinY());
        float x1 = std::min(r.getMaxX(), o.getMaxX()), y1 = std::min(r.getMaxY(), o.getMaxY());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    scissors_.push_back(r);
    scissorPoints_.push_back(toPixels_.invert().apply(r));
    applyScissor();
}

void RenderContext::popScissor() {
    if (scissors_.empty()) return;
    scissors_.pop_back();
    scissorPoints_.pop_back();
    applyScissor();
}

Rect RenderContext::currentScissor() const {
    return scissorPoints_.empty() ? Rect() : scissorPoints_.back();
}

void RenderContext::applyScissor() {
    if (scissors_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& r = scissors_.back();
    SDL_Rect clip{static_cast<int>(std::floor(r.origin.x)), static_cast<int>(std::floor(r.origin.y)),
                  static_cast<int>(std::ceil(r.getMaxX()) - std::floor(r.origin.x)),
                  static_cast<int>(std::ceil(r.getMaxY()) - std::floor(r.origin.y))};
    if (clip.w <= 0 || clip.h <= 0) clip = SDL_Rect{-1, -1, 1, 1};  // nothing passes; SDL treats 0x0 as "off"
    SDL_RenderSetClipRect(renderer_, &clip);
}

}  // namespace eng
