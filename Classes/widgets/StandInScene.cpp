/*
 * Fills a placeholder scene with a centred name label; a label that cannot be created does not
 * fail the set-up.
 */
#include "widgets/StandInScene.h"

#include "engine/text/Label.h"

namespace {
// The name label: centred in the 640x960 design area.
const float kNameX = 320;
const float kNameY = 480;
const float kNameSize = 32;
}  // namespace

bool InitStandInScene(engine::Scene* scene, const char* name, SceneType type, StandInTag tag) {
    // The qualified call avoids virtual dispatch, since a plain init() on a StandInScene would
    // come back here and recurse without end.
    if (!scene->engine::Scene::init()) return false;
    if (tag == StandInTag::kTagged) scene->setTag(type);
    if (engine::Label* label = engine::Label::create(name, "", kNameSize)) {
        label->setPosition(engine::Point(kNameX, kNameY));
        scene->addChild(label);
    }
    return true;
}
