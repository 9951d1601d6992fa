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
    Size getOriginalSize() const { return getRect().size; }
    Point getOffset() const { return offset_; }
    void setOffset(const Point& p) { offset_ = p; }
    bool isRotated() const { return false; }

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
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null and one log line when the cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // The soft path for names built from outside data (server ids): an empty sprite of size 0
    // (and the same log line) instead of null, so callers may chain calls on it.
    static Sprite* createWithSpriteFrameNameOrEmpty(const std::string& name);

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
    virtual void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    // A new frame describing what is shown now.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Mirror the picture in place: anchor, position and children are untouched.
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(RenderContext& context) override;
    std::string describe() const override;

protected:
    Texture2D* texture_ = nullptr;
    Rect rect_;  // points
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
    std::string frameName_;
};

}  // namespace eng
