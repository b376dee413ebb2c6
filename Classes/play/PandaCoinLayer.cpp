/*
 * Times the panda's own part of the ending: one sequence, started when the layer is set up, calls
 * the three steps at 1.0, 2.7 and 3.0 s. The first adds the panda movie as a child, the second is
 * sound alone, and the last plays the coin sound and removes the movie.
 */
#include "play/PandaCoinLayer.h"

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "shell/SoundSystem.h"

namespace {

const int kPandaTag = 3;
const float kJumpAfter = 1.0f;
const float kDropSoundAfter = 2.7f;
const float kFinishAfter = 3.0f;

engine::CallFunc* Step(PandaCoinLayer* layer, void (PandaCoinLayer::*step)()) {
    return engine::CallFunc::create(layer, static_cast<engine::CallFuncSelector>(step));
}

}  // namespace

PandaCoinLayer* PandaCoinLayer::create() {
    return engine::createDefault<PandaCoinLayer>();
}

bool PandaCoinLayer::init() {
    if (!Layer::init()) return false;
    setTag(kPandaTag);
    // The constants count from the start, but a sequence waits from step to step, hence the
    // differences: 1.0, then 1.7, then 0.3 s.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kJumpAfter), Step(this, &PandaCoinLayer::PandaEffectStart),
        engine::DelayTime::create(kDropSoundAfter - kJumpAfter), Step(this, &PandaCoinLayer::PandaSoundDelay),
        engine::DelayTime::create(kFinishAfter - kDropSoundAfter),
        Step(this, &PandaCoinLayer::PandaEffectFinish)));
    return true;
}

void PandaCoinLayer::PandaEffectStart() {
    // The sound comes before the movie is created, so it plays even if the movie cannot be made.
    SoundSystem::PlaySoundEffectPandaJump();
    SwfAni* panda = CreateDovraObject<SwfAni>("ani/panda_jump.swf", true);
    if (!panda) return;
    panda->setAnchorPoint(engine::Point(0, 0));
    panda->setPosition(engine::Point(0, 0));
    addChild(panda);
}

void PandaCoinLayer::PandaSoundDelay() {
    SoundSystem::PlaySoundEffectPandaDrop();
}

void PandaCoinLayer::PandaEffectFinish() {
    SoundSystem::PlaySoundEffectPandaCoinDrop();
    removeAllChildrenWithCleanup(true);
}
