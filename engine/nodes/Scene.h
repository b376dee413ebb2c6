#pragma once

#include "engine/nodes/Node.h"

namespace engine {

// The root of a displayed tree: window-sized, its position places its origin.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

}  // namespace engine
