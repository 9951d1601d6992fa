// Layers, colour layers and scenes.
#include "engine/scene/Layer.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/render/RenderContext.h"

namespace eng {

namespace {
// Gives nodes touch and back-key input, a filled colour rectangle and a window-sized root. A
// layer's setters store flags, and the dispatchers hear of them only while the layer runs;
// otherwise onEnter registers whatever is switched on, and onExit takes it off again. Colour
// layers reuse Node's colour, opacity and content size as their whole state, and their drawing
// takes the displayed values worked out during the visit.
TouchDispatcher* touches() {
    return Director::getInstance()->getTouchDispatcher();
}
BackKeyDispatcher* backKeys() {
    return Director::getInstance()->getBackKeyDispatcher();
}
}  // namespace

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

// Position places the layer's origin, yet scale and rotation still turn about the anchor point.
// With that point at x 100, a layer 200 wide at position 0 and scale 0.5 covers 50 to 150.
Layer::Layer() {
    ignoreAnchor_ = true;
    anchor_ = Point(0.5f, 0.5f);
}

Layer::~Layer() {
    if (Director::hasInstance()) {
        touches()->removeDelegate(this);
        backKeys()->removeDelegate(this);
    }
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Before entry the flag alone is enough, since onEnter reads it.
    if (!running_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        touches()->removeDelegate(this);
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    if (running_ && touchEnabled_) {
        // The priority is handed over at registration, so a change means leaving and joining
        // again. Joining goes through the virtual method, so a subclass's own registration is
        // kept.
        touches()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallows_) return;
    swallows_ = swallows;
    if (running_ && touchEnabled_) {
        touches()->removeDelegate(this);
        registerWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    touches()->addTargetedDelegate(this, touchPriority_, swallows_);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    if (enabled)
        backKeys()->addDelegate(this);
    else
        backKeys()->removeDelegate(this);
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) backKeys()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) touches()->removeDelegate(this);
    if (keypadEnabled_) backKeys()->removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    // The new object is deleted if init fails and null is returned; on success the autorelease
    // pool takes over the first reference, so a caller that keeps the layer must retain it.
    LayerColor* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Alpha goes to opacity_ and the rest to color_, so later setColor and setOpacity calls
    // recolour the rectangle.
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(RenderContext& context) {
    // Uses the displayed values, which already include what the parent cascades, not color_ and
    // opacity_.
    context.fillRect(Rect(0, 0, contentSize_.width, contentSize_.height),
                     Color4B(context.displayedColor, context.displayedOpacity));
}

std::string LayerColor::describe() const {
    // Drops the five characters "Node " from the base text, so "Node tag=3" becomes "LayerColor
    // tag=3".
    return "LayerColor " + Node::describe().substr(5);
}

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

Scene::Scene() {
    ignoreAnchor_ = true;
    anchor_ = Point(0.5f, 0.5f);
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Scene::describe() const {
    return "Scene " + Node::describe().substr(5);
}

}  // namespace eng
