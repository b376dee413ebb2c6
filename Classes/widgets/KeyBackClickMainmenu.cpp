#include "widgets/KeyBackClickMainmenu.h"

#include "shell/SceneManager.h"

KeyBackClickMainmenu* KeyBackClickMainmenu::create() {
    return engine::createDefault<KeyBackClickMainmenu>();
}

bool KeyBackClickMainmenu::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void KeyBackClickMainmenu::keyBackClicked() {
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}
