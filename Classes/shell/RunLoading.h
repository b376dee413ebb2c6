#pragma once
// The target of the go-to-loading action that every scene carries as its user object.

#include "engine/nodes/Node.h"

class RunLoading : public engine::Node {
public:
    // The one node, made on first use and kept for the whole process.
    static RunLoading* instance();
    // Changes to the loading scene.
    void GoToLoading();
};
