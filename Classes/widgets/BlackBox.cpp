#include "widgets/BlackBox.h"

#include <GLES2/gl2.h>

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"

BlackBox* BlackBox::create() {
    auto* box = new BlackBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

BlackBox* BlackBox::create(unsigned width, unsigned height) {
    BlackBox* box = create();
    if (box) box->setContentSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    return box;
}

bool BlackBox::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Point(0.5f, 0.5f));
    setContentSize(engine::Size(640, 960));
    setPosition(engine::Point(320, 480));
    engine::Sprite* cover = engine::Sprite::create("blank.png", engine::Rect(0, 0, 600, 800));
    if (cover) {
        cover->setColor(engine::Color3B(255, 0, 0));
        cover->setOpacity(170);
        cover->setPosition(engine::Point(0, 0));
        cover->setAnchorPoint(engine::Point(0, 0));
        addChild(cover);
    }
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
    const engine::Rect& area = focusAreas_.front();
    engine::Point origin = convertToWorldSpace(area.origin);
    origin.x -= getAnchorPointInPoints().x;
    origin.y -= getAnchorPointInPoints().y;
    const float sx = getScaleX();
    const float sy = getScaleY();
    glEnable(GL_SCISSOR_TEST);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        view->setScissorInPoints(origin.x * sx, origin.y * sy, area.size.width * sx, area.size.height * sy);
    Node::visit();
    glDisable(GL_SCISSOR_TEST);
}
