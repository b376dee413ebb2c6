/*
 * Gathers small helpers that the result screens call on their own nodes: sharing, delayed steps,
 * entrance effects and decorations. They keep no state between calls; what they start lives on as
 * actions or children of the node passed in.
 */
#include "lobby/ResultChain.h"

#include <string>

#include "CreateDovraObject.h"
#include "SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Sprite.h"
#include "entry/TutorialLayer.h"
#include "shell/Migration.h"
#include "shell/Platform.h"
#include "shell/TextManager.h"
#include "widgets/EffectWrapper.h"

namespace {

const int kShareText = 100;
const int kShareLinkText = 101;
const float kLightTurnSeconds = 4;
const float kLightTurnDegrees = 180;
const char* const kFirework = "ani/firework.swf";

// A missing text becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string Text(int number) {
    const char* text = TextManager::instance()->GetText(static_cast<DefaultTextType>(number));
    return text ? text : "";
}

}  // namespace

void SendResultShareMessage() {
    Platform::SendShareMessage(Text(kShareText), Text(kShareText),
                               Text(kShareLinkText) + Migration::instance()->GetUpdateApkURL());
}

// Each repeat turns a further 180 degrees from where the light stands, so a full turn takes 8
// seconds.
void TurnLightForever(engine::Node* light) {
    if (!light) return;
    light->setVisible(true);
    light->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(kLightTurnSeconds, kLightTurnDegrees)));
}

// The action belongs to the runner, so the step does not run if the runner is destroyed or its
// actions are stopped before the delay ends. The trailing nullptr ends the sequence's argument
// list.
void RunAfter(engine::Node* runner, float delay, std::function<void()> step) {
    if (!runner) return;
    runner->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::CallFunc::create(std::move(step)), nullptr));
}

// This and the next three differ only in the effect they start; when no wrapper is made, the node
// stays as it was.
void ScaleAndFadeIn(engine::Node* node, float duration) {
    if (auto* effect = EffectWrapper<engine::Node>::create(node, duration)) effect->ScaleAndFadeIn();
}

void ScaleAndFadeInBBoing(engine::Node* node, float duration) {
    if (auto* effect = EffectWrapper<engine::Node>::create(node, duration)) effect->ScaleAndFadeInBBoing();
}

void ScaleAndFadeInWithElasticOut(engine::Node* node, float duration) {
    if (auto* effect = EffectWrapper<engine::Node>::create(node, duration))
        effect->ScaleAndFadeInWithElasticOut();
}

void ScaleAndFadeInWithCustomize(engine::Node* node, float duration) {
    if (auto* effect = EffectWrapper<engine::Node>::create(node, duration))
        effect->ScaleAndFadeInWithCustomize();
}

engine::Sprite* MakeCard(const char* image, const engine::Rect& cut, const engine::Point& at) {
    engine::Sprite* card = engine::Sprite::create(image, cut);
    if (!card) return nullptr;
    card->setAnchorPoint(engine::Point(0, 0));
    card->setPosition(at);
    return card;
}

// The parent must not be null. The overlay is returned so that the caller can start the tutorial
// part it needs.
TutorialLayer* AddTutorialOverlay(engine::Node* parent) {
    TutorialLayer* overlay = TutorialLayer::create();
    if (overlay) parent->addChild(overlay);
    return overlay;
}

// The parent must not be null here either; it is used unchecked once the animation has loaded.
void AddFirework(engine::Node* parent) {
    SwfAni* firework = CreateDovraObject<SwfAni>(kFirework, false);
    if (!firework) return;
    firework->setAnchorPoint(engine::Point(0, 0));
    firework->setPosition(engine::Point(0, 0));
    parent->addChild(firework);
}
