#include "lobby/ContactHelperNode.h"

ContactHelperNode* ContactHelperNode::instance() {
    static ContactHelperNode* helper = [] {
        auto* node = new ContactHelperNode();
        node->init();
        return node;
    }();
    return helper;
}

void ContactHelperNode::StartCrawling() {
    ++crawl_starts_;
}
