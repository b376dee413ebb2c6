#pragma once
// The last step of an effect's action sequence: a call-function action on the node that removes
// the node from its parent with clean-up (its actions and timers stop).

#include "engine/actions/ActionInstant.h"

namespace engine {
class Node;
}

// A new, auto-released action that retains the node until it is destroyed.
engine::CallFunc* CleanUpAfterEffect(engine::Node* node);
