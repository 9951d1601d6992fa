// Sprites and sprite frames.
#include "engine/scene/Sprite.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/FramePlaceholder.h"
#include "engine/resources/SpriteFrameCache.h"

namespace eng {

namespace {
// Turns textures into frames and sprites; a frame keeps its rectangle in pixels, a sprite in
// points, and the content scale factor converts between them. The sprite factories get a texture
// or a frame from the caches or the caller, and setDisplayFrame and initWithTexture both finish
// with setTexture followed by setTextureRect, which also sets the content size. Frames and sprites
// each retain their texture and release it when destroyed. Names that are not found can go to
// showPlaceholder, which shows a generated frame and marks the sprite.
float scale() {
    return Director::getInstance()->getContentScaleFactor();
}
}  // namespace

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(texture, rect);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file);
    return t ? createWithTexture(t, rect) : nullptr;
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    texture_ = texture;
    texture_->retain();
    rectInPixels_ = rect;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

// The scale factor is read at each call, so the answer follows a change of it: 128 pixels are 64
// points at a factor of 2.
Rect SpriteFrame::getRect() const {
    float f = scale();
    return Rect(rectInPixels_.origin.x / f, rectInPixels_.origin.y / f, rectInPixels_.size.width / f,
                rectInPixels_.size.height / f);
}

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* t = Director::getInstance()->getTextureCache()->addImage(file);
    if (!t) return nullptr;
    Sprite* s = createWithTexture(t);
    if (s) s->frameName_ = file;
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = new Sprite();
    // Fails only for a null texture. The sprite is not in the autorelease pool yet, so it is
    // deleted directly.
    if (!s->initWithTexture(texture)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) return nullptr;
    Sprite* s = createWithSpriteFrame(frame);
    if (s) s->frameName_ = name;
    return s;
}

Sprite* Sprite::createWithSpriteFrameNameOrEmpty(const std::string& name) {
    return createWithSpriteFrameNameOrEmpty(name, Size());
}

Sprite* Sprite::createWithSpriteFrameNameOrEmpty(const std::string& name, const Size& placeholderSize) {
    Sprite* s = createWithSpriteFrameName(name);
    if (s) return s;
    s = create();
    s->showPlaceholder(name, placeholderSize);
    return s;
}

void Sprite::showPlaceholder(const std::string& name, const Size& size) {
    frameName_ = name + " (missing)";
    // An empty name asks for no picture (callers pass one for "none"): a box there would be wrong.
    if (name.empty()) return;
    // Taken as a copy before the frame is set: setDisplayFrameWithName passes contentSize_ by
    // reference, and setDisplayFrame overwrites that.
    Size points = FramePlaceholder::sizeFor(size);
    // Without memory for the picture the sprite stays empty, which is still no crash.
    if (SpriteFrame* frame = FramePlaceholder::frame(name, points)) {
        setDisplayFrame(frame);
        // The texture is whole pixels; the sprite takes the size asked for in points.
        setContentSize(points);
        // Must come last, because setTexture, reached through setDisplayFrame, clears the mark
        // when the texture changes.
        placeholder_ = true;
    }
}

bool Sprite::setDisplayFrameWithName(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name)) {
        setDisplayFrame(frame);
        frameName_ = name;
        return true;
    }
    if (!name.empty()) showPlaceholder(name, contentSize_);
    return false;
}

Sprite::Sprite() {
    anchor_ = Point(0.5f, 0.5f);
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

bool Sprite::init() {
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size s = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, s.width, s.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    // The same texture again leaves the reference count and the placeholder mark alone.
    if (texture == texture_) return;
    placeholder_ = false;
    // Null is accepted and leaves a sprite that draws nothing; rect_ and the content size keep
    // their values.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    raiseFrameChange();
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!(rect_ == rect)) raiseFrameChange();
    rect_ = rect;
    // Done even when the rectangle is unchanged, so a content size set separately goes back to the
    // size of the rectangle.
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect());
}

// Converts the rectangle back to pixels, so a width of 64 points at a factor of 2 becomes 128. The
// frame is autoreleased, so a caller that keeps it must retain it; flips and blending are not part
// of it.
SpriteFrame* Sprite::displayFrame() const {
    if (!texture_) return nullptr;
    float f = scale();
    return SpriteFrame::createWithTexture(
        texture_, Rect(rect_.origin.x * f, rect_.origin.y * f, rect_.size.width * f, rect_.size.height * f));
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    Rect r = frame->getRect();
    // Textures are compared by identity, rectangles with a tolerance of 0.01 points, because
    // dividing by the scale factor can leave small rounding differences.
    return frame->getTexture() == texture_ && r.origin.fuzzyEquals(rect_.origin, 0.01f) &&
           std::abs(r.size.width - rect_.size.width) < 0.01f &&
           std::abs(r.size.height - rect_.size.height) < 0.01f;
}

void Sprite::draw(RenderContext& context) {
    if (!texture_) return;
    float f = scale();
    Rect source(rect_.origin.x * f, rect_.origin.y * f, rect_.size.width * f, rect_.size.height * f);
    // The source is the texture rectangle but the target is contentSize_, so a content size that
    // differs from the rectangle stretches the picture.
    context.drawTexture(texture_, source, contentSize_, flipX_, flipY_, context.displayedColor,
                        context.displayedOpacity, blend_);
}

std::string Sprite::describe() const {
    // Replaces the first five characters of the base text with this class's own prefix.
    // Node::describe must return at least five, since substr throws when it starts past the end.
    return "Sprite \"" + frameName_ + "\" " + Node::describe().substr(5);
}

}  // namespace eng
