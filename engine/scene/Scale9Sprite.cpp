// Nine-slice sprites.
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FramePlaceholder.h"
#include "engine/resources/SpriteFrameCache.h"

namespace eng {

namespace {
// Draws a frame as up to nine stretched pieces and keeps that frame retained for the life of the
// node. The factories turn a file or a cached name into a frame and pass it through make, which
// gives back an autoreleased node or null. initWithFrame sets the frame, then the insets, then the
// content size, because the default insets and the first size both come from the original size
// that the frame supplies. An unknown name can instead give a placeholder, which is drawn in one
// piece and swapped for a new frame when the content size changes.
Scale9Sprite* make(SpriteFrame* frame, const Rect& insets) {
    if (!frame) return nullptr;
    Scale9Sprite* s = new Scale9Sprite();
    if (!s->initWithFrame(frame, insets)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
SpriteFrame* frameOfFile(const std::string& file) {
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file);
    if (!t) return nullptr;
    return SpriteFrame::createWithTexture(
        t, Rect(0, 0, static_cast<float>(t->pixelsWide()), static_cast<float>(t->pixelsHigh())));
}
}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return create(file, Rect());
}
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& insets) {
    Scale9Sprite* s = make(frameOfFile(file), insets);
    if (s) s->name_ = file;
    return s;
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrameName(name, Rect());
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& insets) {
    Scale9Sprite* s = make(SpriteFrameCache::getInstance()->spriteFrameByName(name), insets);
    if (s) s->name_ = name;
    return s;
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameNameOrEmpty(const std::string& name) {
    return createWithSpriteFrameNameOrEmpty(name, Rect());
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameNameOrEmpty(const std::string& name, const Rect& insets) {
    if (Scale9Sprite* s = createWithSpriteFrameName(name, insets)) return s;
    Scale9Sprite* s = name.empty() ? nullptr : make(FramePlaceholder::frame(name), Rect());
    if (!s) s = createAutoreleased<Scale9Sprite>();
    // Set only after make has returned: setSpriteFrame clears the flag, and the setContentSize
    // inside initWithFrame must not ask for another box while missing_ is still empty.
    s->placeholder_ = s->frame_ != nullptr;
    s->missing_ = name;
    s->name_ = name + " (missing)";
    return s;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // The comparisons are negated so that a NaN size is turned away together with zero and
    // negative ones; the old frame then stays.
    if (!placeholder_ || !(size.width > 0) || !(size.height > 0)) return;
    // Stretched, the name would smear; the box drawn at this size keeps it legible. The original
    // size and insets stay those of the box first made.
    SpriteFrame* frame = FramePlaceholder::frame(missing_, size);
    if (!frame || frame == frame_) return;
    // The swap is done by hand because setSpriteFrame would clear placeholder_ and overwrite
    // original_. frame_ cannot be null here, as placeholder_ is set only when there is a frame.
    frame->retain();
    frame_->release();
    frame_ = frame;
    raiseFrameChange();
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& insets) {
    return make(frame, insets);
}

Scale9Sprite::Scale9Sprite() {
    anchor_ = Point(0.5f, 0.5f);
    cascadeColor_ = cascadeOpacity_ = true;
}

Scale9Sprite::~Scale9Sprite() {
    if (frame_) frame_->release();
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& insets) {
    if (!frame) return false;
    setSpriteFrame(frame);
    setCapInsets(insets);
    setContentSize(original_);
    return true;
}

// Leaves insets_ and the content size as they were. For a picture of another size, call
// setCapInsets afterwards, since the default thirds are worked out from original_ at that moment.
void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old one is released, so that passing the frame already held cannot
    // destroy it in between.
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    placeholder_ = false;
    original_ = frame->getRect().size;
    raiseFrameChange();
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    // An inset rectangle with no area means the default: an original of 30 x 60 gives Rect(10, 20,
    // 10, 20).
    if (insets.size.width <= 0 || insets.size.height <= 0)
        insets_ = Rect(original_.width / 3, original_.height / 3, original_.width / 3, original_.height / 3);
    else
        insets_ = insets;
    raiseFrameChange();
}

void Scale9Sprite::draw(RenderContext& context) {
    if (!frame_ || !frame_->getTexture()) return;
    if (placeholder_) {
        context.drawTextureIn(frame_->getTexture(), frame_->getRectInPixels(),
                              Rect(0, 0, contentSize_.width, contentSize_.height), false, false,
                              context.displayedColor, context.displayedOpacity, BlendFunc());
        return;
    }
    float f = Director::getInstance()->getContentScaleFactor();
    Rect fr = frame_->getRectInPixels();
    // Column and row edges of the picture, in points, left to right and top to bottom.
    float sx[4] = {0, insets_.getMinX(), insets_.getMaxX(), original_.width};
    float sy[4] = {0, insets_.getMinY(), insets_.getMaxY(), original_.height};
    float W = contentSize_.width, H = contentSize_.height;
    // The caps are the first and last column or row. With an original width of 30 and insets from
    // 10 to 20, capW is 20: at W = 100 the columns end at 10, 90 and 100, while at W = 10 kx is
    // 0.5 and they end at 5, 5 and 10.
    float capW = sx[1] + (sx[3] - sx[2]), capH = sy[1] + (sy[3] - sy[2]);
    float kx = capW > W && capW > 0 ? W / capW : 1, ky = capH > H && capH > 0 ? H / capH : 1;
    float dx[4] = {0, sx[1] * kx, W - (sx[3] - sx[2]) * kx, W};
    // Destination rows from the top (y grows upwards in node space).
    float dyTop[4] = {H, H - sy[1] * ky, (sy[3] - sy[2]) * ky, 0};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sw = sx[c + 1] - sx[c], sh = sy[r + 1] - sy[r];
            float dw = dx[c + 1] - dx[c], dh = dyTop[r] - dyTop[r + 1];
            // Skips pieces with no area, such as the centre column once the caps have used up the
            // whole width.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            // Insets are in points but the source rectangle is in texture pixels, hence the factor
            // f; the frame's own origin is in pixels already.
            Rect src(fr.origin.x + sx[c] * f, fr.origin.y + sy[r] * f, sw * f, sh * f);
            context.drawTextureIn(frame_->getTexture(), src, Rect(dx[c], dyTop[r + 1], dw, dh), false, false,
                                  context.displayedColor, context.displayedOpacity, BlendFunc());
        }
    }
}

std::string Scale9Sprite::describe() const {
    return "Scale9Sprite \"" + name_ + "\" " + Node::describe().substr(5);
}

}  // namespace eng
