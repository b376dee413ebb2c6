#pragma once

class SwfNode;

namespace engine {
class Node;
}

// The engine node part of an engine-side SWF node (image, sprite, shape, or
// the animation itself); none for none. Every engine call on a SWF node goes
// through it.
engine::Node* ToDovraNode(SwfNode* node);
