#pragma once
// The scene of a screen not built yet: it shows its class name in the middle of the design
// area and, for the screens that carry one, its SceneType as tag. A screen's class derives from
// it until the screen itself lands:
//
//     class RankingScene : public StandInScene<RankingScene, SCENE_RANKING> {
//     public:
//         static constexpr char kName[] = "RankingScene";
//     };

#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "shell/SceneType.h"

// Whether the stand-in sets its SceneType as its tag.
enum class StandInTag { kTagged, kUntagged };

// Adds the name label, and sets `type` as tag when `tag` says so; false when the scene's own
// init failed.
bool InitStandInScene(engine::Scene* scene, const char* name, SceneType type, StandInTag tag);

template <typename T, SceneType kType, StandInTag kTag = StandInTag::kTagged>
class StandInScene : public engine::Scene {
public:
    static T* create() { return engine::createDefault<T>(); }
    bool init() override { return InitStandInScene(this, T::kName, kType, kTag); }
};
