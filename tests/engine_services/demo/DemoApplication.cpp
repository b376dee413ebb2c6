/*
 * Runs a one-screen program that prints its events, so a process reading its output can follow
 * what happened. Launching sets up the director and view, then starts a scene holding one
 * DemoLayer; after that, input arrives through the overrides of the layer and its text field. The
 * tap count lives at file level instead of in the layer, so buttonTaps() can be read without
 * reaching into the scene. The background and foreground calls stop and restart the director's
 * animation.
 */
#include "DemoApplication.h"

#include <cstdio>

#include "engine/base/Director.h"
#include "engine/input/TextFieldTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLView.h"

namespace demo {
namespace {

int g_taps = 0;

// Flushes because stdout is block-buffered when it goes to a pipe; without it, lines could be lost
// if the process died.
void say(const char* text) {
    std::printf("demo: %s\n", text);
    std::fflush(stdout);
}

// A text field that reports what it holds after each change.
class DemoTextField : public engine::TextFieldTTF {
public:
    // Until autorelease() the object belongs to this function, so a failed init must delete it.
    // Afterwards a caller has to add it to a parent to keep it.
    static DemoTextField* create() {
        auto* f = new DemoTextField();
        if (!f->initWithPlaceHolder("type here", engine::Size(0, 0), engine::TextHAlignment::Center, "",
                                    32)) {
            delete f;
            return nullptr;
        }
        f->autorelease();
        return f;
    }
    // The base class changes the string first; reporting before that would print the old text.
    void insertText(const char* text, size_t length) override {
        engine::TextFieldTTF::insertText(text, length);
        report();
    }
    void deleteBackward() override {
        engine::TextFieldTTF::deleteBackward();
        report();
    }
    bool detachWithIME() override {
        const bool done = engine::TextFieldTTF::detachWithIME();
        say("text field detached");
        return done;
    }

private:
    void report() {
        std::printf("demo: text \"%s\"\n", getString().c_str());
        std::fflush(stdout);
    }
};

// The demo's one screen: a button in a menu, a text field attached to the keyboard, and the
// back key ends the demo.
class DemoLayer : public engine::Layer {
public:
    static DemoLayer* create() { return engine::createDefault<DemoLayer>(); }

    bool init() override {
        if (!engine::Layer::init()) return false;
        addChild(engine::LayerColor::create(engine::Color4B(16, 32, 80, 255)));
        // The button: a 200-point square item in the middle of the screen, drawn by a colour
        // layer inside it.
        auto* item = engine::MenuItem::create(this, static_cast<engine::MenuSelector>(&DemoLayer::tapped));
        // The item and face_ share the size 200 by 200; change both together, or the picture no
        // longer matches the item.
        item->setContentSize(engine::Size(200, 200));
        face_ = engine::LayerColor::create(engine::Color4B(200, 40, 40, 255), 200, 200);
        item->addChild(face_);
        addChild(engine::Menu::create(item));
        field_ = DemoTextField::create();
        // Centred across the 640-wide design area and above the button, whose top edge is at 480 +
        // 100 = 580.
        field_->setPosition(engine::Point(320, 800));
        addChild(field_);
        setKeypadEnabled(true);
        return true;
    }

    void tapped(engine::Ref*) {
        face_->setColor(engine::Color3B(40, 200, 40));
        ++g_taps;
        say("button tapped");
    }

    void keyBackClicked() override {
        say("back key: ending");
        engine::Director::getInstance()->end();
    }

    void onEnter() override {
        engine::Layer::onEnter();
        field_->attachWithIME();
    }

private:
    // Both are null until init() has run, and they stay plain pointers: the nodes are kept by the
    // tree they were added to.
    engine::LayerColor* face_ = nullptr;
    DemoTextField* field_ = nullptr;
};

}  // namespace

int buttonTaps() {
    return g_taps;
}

DemoApplication::~DemoApplication() {
    say("application destroyed");
}

bool DemoApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::sharedOpenGLView();
    director->setOpenGLView(view);
    // Both axes share one scale, the smaller ratio: a 320x480 frame gives 320/640 = 480/960 = 0.5
    // and no border.
    view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(DemoLayer::create());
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
