// Clipping by scissor or by a sprite's alpha.
#include "engine/scene/ClippingNode.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Draws a node's children cut to the shape of a stencil. Each visit of a visible node takes one of
// three paths: a plain walk of the children, a scissor around the stencil's axis-aligned box, or a
// mask pass. The mask pass renders the children to an offscreen target, reads the pixels back,
// clears those the stencil's alpha rejects and copies the rest to the output; without a target it
// falls back to the scissor. The stencil is retained and has this node as parent but stays out of
// children_, so enter, exit and cleanup are passed on to it by hand.
ClippingNode* ClippingNode::create() {
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = create();
    c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

// The new stencil is retained before the old one is released, so one that only the old stencil
// kept alive survives the swap. If this node is already running, the exit and enter calls happen
// here, because its own onEnter has already passed.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->setParent(nullptr);
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_) {
        stencil_->setParent(this);  // for its transforms; it is not in the child list
        if (running_) stencil_->onEnter();
    }
    raiseFrameChange();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    // Node::cleanup walks children_ only, so without this call the stencil's actions and schedules
    // would be left in place.
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(RenderContext& context) {
    // Tested before a path is chosen, so a hidden node builds no mask and pushes no scissor.
    if (!visible_) return;
    auto* sprite = dynamic_cast<Sprite*>(stencil_);
    const bool picture = sprite && sprite->getTexture() && sprite->getTexture()->surface();
    // An inverted stencil cuts only with a picture, and only while it is shown: a box cannot be cut out
    // with the scissor, and a hidden stencil cuts nothing.
    if (!stencil_ || (inverted_ && (!picture || !stencil_->isVisible())))
        Node::visit(context);
    else if (picture)
        visitWithMask(context);
    else
        visitWithScissor(context);
}

