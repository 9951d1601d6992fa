// Menu items: a (target, selector) button with enabled and selected states; picture items.
#pragma once

#include <functional>

#include "engine/base/Callbacks.h"
#include "engine/scene/Node.h"

namespace eng {

// The target is not retained (buttons call their own layer, which outlives them).
class MenuItem : public Node {
public:
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    MenuItem();
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    // Calls the target with this item as sender when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(std::function<void(Ref*)> callback) { callback_ = std::move(callback); }
    // (position - anchor x size, size) in the parent's space.
    Rect rect() const;

    std::string describe() const override;

protected:
    Ref* target_ = nullptr;
    SEL_MenuHandler selector_ = nullptr;
    std::function<void(Ref*)> callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows the normal, selected or disabled picture by state; missing pictures fall back to normal.
// Its size is the normal picture's. Colour and opacity cascade to every picture (a replaced picture
// takes them too); the pictures' own values stay as they are, so nothing is applied twice.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Ref* target = nullptr,
                                  SEL_MenuHandler selector = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                              SEL_MenuHandler selector);

    virtual void setNormalImage(Node* image);
    virtual void setSelectedImage(Node* image);
    virtual void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    void updateImagesVisibility();
    void replaceImage(Node*& slot, Node* image, int tag);

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// A picture item from image files (or sprite-frame names when the file is not found). A name that
// is neither shows the marked missing-frame placeholder; an empty name asks for no picture (an
// empty normal name gives null).
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected, Ref* target,
                                 SEL_MenuHandler selector);
};

}  // namespace eng
