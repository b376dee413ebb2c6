#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

namespace {
std::vector<std::string> g_destroyed;
int g_pooledDeletes = 0;

class Probe : public Ref {
public:
    explicit Probe(std::string name, Ref* autoreleaseOnDeath = nullptr)
        : name_(std::move(name)), onDeath_(autoreleaseOnDeath) {}
    ~Probe() override {
        g_destroyed.push_back(name_);
        if (onDeath_) onDeath_->autorelease();
    }

private:
    std::string name_;
    Ref* onDeath_;
};

// A class with its own allocator: the last release must go through it.
class Pooled : public Ref {
public:
    static void* operator new(size_t n) { return ::operator new(n); }
    static void operator delete(void* p) {
        ++g_pooledDeletes;
        ::operator delete(p);
    }
};

class Failing : public Node {
public:
    bool init() override { return false; }
    ~Failing() override { g_destroyed.push_back("failing"); }
};
}  // namespace

class RefTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        g_destroyed.clear();
        g_pooledDeletes = 0;
    }
};

TEST_F(RefTest, PoolDrainsInAdditionOrderIncludingObjectsReleasedDuringTheDrain) {
    auto* late = new Probe("late");
    auto* a = new Probe("a", late);  // auto-releases `late` from its destructor
    auto* b = new Probe("b");
    b->retain();
    b->retain();
    b->autorelease();
    b->autorelease();  // two pending releases of three references: b survives
    a->autorelease();
    auto* c = new Probe("c");
    c->autorelease();
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"a", "c", "late"}));
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();
    EXPECT_EQ(g_destroyed.back(), "b");
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
}

TEST_F(RefTest, FrameEndDrainsObjectsReleasedBetweenFrames) {
    (new Probe("between"))->autorelease();
    EXPECT_TRUE(g_destroyed.empty());
    step();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"between"}));
}

TEST_F(RefTest, LastReleaseUsesTheClassOwnDelete) {
    auto* p = new Pooled();
    p->retain();
    p->release();
    EXPECT_EQ(g_pooledDeletes, 0);
    p->release();
    EXPECT_EQ(g_pooledDeletes, 1);
}

TEST_F(RefTest, CreateReturnsNullAndDeletesWhenInitFails) {
    EXPECT_EQ(createDefault<Failing>(), nullptr);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"failing"}));
    Node* n = Node::create();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(n));
}
