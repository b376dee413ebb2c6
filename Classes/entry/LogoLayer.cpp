/*
 * Shows the logo and, on a timer of its own, puts the loading layer into the same scene. The logo
 * sprite and the layer run separate action sequences, so loading starts even if the picture is
 * missing.
 */
#include "entry/LogoLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "entry/LoadingLayer.h"
#include "entry/ScreenRows.h"
#include "shell/SoundSystem.h"
#include "widgets/Place.h"

namespace {
const SpriteLook kLogo = {"channel/logo.jpg", {}, {{0, 0}, {0, 0}, 0}};
const float kLogoScale = 2.0f;
const float kLogoShown = 0.7f;
// 0.7 shown + 0.3 fading = 1.0 second, the same moment at which kLoadingAfter brings in the
// loading layer.
const float kLogoFade = 0.3f;
const float kLoadingAfter = 1.0f;
}  // namespace

LogoLayer* LogoLayer::create() {
    return engine::createDefault<LogoLayer>();
}

bool LogoLayer::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    if (engine::Sprite* logo = PlaceSprite(this, kLogo)) {
        logo->setScale(kLogoScale);
        // Hidden until the sequence's Show step runs.
        logo->setVisible(false);
        logo->runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::Show::create(),
                                                 engine::DelayTime::create(kLogoShown),
                                                 engine::FadeOut::create(kLogoFade), nullptr));
    }
    SoundSystem::PlaySoundLogo();
    // The delay also lets the scene add this layer first: during init it has no parent yet, and
    // LoadLoadingLayer needs one.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kLoadingAfter),
        engine::CallFunc::create(this, static_cast<engine::CallFuncSelector>(&LogoLayer::LoadLoadingLayer)),
        nullptr));
    return true;
}

// This layer stays in the scene; only its actions and schedules end.
void LogoLayer::LoadLoadingLayer() {
    if (engine::Node* scene = getParent()) {
        if (LoadingLayer* loading = LoadingLayer::create()) scene->addChild(loading);
    }
    stopAllActions();
    unscheduleAllSelectors();
}
