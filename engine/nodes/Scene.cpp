/*
 * Builds a tree root that reads the director's window size once, in its constructor, before init
 * runs.
 */
#include "engine/nodes/Scene.h"

#include "engine/base/Director.h"

namespace engine {

Scene* Scene::create() {
    return createDefault<Scene>();
}

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

bool Scene::init() {
    return Node::init();
}

}  // namespace engine
