#include <gtest/gtest.h>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "support/engine/EngineHarness.h"

using namespace engine;
using zolt::test::EngineHarness;

class NodeTest : public EngineHarness {};

TEST_F(NodeTest, ChildrenOrderedByZThenArrival) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  parent->addChild(a, 1);
  parent->addChild(b, 0);
  parent->addChild(c, 1);
  ASSERT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
}
