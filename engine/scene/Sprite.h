// Sprites: a rectangle of a texture, from a file, a named frame, a texture or nothing.
#pragma once

#include <string>

#include "engine/render/RenderContext.h"
#include "engine/scene/Node.h"

namespace eng {

class Texture2D;

// A rectangle of a texture; frames are never rotated in our sheets.
class SpriteFrame : public Ref {
public:
    // rect in pixels of the texture, origin top-left.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    static SpriteFrame* create(const std::string& textureFile, const Rect& rectInPixels);
    ~SpriteFrame() override;
    bool init(Texture2D* texture, const Rect& rectInPixels);

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    // In points (pixels / content scale factor).
    Rect getRect() const;
    void setOffset(const Point& p) { offset_ = p; }

private:
    Texture2D* texture_ = nullptr;
    Rect rectInPixels_;
    Point offset_;
};

// Orders and defaults: anchor (0.5, 0.5); content size follows the texture rectangle.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the file is missing or not a picture.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the cache has no such frame (the cache logs the name once); for callers that
    // test for null and fall back on something of their own.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // The soft path (names built from outside data such as server ids, pictures a screen cannot
    // do without): never null. An unknown name shows the marked placeholder (FramePlaceholder)
    // of 64 x 64 points, or of the size given when the caller knows the picture's size, and
    // answers isPlaceholder(); the name is logged as for the strict path. An empty name asks for
    // no picture and gives an empty sprite of size 0.
    static Sprite* createWithSpriteFrameNameOrEmpty(const std::string& name);
    static Sprite* createWithSpriteFrameNameOrEmpty(const std::string& name, const Size& placeholderSize);

    Sprite();
    ~Sprite() override;
    bool init() override;
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);

    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    // Points, origin at the texture's top-left; the content size becomes the rect's size.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    // Null is ignored: the picture stays.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // The named frame; an unknown name shows the placeholder at the current content size (the
    // default size when that is empty) and answers false; an empty name changes nothing.
    bool setDisplayFrameWithName(const std::string& name);
    // A new frame describing what is shown now.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // True while the sprite shows the missing-frame placeholder.
    bool isPlaceholder() const { return placeholder_; }

    // Mirror the picture in place: anchor, position and children are untouched.
    void setFlipX(bool flip) {
        if (flipX_ != flip) raiseFrameChange();
        flipX_ = flip;
    }
    void setFlipY(bool flip) {
        if (flipY_ != flip) raiseFrameChange();
        flipY_ = flip;
    }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) {
        if (!(blend_ == blend)) raiseFrameChange();
        blend_ = blend;
    }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(RenderContext& context) override;
    std::string describe() const override;

protected:
    Texture2D* texture_ = nullptr;
    Rect rect_;  // points
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
    std::string frameName_;
    bool placeholder_ = false;

private:
    void showPlaceholder(const std::string& name, const Size& size);
};

}  // namespace eng
