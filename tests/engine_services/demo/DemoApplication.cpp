#include "DemoApplication.h"

#include <cstdio>

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"

namespace demo {
namespace {

void say(const char* text) {
    std::printf("demo: %s\n", text);
    std::fflush(stdout);
}

}  // namespace

DemoApplication::~DemoApplication() {
    say("application destroyed");
}

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::sharedOpenGLView();
    director->setOpenGLView(view);
    director->setRenderer(view);
    view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(16, 32, 80, 255)));
    engine::LayerColor* button = engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), 200, 200);
    button->setPosition(engine::Point(220, 380));
    scene->addChild(button);
    director->runWithScene(scene);
    say("launched");
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Director::getInstance()->pause();
    say("background");
}

void DemoApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->stopAnimation();
    engine::Director::getInstance()->resume();
    engine::Director::getInstance()->startAnimation();
    say("foreground");
}

}  // namespace demo
