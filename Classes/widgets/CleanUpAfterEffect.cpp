/*
 * Casts removeFromParent to the engine's selector type and targets the node itself.
 */
#include "widgets/CleanUpAfterEffect.h"

#include "engine/nodes/Node.h"

engine::CallFunc* CleanUpAfterEffect(engine::Node* node) {
    return engine::CallFunc::create(node,
                                    static_cast<engine::CallFuncSelector>(&engine::Node::removeFromParent));
}
