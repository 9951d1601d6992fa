// What a node draws with: the SDL renderer, the current transform and colour, scissor state.
#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Texture2D;

// Blend functions as GL enums, as sprite-sheet and particle files give them.
struct BlendFunc {
    int src = 770;  // SRC_ALPHA
    int dst = 771;  // ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED, ALPHA_PREMULTIPLIED, ADDITIVE;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

struct RenderStats {
    int copies = 0;    // drawn with SDL_RenderCopy(Ex)
    int geometry = 0;  // drawn as triangles
    int fills = 0;
    int opaque = 0;     // copies of fully opaque pictures made without blending (among `copies`)
    int stretched = 0;  // of those, copies of a kept stretch (Texture2D::stretchedCopy)
    int split = 0;      // unscaled copies blended only above and below their opaque rows
    // Stretched, tinted or faded copies and fills that blend, blended by the engine itself (among `copies`
    // and `fills`).
    int blended = 0;
    int culled = 0;  // copies that miss the target or its clip: nothing to draw (among `copies`)
    int clears = 0;  // clears of the whole target made (one put off and then found needless: 0)
};

// Geometry is in the current node's space, in points; the context maps it to pixels.
class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, const AffineTransform& pointsToPixels, int pixelWidth,
                  int pixelHeight);

    SDL_Renderer* renderer() const { return renderer_; }
    const AffineTransform& pointsToPixels() const { return toPixels_; }

    // A textured quad of the given size (points) showing `source` (texture pixels, origin top-left).
    void drawTexture(Texture2D* texture, const Rect& source, const Size& size, bool flipX, bool flipY,
                     const Color3B& color, unsigned char opacity, const BlendFunc& blend);
    // Same, with an explicit destination rectangle in the node's space.
    void drawTextureIn(Texture2D* texture, const Rect& source, const Rect& destination, bool flipX,
                       bool flipY, const Color3B& color, unsigned char opacity, const BlendFunc& blend);
    void fillRect(const Rect& rect, const Color4B& color);
    void fillPolygon(const std::vector<Point>& points, const Color4F& color);
    void drawPolyline(const std::vector<Point>& points, bool closed, float width, const Color4F& color);
    // Triangles in node space with per-vertex colours; texture may be null.
    void drawTriangles(Texture2D* texture, const std::vector<Point>& positions, const std::vector<Point>& uv,
                       const std::vector<Color4B>& colors, const BlendFunc& blend);

    // A clear of the whole target, put off until something is drawn: a first copy of opaque pixels
    // over the whole target, unclipped, makes it needless (a full-screen background). Drawing
    // through this context makes it first; whoever draws otherwise calls flushClear() before.
    void clearLater(const Color4B& color);
    void flushClear();
    // The pixels the renderer draws into when it draws into a surface of ours (the headless view),
    // so that a kept stretch is written there row by row; null otherwise.
    void setFrameSurface(SDL_Surface* frame) { frame_ = frame; }

    // Scissor rectangles in points (world space); nested ones intersect.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    bool isScissorEnabled() const { return !scissors_.empty(); }
    Rect currentScissor() const;

    // State set by Node::visit for the node being drawn.
    AffineTransform transform;
    Color3B displayedColor;
    unsigned char displayedOpacity = 255;
    Color3B parentColor;
    unsigned char parentOpacity = 255;

    bool fastPath = true;  // off: every sprite goes through geometry (benchmark comparison)
    // The copy shortcuts, each giving the same pixels with far less work in the software renderer. On:
    // an untinted, unfaded copy of a rectangle whose pixels are all opaque is made without blending
    // (above all a gain when scaled), and so are the opaque middle rows of an unscaled one; a copy that
    // blends and is stretched, tinted or faded is blended by the engine from a kept stretch (SDL's own
    // loop for those is slow); a copy that misses the target is not made. Off: everything goes to SDL
    // as asked (tests compare the two).
    bool opaqueCopies = true;
    RenderStats stats;

private:
    void applyScissor();
    // The same pixels with less blending, for an untinted, unfaded, unflipped copy that blends;
    // false when it drew nothing and the plain copy is to be made.
    bool copyOpaque(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst);
    // The same pixels as SDL's software renderer for a copy that blends and is stretched or modulated,
    // drawn into the frame directly; false when it drew nothing and the plain copy is to be made.
    bool copyBlended(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst,
                     const Color3B& color, unsigned char opacity);
    // The same pixels as SDL's software renderer for a fill that blends, drawn into the frame directly;
    // false when it drew nothing and the plain fill is to be made.
    bool fillBlended(const SDL_FRect& rect, const Color4B& color);
    // True when a copy to `dst` (pixels) would change nothing: it misses the target or the clip.
    bool missesTarget(const SDL_Rect& dst) const;

    SDL_Renderer* renderer_;
    AffineTransform toPixels_;
    int width_, height_;
    bool software_;  // SDL's software renderer: stretches and blends on the processor
    bool clearPending_ = false;
    SDL_Surface* frame_ = nullptr;
    Color4B clearColor_;
    std::vector<Rect> scissors_;  // pixel rects
    std::vector<Rect> scissorPoints_;
};

}  // namespace eng
