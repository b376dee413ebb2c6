/*
 * Builds the game screen: the tagged scene takes the game layer first and then, unless the
 * tutorial is active at step 1, the count-down as a later child that lies over it.
 */
#include "play/GameScene.h"

#include "play/GameLayer.h"
#include "play/GameStartCountLayer.h"
#include "shell/SceneType.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"

GameScene* GameScene::create() {
    return engine::createDefault<GameScene>();
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_GAME);
    game_layer_ = GameLayer::create();
    SoundSystem::ToggleSoundPrePlay(false, false);
    // Without a game layer init fails, though by now the scene is tagged and the sound call made.
    if (!game_layer_) return false;
    addChild(game_layer_);
    Tutorial* tutorial = Tutorial::instance();
    if (!(tutorial->state() && tutorial->step() == 1)) {
        if (GameStartCountLayer* count = GameStartCountLayer::create()) addChild(count);
    }
    return true;
}
