#pragma once
// Steps the screens of the result chain share: the share message, the light turning behind a
// celebration, a delayed entrance effect and the tutorial overlay a screen adds.

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class TutorialLayer;

// Sends the share message: text 100 twice, then text 101 followed by the download link.
void SendResultShareMessage();
// Shows the light and turns it forever, 180 degrees every 4 s; null does nothing.
void TurnLightForever(engine::Node* light);
// Runs the step after the delay on the runner's clock; the step may touch only the runner and
// its children, which live as long as the action.
void RunAfter(engine::Node* runner, float delay, std::function<void()> step);
// The entrance effects of the chain (EffectWrapper's), started on the node at once.
void ScaleAndFadeIn(engine::Node* node, float duration);
void ScaleAndFadeInBBoing(engine::Node* node, float duration);
void ScaleAndFadeInWithElasticOut(engine::Node* node, float duration);
void ScaleAndFadeInWithCustomize(engine::Node* node, float duration);
// A hidden sprite of the image cut to the rectangle, anchored at (0, 0) and placed; null when
// the image cannot be read.
engine::Sprite* MakeCard(const char* image, const engine::Rect& cut, const engine::Point& at);
// Adds a tutorial overlay to the parent; null when it cannot be made.
TutorialLayer* AddTutorialOverlay(engine::Node* parent);
// Adds the not-looping firework animation at (0, 0), anchored at (0, 0); nothing when missing.
void AddFirework(engine::Node* parent);
