/*
 * Builds small scene graphs and compares what nodes report or do with exact expected values: child
 * order, coordinate conversion, reference counts, enter and exit, and drawing. Traced nodes append
 * their lifecycle events to g_log, which the fixture empties before each test, so a whole event
 * sequence is checked as one vector. Nodes from the create and make functions sit in the
 * autorelease pool, so step() is also the point where the pool's reference goes and a node without
 * another owner dies.
 */
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Renderer.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Sprite.h"
#include "support/engine/EngineHarness.h"

using namespace engine;
using zolt::test::childTags;

namespace {
std::vector<std::string> g_log;

// The overrides log first and call the base afterwards, so a node's own entry comes before those
// the base method causes in its children.
class Traced : public Node {
public:
    static Traced* make(const std::string& name, int tag = -1) {
        auto* t = new Traced();
        t->name_ = name;
        t->setTag(tag);
        t->autorelease();
        return t;
    }
    void onEnter() override {
        g_log.push_back("enter " + name_);
        Node::onEnter();
    }
    void onExit() override {
        g_log.push_back("exit " + name_);
        Node::onExit();
    }
    void cleanup() override {
        g_log.push_back("cleanup " + name_);
        Node::cleanup();
    }
    void draw() override { g_log.push_back("draw " + name_); }
    ~Traced() override { g_log.push_back("delete " + name_); }
    std::string name_;
};

class CountingRenderer : public Renderer {
public:
    bool hasGLContext() const override { return true; }
    void pushTransform(const AffineTransform&) override {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
    }
    void popTransform() override { --depth; }
    int depth = 0;
    int maxDepth = 0;
};

void expectPoint(const Point& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-3) << "x";
    EXPECT_NEAR(p.y, y, 1e-3) << "y";
}
}  // namespace

class NodeTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        g_log.clear();
    }
};

// Ties among mixed z, traced: tags 1 and 3 have z 1, tags 2 and 4 have z 0, so the z 0 pair comes
// first and each pair keeps its arrival order: 2, 4, 1, 3.
TEST_F(NodeTest, ChildOrderIsZThenArrivalAndTagLookupTakesTheFirst) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> adds;  // (tag, z)
        std::vector<std::pair<int, int>> reorders;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"equal z keeps insertion order", {{1, 0}, {2, 0}, {3, 0}}, {}, {1, 2, 3}},
        {"lower z first", {{1, 5}, {2, -1}, {3, 0}}, {}, {2, 3, 1}},
        {"ties among mixed z", {{1, 1}, {2, 0}, {3, 1}, {4, 0}}, {}, {2, 4, 1, 3}},
        {"reorder to equal z goes last among equals", {{1, 0}, {2, 0}, {3, 0}}, {{1, 0}}, {2, 3, 1}},
        {"reorder below", {{1, 0}, {2, 0}, {3, 0}}, {{3, -2}}, {3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        for (auto [tag, z] : c.adds) {
            Node* child = Node::create();
            parent->addChild(child, z, tag);
        }
        // Reordering counts as a new arrival even when z does not change: of 1, 2, 3 at z 0,
        // moving 1 to z 0 gives 2, 3, 1.
        for (auto [tag, z] : c.reorders) parent->reorderChild(parent->getChildByTag(tag), z);
        EXPECT_EQ(childTags(parent), c.expected);
    }
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    // Both children carry tag 7. The one added later has the lower z and is found, so the lookup
    // follows the sorted order, not the order of adding.
    parent->addChild(second, 1, 7);
    parent->addChild(first, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), first);
}

