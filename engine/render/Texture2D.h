// A picture in memory and its SDL texture, with its size in pixels and in points.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/KeptStretches.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

// Keeps the decoded pixels, so the SDL texture can be made again after the renderer is
// re-created (the desktop's stand-in for a lost GL context) and pixels can be read back.
class Texture2D : public Ref {
public:
    // Takes ownership of the surface (converted to 32-bit ARGB).
    static Texture2D* createWithSurface(SDL_Surface* surface);
    // PNG or JPEG bytes, told apart by their content rather than by a file name.
    static Texture2D* createWithImageData(const std::vector<unsigned char>& bytes);
    ~Texture2D() override;
    bool initWithSurface(SDL_Surface* surface);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Pixels divided by the director's content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool on);
    // Made on first use on the director's renderer; null without a view.
    SDL_Texture* sdlTexture();
    SDL_Surface* surface() const { return surface_; }
    // Drops the SDL texture; the next draw makes it again.
    void invalidate();
    // Alpha of a pixel (origin top-left); 0 outside.
    unsigned char alphaAt(int x, int y) const;
    // True when every pixel of the rectangle (texture pixels, origin top-left, cut to the texture)
    // has alpha 255, so that drawing it blended or copied gives the same pixels. False for a
    // rectangle wholly outside.
    bool isOpaque(int x, int y, int w, int h) const;
    // The tallest run of rows of the rectangle (cut to the texture) whose pixels are all opaque, as
    // texture rows [top, bottom); top == bottom when there is none. The pixels never change after
    // decoding, so each rectangle's answer is kept.
    void opaqueRows(int x, int y, int w, int h, int* top, int* bottom) const;
    // The rectangle (texture pixels) stretched to w x h by nearest pixel, as the software renderer
    // stretches, to be copied or blended unscaled into a frame. Kept from the second time the same
    // stretch is asked for (a background scaled to the view, a sheet's frames drawn at the view's
    // scale, every frame); null the first time (KeptStretches::get).
    const KeptStretch* stretchedCopy(int x, int y, int w, int h, int toWidth, int toHeight);
    std::size_t keptStretchPixels() const { return stretches_.keptPixels(); }
    // Lets go of the large kept stretches no frame since `frame` has drawn (KeptStretches).
    void dropStretchesUnusedBefore(unsigned long frame) { stretches_.dropUnusedBefore(frame); }
    // Lets go of every kept stretch, small ones too, no frame since `frame` has drawn (KeptStretches).
    void dropAllStretchesUnusedBefore(unsigned long frame) { stretches_.dropAllUnusedBefore(frame); }
    std::string description;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    unsigned long generation_ = 0;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    mutable std::unordered_map<std::uint64_t, std::pair<int, int>> opaqueRows_;
    KeptStretches stretches_;
};

// Pictures beyond these are refused before decoding: a side longer than the renderer's largest
// texture (kMaxPictureSide where the renderer sets no limit), or more pixels than the budget
// (64 MiB as ARGB).
constexpr unsigned long kMaxPictureSide = 8192;
constexpr unsigned long kMaxPicturePixels = 4096ul * 4096ul;

// Decodes PNG or JPEG bytes into a 32-bit ARGB surface; null (and a log line) when they are
// neither or when the size their header claims is beyond the limits above.
SDL_Surface* decodeImage(const std::vector<unsigned char>& bytes, const std::string& nameForLog);

}  // namespace eng
