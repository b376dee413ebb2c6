/*
 * Connects nodes to the touch and keypad dispatchers for as long as they are running, and adds a
 * coloured rectangle on top. The setters store their value first; while the layer runs they also
 * update the dispatcher, otherwise onEnter registers later from the stored flags. onExit undoes
 * the registration with the same flags. Drawing goes through one function pointer shared by all
 * colour layers, which a back end installs.
 */
#include "engine/nodes/Layer.h"

#include "engine/base/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

namespace {
LayerColor::DrawFunction g_layerColorDraw = nullptr;
}

Layer* Layer::create() {
    return createDefault<Layer>();
}

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

bool Layer::init() {
    return Node::init();
}

void Layer::onEnter() {
    // Flags set before entering take effect here. The setters register only while the layer is
    // running, so the two paths do not both add the delegate.
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterTouch();
    if (keypadEnabled_) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    // Priority and the swallow flag count only for the targeted registration; the standard one
    // uses priority 0.
    if (touchMode_ == TouchMode::AllAtOnce)
        d->addStandardDelegate(this, 0);
    else
        d->addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterTouch() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(static_cast<TargetedTouchDelegate*>(this));
}

// A changed mode, priority or swallow flag reaches the dispatcher only through a new registration.
// The setter has already stored the new value, so unregisterTouch must not depend on the mode.
void Layer::reregisterTouch() {
    if (!touchEnabled_ || !running_) return;
    unregisterTouch();
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    // Returning on an unchanged value keeps a repeated call from registering the delegate twice.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (!running_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterTouch();
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    reregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    reregisterTouch();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches_) return;
    swallowsTouches_ = swallows;
    reregisterTouch();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    if (!running_) return;
    KeypadDispatcher* d = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        d->addDelegate(this);
    else
        d->removeDelegate(this);
}

bool Layer::touchBegan(Touch*, Event*) {
    return false;
}

LayerColor* LayerColor::create() {
    return createDefault<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    // Alpha 0 replaces the member default of 255, so a layer made without a colour is invisible
    // until its opacity is raised.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    // This replaces the window size set by the Layer constructor.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::getSquare(Point corners[4], Color4B& color) const {
    // For a 100 by 50 layer the corners are (0,0), (100,0), (0,50), (100,50). This order draws as
    // a triangle strip; going round the edge instead would not fill the rectangle.
    corners[0] = Point(0, 0);
    corners[1] = Point(contentSize_.width, 0);
    corners[2] = Point(0, contentSize_.height);
    corners[3] = Point(contentSize_.width, contentSize_.height);
    // Opacity goes into alpha only; red, green and blue are not multiplied by it, which suits the
    // default blend function.
    color = Color4B(color_.r, color_.g, color_.b, opacity_);
}

void LayerColor::draw() {
    // Without an installed function the layer draws nothing.
    if (g_layerColorDraw) g_layerColorDraw(this);
}

void LayerColor::setDrawFunction(DrawFunction function) {
    g_layerColorDraw = function;
}

}  // namespace engine
