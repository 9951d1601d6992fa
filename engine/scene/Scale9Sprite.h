// Nine-slice sprites: corners keep their size, edges and centre stretch to the content size.
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {

// Insets are a rectangle in points of the picture, origin at its top-left: the part that
// stretches. Without insets the centre third of each axis stretches. When the content size is
// smaller than the two caps of an axis, the caps shrink in proportion.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);
    // Never null: an unknown name gives the marked placeholder (FramePlaceholder) of 64 x 64
    // points that is drawn again at each content size given to it, so its name stays legible
    // (the insets meant for the real picture do not apply); an empty name gives an empty node of
    // size 0.
    static Scale9Sprite* createWithSpriteFrameNameOrEmpty(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameNameOrEmpty(const std::string& name, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    Scale9Sprite();
    ~Scale9Sprite() override;
    bool initWithFrame(SpriteFrame* frame, const Rect& capInsets);

    void setCapInsets(const Rect& insets);
    Rect getCapInsets() const { return insets_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getOriginalSize() const { return original_; }
    void setSpriteFrame(SpriteFrame* frame);
    bool isPlaceholder() const { return placeholder_; }
    void setContentSize(const Size& size) override;

    void draw(RenderContext& context) override;
    std::string describe() const override;

private:
    SpriteFrame* frame_ = nullptr;
    Rect insets_;
    Size original_;
    std::string name_;
    bool placeholder_ = false;
    std::string missing_;  // the name the placeholder shows
};

}  // namespace eng
