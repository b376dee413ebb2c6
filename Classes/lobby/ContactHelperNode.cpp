#include "lobby/ContactHelperNode.h"

ContactHelperNode* ContactHelperNode::instance() {
    static ContactHelperNode helper;
    return &helper;
}
