#pragma once
// Scenes 2 and 5 without their screens, for tests that use them only as hosts: the class (so
// the scene lookups still name them) and the tag, nothing else. Swap them in with
// SceneManager::SetCreateFunction; the harness restores the real ones after each test.

#include "engine/nodes/Scene.h"
#include "lobby/GameReadyScene.h"
#include "lobby/RankingScene.h"

namespace zolt::test {

template <class T, int kTag>
class PlainHostScene : public T {
public:
    static engine::Scene* make() { return engine::createDefault<PlainHostScene>(); }
    bool init() override {
        if (!engine::Scene::init()) return false;
        this->setTag(kTag);
        return true;
    }
};

inline engine::Scene* PlainRankingScene() {
    return PlainHostScene<RankingScene, 2>::make();
}
inline engine::Scene* PlainGameReadyScene() {
    return PlainHostScene<GameReadyScene, 5>::make();
}

}  // namespace zolt::test
