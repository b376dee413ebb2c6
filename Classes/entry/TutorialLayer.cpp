#include "entry/TutorialLayer.h"

#include "play/GameEffect.h"
#include "play/GameLogic.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"

TutorialLayer* TutorialLayer::create() {
    return engine::createDefault<TutorialLayer>();
}

bool TutorialLayer::init() {
    return Layer::init();
}

void TutorialLayer::startPlayA() {
    GameLogic* logic = GameLogic::instance();
    logic->GameStart();
    logic->Resume();
    SoundSystem::ToggleSoundGamePlay(SOUND_PLAY);
    GameEffect::FocusAction();
    Tutorial::instance()->resetCount();
}