// The anchor is at (50, 25) in points. A plain node puts it on the position, so its origin is (320
// - 50, 480 - 25) = (270, 455). The corner lies (50, -25) from the anchor, which a clockwise
// quarter turn makes (-25, -50), giving (295, 430). A layer or scene puts its origin on the
// position and turns about (370, 505), which gives (345, 455).
TEST_F(NodeTest, AnchorIsThePivotForLayersScenesButPlacesOtherNodes) {
    // Size 100x50, anchor (0.5, 0.5), position (320, 480): the world position of the local
    // origin, and of the local point (100, 0) after a 90 degree clockwise rotation.
    struct Case {
        const char* name;
        Node* node;
        Point origin;
        Point rotatedCorner;
    };
    auto layer = Layer::create();
    auto scene = Scene::create();
    auto color = LayerColor::create(Color4B(0, 0, 0, 255), 100, 50);
    auto node = Node::create();
    auto sprite = Sprite::create();
    const Case cases[] = {
        {"node", node, Point(270, 455), Point(295, 430)},
        {"sprite", sprite, Point(270, 455), Point(295, 430)},
        {"layer", layer, Point(320, 480), Point(345, 455)},
        {"scene", scene, Point(320, 480), Point(345, 455)},
        {"colour layer", color, Point(320, 480), Point(345, 455)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.node->setContentSize(Size(100, 50));
        c.node->setAnchorPoint(Point(0.5f, 0.5f));
        c.node->setPosition(Point(320, 480));
        expectPoint(c.node->convertToWorldSpace(Point(0, 0)), c.origin.x, c.origin.y);
        c.node->setRotation(90);
        // Clockwise: local +x points down the screen.
        expectPoint(c.node->convertToWorldSpace(Point(100, 0)), c.rotatedCorner.x, c.rotatedCorner.y);
    }
    EXPECT_EQ(Layer::create()->getContentSize(), Size(640, 960));
    EXPECT_EQ(Layer::create()->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(Sprite::create()->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(Node::create()->getAnchorPoint(), Point(0, 0));
}

// The value in points is anchor times size, kept current by both setters: (0.5 * 40, 1 * 20) =
// (20, 20), then (0 * 40, 0.5 * 20) = (0, 10).
TEST_F(NodeTest, AnchorInPointsFollowsWhicheverIsSetLast) {
    Node* n = Node::create();
    n->setAnchorPoint(Point(0.5f, 1));
    n->setContentSize(Size(40, 20));
    EXPECT_EQ(n->getAnchorPointInPoints(), Point(20, 20));
    n->setAnchorPoint(Point(0, 0.5f));
    EXPECT_EQ(n->getAnchorPointInPoints(), Point(0, 10));
}

// World to local undoes the offset, then the scale: (30 - 10) / 2 = 10 and (40 - 20) / 2 = 10.
// With the outer node at (5, -5) the same local point lies at 5 + 10 + 2 * 10 = 35 and -5 + 20 + 2
// * 10 = 35.
TEST_F(NodeTest, ConversionsFollowMovingAncestorsAndBoundingBoxIsInParentSpace) {
    Node* outer = Node::create();
    Node* inner = Node::create();
    outer->addChild(inner);
    inner->setPosition(10, 20);
    inner->setScale(2);
    inner->setContentSize(Size(30, 40));
    expectPoint(inner->convertToNodeSpace(Point(30, 40)), 10, 10);
    outer->setPosition(5, -5);  // the ancestor moves: conversions see it
    expectPoint(inner->convertToNodeSpace(Point(35, 35)), 10, 10);
    expectPoint(inner->convertToWorldSpace(Point(10, 10)), 35, 35);
    Rect box = inner->boundingBox();
    EXPECT_EQ(box, Rect(10, 20, 60, 80));
}

TEST_F(NodeTest, UserObjectIsRetainedAndUserDataIsNot) {
    Node* holder = Node::create();
    Node* object = Node::create();
    // The object now has two references, the pool's and the test's; the holder adds a third, and
    // the drain in step() brings it back to two.
    object->retain();
    holder->setUserObject(object);
    int data = 5;
    holder->setUserData(&data);
    holder->retain();
    step();  // pool drained: holder and object survive through their references
    EXPECT_EQ(object->getReferenceCount(), 2u);  // ours and the holder's
    EXPECT_EQ(holder->getUserData(), &data);
    holder->release();  // destroying the holder releases its user object
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
}

// A refusal leaves both sides unchanged: c stays with a, and b stays empty. Adding a under c would
// close a cycle, since a is already c's parent. A null child is ignored, so a still counts one.
TEST_F(NodeTest, AddingRefusesAChildThatHasAParentOrIsAnAncestor) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(c);
    b->addChild(c);
    EXPECT_EQ(c->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    c->addChild(a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(c->getChildrenCount(), 0u);
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeTest, EnterAndExitRunInChildOrderAndOnlyOnce) {
    Scene* scene = startScene();
    Traced* parent = Traced::make("p");
    parent->addChild(Traced::make("b"), 1);
    parent->addChild(Traced::make("a"), 0);
    // The scene is running, so adding the parent enters the subtree at once; a comes before b
    // because of its lower z, though it was added later.
    scene->addChild(parent);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter p", "enter a", "enter b"}));
    EXPECT_TRUE(parent->isRunning());
    g_log.clear();
    // A caller that exits the node before detaching it causes no second exit.
    parent->onExit();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit p", "exit a", "exit b"}));
    step();  // destroyed with no second exit
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "exit p"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "delete p"), 1);
    // Three exits and three deletions; a cleanup or a repeated exit would make it longer.
    EXPECT_EQ(g_log.size(), 6u);
}

TEST_F(NodeTest, RemovalRunsExitThenCleanupAndReleases) {
    Scene* scene = startScene();
    Traced* child = Traced::make("c");
    scene->addChild(child);
    g_log.clear();
    step();  // the pool no longer holds it: the parent's is the last reference
    g_log.clear();
    child->removeFromParent();
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit c", "cleanup c", "delete c"}));
    g_log.clear();
    Node* orphan = Node::create();
    orphan->removeFromParent();  // parentless: nothing happens
    EXPECT_TRUE(g_log.empty());
}

namespace {
// Removes its sibling when it enters.
class SiblingKiller : public Node {
public:
    Node* victim = nullptr;
    // The base runs first; the removal then changes the parent's child list while the parent is
    // still entering its children.
    void onEnter() override {
        Node::onEnter();
        if (victim) victim->removeFromParent();
    }
};
}  // namespace

TEST_F(NodeTest, EnterSkipsAChildRemovedBySiblingMeanwhile) {
    Scene* scene = startScene();
    Node* parent = Node::create();
    auto* killer = new SiblingKiller();
    killer->autorelease();
    Traced* victim = Traced::make("victim");
    parent->addChild(killer);
    parent->addChild(victim);
    // Must be set before the parent joins the scene, because that is when onEnter reads it.
    killer->victim = victim;
    scene->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    // The victim never entered, so it gets no exit, only the cleanup of its removal. Its deletion
    // waits for the pool.
    EXPECT_EQ(g_log, (std::vector<std::string>{"cleanup victim"}));
    step();
    EXPECT_EQ(g_log.back(), "delete victim");
}

// The parent is made with new and stays out of the pool, so one release destroys it. The retained
// child outlives it and must not keep a pointer to the dead parent.
TEST_F(NodeTest, DestroyingANodeClearsItsChildrenParentsWithoutExit) {
    Node* parent = new Node();
    Traced* child = Traced::make("c");
    child->retain();
    parent->addChild(child);
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(g_log.empty());
    child->release();
}

TEST_F(NodeTest, VisitDrawsNegativeZBeforeTheNodeAndSkipsHiddenSubtrees) {
    CountingRenderer renderer;
    director()->setRenderer(&renderer);
    Traced* root = Traced::make("root");
    root->addChild(Traced::make("front"), 1);
    root->addChild(Traced::make("back"), -1);
    root->addChild(Traced::make("zero"), 0);
    Traced* hidden = Traced::make("hidden");
    hidden->addChild(Traced::make("under hidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    root->visit();
    EXPECT_EQ(g_log, (std::vector<std::string>{"draw back", "draw root", "draw zero", "draw front"}));
    EXPECT_EQ(renderer.depth, 0);
    // Root is depth 1 and its children depth 2; walking the hidden subtree down to its child would
    // reach 3.
    EXPECT_EQ(renderer.maxDepth, 2);
}