namespace {
// The stencil's content box in world points.
Rect stencilWorldBox(const Node* stencil) {
    Rect local(0, 0, stencil->getContentSize().width, stencil->getContentSize().height);
    // A DrawNode's shapes are not tied to its content size, so its box comes from the points
    // themselves.
    if (auto* d = dynamic_cast<const DrawNode*>(stencil)) local = d->pointsBounds();
    return stencil->nodeToWorldTransform().apply(local);
}

// The union of the children's content boxes in world points: what an inverted stencil may cut from.
Rect childrenWorldBox(const Node* node) {
    // Lets the first sized child set the box instead of merging with the zeros: a lone child
    // spanning 50 to 80 gives 50 to 80, not 0 to 80.
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Node* child : node->getChildren()) {
        const Size size = child->getContentSize();
        if (size.width <= 0 || size.height <= 0) continue;
        const Rect box = child->nodeToWorldTransform().apply(Rect(0, 0, size.width, size.height));
        x0 = any ? std::min(x0, box.getMinX()) : box.getMinX();
        y0 = any ? std::min(y0, box.getMinY()) : box.getMinY();
        x1 = any ? std::max(x1, box.getMaxX()) : box.getMaxX();
        y1 = any ? std::max(y1, box.getMaxY()) : box.getMaxY();
        any = true;
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

void ClippingNode::visitWithScissor(RenderContext& context) {
    context.pushScissor(stencilWorldBox(stencil_));
    Node::visit(context);
    context.popScissor();
}

void ClippingNode::visitWithMask(RenderContext& context) {
    SDL_Renderer* r = context.renderer();
    Rect box = context.pointsToPixels().apply(inverted_ ? childrenWorldBox(this) : stencilWorldBox(stencil_));
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(r, &out_w, &out_h);
    // Rounds outwards so partly covered edge pixels are kept, then clamps to the output: 10.3 to
    // 20.2 becomes 10 to 21, a width of 11. A box wholly off the output ends with a width or
    // height of zero or less, and nothing is drawn.
    int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
    int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
    int x1 = std::min(out_w, static_cast<int>(std::ceil(box.getMaxX())));
    int y1 = std::min(out_h, static_cast<int>(std::ceil(box.getMaxY())));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;

    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        visitWithScissor(context);  // no offscreen pictures here: the box is the best we can do
        return;
    }
    context.flushClear();  // the target is about to change
    SDL_Rect savedClip;
    SDL_RenderGetClipRect(r, &savedClip);
    bool hadClip = SDL_RenderIsClipEnabled(r);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // The right-hand transform applies first: points become output pixels, then move by (-x0,
    // -y0), so output pixel (x0, y0) lands on the target's pixel (0, 0).
    AffineTransform shifted =
        AffineTransform::make(1, 0, 0, 1, static_cast<float>(-x0), static_cast<float>(-y0))
            .concat(context.pointsToPixels());
    RenderContext offscreen(r, shifted, w, h);
    offscreen.fastPath = context.fastPath;
    offscreen.opaqueCopies = context.opaqueCopies;
    // The offscreen walk starts from the state this node was visited with, so positions, colour
    // and opacity come out as they would on the output.
    offscreen.transform = context.transform;
    offscreen.parentColor = context.parentColor;
    offscreen.parentOpacity = context.parentOpacity;
    Node::visit(offscreen);
    std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
    // Must run while the target is still bound, since it reads from the current one. Rows are w *
    // 4 bytes because each ARGB8888 pixel takes four.
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
    if (hadClip) SDL_RenderSetClipRect(r, &savedClip);
    // The offscreen context counts its own draws, so they are added here to keep the frame's
    // totals complete.
    context.stats.copies += offscreen.stats.copies;
    context.stats.geometry += offscreen.stats.geometry;
    context.stats.opaque += offscreen.stats.opaque;
    context.stats.stretched += offscreen.stats.stretched;
    context.stats.split += offscreen.stats.split;
    context.stats.blended += offscreen.stats.blended;
    context.stats.culled += offscreen.stats.culled;

    // Keep only what lies under the stencil's opaque pixels (inverted: only what lies outside them).
    auto* sprite = static_cast<Sprite*>(stencil_);
    Texture2D* tex = sprite->getTexture();
    float f = Director::getInstance()->getContentScaleFactor();
    Rect tr = sprite->getTextureRect();
    Size cs = sprite->getContentSize();
    // Maps an output pixel back to the stencil's own space, undoing its position, rotation and
    // scale, so a turned stencil cuts along its turned outline.
    AffineTransform pixelToStencil =
        context.pointsToPixels().concat(stencil_->nodeToWorldTransform()).invert();
    // The comparison below is strict: 0.5 gives 127, so alpha 128 is inside and 127 is not. At 0
    // any alpha above zero counts, and at 1 no pixel is inside.
    unsigned char threshold = static_cast<unsigned char>(std::clamp(alphaThreshold_, 0.0f, 1.0f) * 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint32& px = pixels[static_cast<std::size_t>(y) * w + x];
            if ((px >> 24) == 0) continue;
            // x and y count within the target, so x0 and y0 bring them back to output pixels; the
            // half samples the pixel's centre.
            Point local = pixelToStencil.apply(Point(x0 + x + 0.5f, y0 + y + 0.5f));
            bool inside = false;
            if (local.x >= 0 && local.y >= 0 && local.x < cs.width && local.y < cs.height && cs.width > 0 &&
                cs.height > 0) {
                // Node space has y upwards while texture rows run downwards, hence the 1 - for v:
                // y 10 in a height of 50 gives v 0.8. Flips mirror within the texture rectangle,
                // and f turns points into texture pixels.
                float u = local.x / cs.width, v = 1 - local.y / cs.height;
                if (sprite->isFlipX()) u = 1 - u;
                if (sprite->isFlipY()) v = 1 - v;
                int tx = static_cast<int>((tr.origin.x + u * tr.size.width) * f);
                int ty = static_cast<int>((tr.origin.y + v * tr.size.height) * f);
                unsigned char a = tex->alphaAt(tx, ty);
                inside = a > threshold;
            }
            // A normal node clears pixels outside the stencil (false == false), an inverted one
            // those inside it (true == true).
            if (inside == inverted_) px = 0;
        }
    }
    SDL_Texture* masked = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!masked) return;
    SDL_UpdateTexture(masked, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(masked, SDL_BLENDMODE_BLEND);
    SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(r, masked, nullptr, &dst);
    SDL_DestroyTexture(masked);
    ++context.stats.copies;
}

}  // namespace eng
