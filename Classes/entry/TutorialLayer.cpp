#include "entry/TutorialLayer.h"

TutorialLayer* TutorialLayer::create() {
    return engine::createDefault<TutorialLayer>();
}

bool TutorialLayer::init() {
    return Layer::init();
}
