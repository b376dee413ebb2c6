/*
 * Builds the welcome screen: it tags the scene, adds the nickname layer and starts the sound,
 * failing only when the base scene fails.
 */
#include "entry/WelcomeScene.h"

#include "entry/WelcomeLayer.h"
#include "shell/SceneType.h"
#include "shell/SoundSystem.h"

WelcomeScene* WelcomeScene::create() {
    return engine::createDefault<WelcomeScene>();
}

bool WelcomeScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_WELCOME);
    if (WelcomeLayer* layer = WelcomeLayer::create()) addChild(layer);
    SoundSystem::ToggleSoundPrePlay(true, true);
    return true;
}
