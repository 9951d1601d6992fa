// Layers: nodes that take touches and the back key; colour layers; scenes.
#pragma once

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

enum TouchMode { kTouchesAllAtOnce = 0, kTouchesOneByOne = 1 };

// A layer registers its touch handler (when touches are on) and its back key (when on) as it
// enters, before its children enter, so that its children, registered later, are asked first
// among equal priorities. Exit unregisters both. Switching either on or off while running
// registers or unregisters at once; a priority set while not running applies at entry.
class Layer : public Node, public TouchDelegate, public BackKeyDelegate {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    // Adds this layer to the dispatcher at its priority with its swallow flag; layers override it.
    virtual void registerWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    void keyBackClicked() override {}

    bool onTouchBegan(Touch*, Event*) override { return false; }
    Ref* touchDelegateObject() override { return this; }
    Ref* backKeyDelegateObject() override { return this; }

    void onEnter() override;
    void onExit() override;

protected:
    bool touchEnabled_ = false;
    TouchMode touchMode_ = kTouchesOneByOne;
    int touchPriority_ = 0;
    bool swallows_ = false;
    bool keypadEnabled_ = false;
};

// A filled rectangle, the size of the window unless told otherwise.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(RenderContext& context) override;
    std::string describe() const override;
};

// The root of a screen: the size of the window.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
    std::string describe() const override;
};

}  // namespace eng
