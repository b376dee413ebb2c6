/*
 * Runs the wait before a game as one timed action sequence on the layer, with the dim fading in a
 * sequence of its own. The last step hands over to the game logic, first SetPreRunning and then
 * Resume, and takes the layer off the screen.
 */
#include "play/GameStartCountLayer.h"

#include "DovraLib/src/CreateDovraObject.h"
#include "DovraLib/src/SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "play/GameLogic.h"
#include "shell/SoundSystem.h"
#include "widgets/FadeOutFromCurrentOpacity.h"
#include "widgets/Place.h"

namespace {

const uint8_t kDimOpacity = 136;
const SpriteLook kDim = {
    "blank.png", {0, 0, 640, 960}, {{0, 0}, {0, 0}}, engine::Color3B(0, 0, 0), kDimOpacity};
const float kStartAt = 1.5f;
const float kDimFade = 0.5f;
const float kRunAt = 2.5f;
const engine::Point kCentre(320, 480);

// A missing animation is skipped, so the count-down keeps its timing without the picture. The
// false asks for a single play, where the looping jewels pass true.
void PlayOnce(engine::Node* parent, const char* file) {
    SwfAni* animation = CreateDovraObject<SwfAni>(file, false);
    if (!animation) return;
    animation->setPosition(kCentre);
    parent->addChild(animation);
}

}  // namespace

GameStartCountLayer* GameStartCountLayer::create() {
    return engine::createDefault<GameStartCountLayer>();
}

bool GameStartCountLayer::init() {
    if (!Layer::init()) return false;
    SoundSystem::PlaySoundReady();
    if (engine::Sprite* dim = PlaceSprite(this, kDim)) {
        dim->runAction(engine::Sequence::create(engine::DelayTime::create(kStartAt),
                                                FadeOutFromCurrentOpacity::create(kDimFade, kDimOpacity)));
    }
    PlayOnce(this, "ani/ready.swf");
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kStartAt),
        engine::CallFunc::create(this,
                                 static_cast<engine::CallFuncSelector>(&GameStartCountLayer::ShowStart)),
        engine::DelayTime::create(kRunAt - kStartAt), engine::CallFunc::create([this] {
            ResumeGame();
            Cleanup();
        })));
    return true;
}

void GameStartCountLayer::ShowStart() {
    SoundSystem::PlaySoundGo();
    PlayOnce(this, "ani/start.swf");
}

void GameStartCountLayer::ResumeGame() {
    GameLogic::instance()->SetPreRunning();
}

void GameStartCountLayer::Cleanup() {
    SoundSystem::ToggleSoundGamePlay(SOUND_PLAY);
    GameLogic::instance()->Resume();
    // Removal comes last, because it may release the layer and nothing may touch its members
    // afterwards.
    removeFromParentAndCleanup(true);
}
