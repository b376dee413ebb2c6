/*
 * Draws a cover clipped to a focus rectangle and takes part in touch handling while on stage.
 * Entering registers the box with the touch dispatcher and leaving removes it, while the touch
 * block flag decides whether a touch is claimed. The focus list is read anew on each visit, so
 * changing it needs no further call.
 */
#include "widgets/BlackBox.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/GLView.h"
#include "widgets/Place.h"

namespace {
const SpriteLook kCover = {"blank.png", {0, 0, 600, 800}, {{0, 0}, {0, 0}}, engine::Color3B(255, 0, 0), 170};
}  // namespace

BlackBox* BlackBox::create() {
    return engine::createDefault<BlackBox>();
}

BlackBox* BlackBox::create(unsigned width, unsigned height) {
    return engine::createWith<BlackBox>(&BlackBox::initWithSize, width, height);
}

bool BlackBox::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setContentSize(engine::Size(640, 960));
    setPosition(engine::Point(320, 480));
    PlaceSprite(this, kCover);
    return true;
}

// The size is set after init because init sets 640 x 960 itself; position and cover stay as init
// made them.
bool BlackBox::initWithSize(unsigned width, unsigned height) {
    if (!init()) return false;
    setContentSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void BlackBox::onEnter() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(
        this, engine::TouchDispatcher::kModalPriority, true);
    Node::onEnter();
}

void BlackBox::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    Node::onExit();
}

// The touch's position plays no part: a touch inside the focus rectangle is claimed like one
// outside it.
bool BlackBox::touchBegan(engine::Touch*, engine::Event*) {
    return touchBlock_;
}

void BlackBox::SetFocusArea(const engine::Rect& area) {
    focusAreas_.clear();
    focusAreas_.push_back(area);
}

void BlackBox::AppendFocusArea(const engine::Rect& area) {
    focusAreas_.push_back(area);
}

void BlackBox::SetFocusAreas(const bc::list<engine::Rect>& areas) {
    focusAreas_.clear();
    focusAreas_.insert(focusAreas_.end(), areas.begin(), areas.end());
}

void BlackBox::Clear() {
    focusAreas_.clear();
}

void BlackBox::visit() {
    if (!isVisible() || focusAreas_.empty()) {
        Node::visit();
        return;
    }
    // The focus rectangle's box on the screen. Its corners go through the node's whole transform,
    // which already holds the anchor and the scale.
    const engine::Rect& area = focusAreas_.front();
    const engine::Point a = convertToWorldSpace(area.origin);
    const engine::Point b =
        convertToWorldSpace(engine::Point(area.origin.x + area.size.width, area.origin.y + area.size.height));
    // A rotation or negative scale can swap the corners, and a scissor box needs a non-negative
    // size. Corners at x 500 and 200 give x 200 and width 300.
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    glEnable(GL_SCISSOR_TEST);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        view->setScissorInPoints(x, y, std::max(a.x, b.x) - x, std::max(a.y, b.y) - y);
    Node::visit();
    // The scissor test is global GL state; left on, it would clip whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
}
