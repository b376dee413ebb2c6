/*
 * Connects the engine's life-cycle callbacks to the game's services. GameRendererInit decides by
 * the director's GL view: without one it sizes the shared view and runs a new application, whose
 * launch callback gives that view to the director, so a later call takes the reload path instead.
 * The background and foreground callbacks stop and restart the same director and sound system.
 */
#include "app/GameApplication.h"

#include "DovraLibManager.h"
#include "app/SceneTable.h"
#include "engine/base/Director.h"
#include "engine/base/NotificationCenter.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "foundation/Singleton.h"
#include "net/MobileNetwork.h"
#include "play/GameLogic.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"

namespace {
// The animation player's frame length, in milliseconds.
const unsigned kAnimationFrameLength = 33;
}  // namespace

GameApplication::~GameApplication() {
    CSingleton<MobileNetwork>::Get()->Quit();
    SoundSystem::AppEnd();
    // A payment result that comes back after the end is dropped.
    Platform::Reset();
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::sharedOpenGLView();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
    // The float quotient is about 0.01667 seconds, 60 frames a second, so one 33 ms frame of the
    // animation player spans about two drawn frames.
    director->setAnimationInterval(static_cast<double>(1.0f / 60));
    Platform::StartResultDelivery();
    Migration::instance();
    TextManager::instance()->Init();
    CSingleton<DovraLibManager>::Get()->Init(kAnimationFrameLength);
    GameLogic::instance();
    UserInfo::instance();
    SceneTable::Install();
    SceneManager::instance()->ChangeScene(SCENE_LOADING);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    SoundSystem::AppEnterBackground();
    engine::Director::getInstance()->stopAnimation();
    engine::Director::getInstance()->pause();
    GameLogic::instance()->PauseByAppEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    SoundSystem::AppEnterForeground();
    engine::Director* director = engine::Director::getInstance();
    // Stopping first lets startAnimation begin from a stopped loop even if no background callback
    // came before.
    director->stopAnimation();
    director->resume();
    director->startAnimation();
}

void GameRendererInit(int width, int height) {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::GLView::sharedOpenGLView()->setFrameSize(static_cast<float>(width),
                                                         static_cast<float>(height));
        auto* app = new GameApplication();
        app->run();
        return;
    }
    engine::DrawPrimitives::init();
    // The cached bindings name objects of the lost context. They are dropped before shaders and
    // textures are made again, or a new object could be taken for one already bound. The
    // notification follows the reloads, so its receivers find both ready.
    engine::GLStateCache::invalidateStateCache();
    engine::ShaderCache::getInstance().reloadDefaultShaders();
    engine::TextureCache::getInstance()->reloadAllTextures();
    engine::NotificationCenter::getInstance()->postNotification("event_come_to_foreground", nullptr);
    director->setGLDefaultValues();
}
