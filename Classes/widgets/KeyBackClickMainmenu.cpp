/*
 * Switches keypad delivery on at construction and answers a back press with a scene change to
 * SCENE_RANKING.
 */
#include "widgets/KeyBackClickMainmenu.h"

#include "shell/SceneManager.h"

KeyBackClickMainmenu* KeyBackClickMainmenu::create() {
    return engine::createDefault<KeyBackClickMainmenu>();
}

KeyBackClickMainmenu::KeyBackClickMainmenu() {
    keypadEnabled_ = true;
}

void KeyBackClickMainmenu::keyBackClicked() {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}
