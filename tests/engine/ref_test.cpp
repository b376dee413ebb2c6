/*
 * Checks when reference-counted objects die and how the create helpers deal with a failing init.
 * The test classes record their destruction in g_destroyed, or count deletes in g_pooledDeletes,
 * and the fixture resets both, so tests can compare the order and moment of deletion. An
 * autoreleased object lives at least until the pool is drained, either directly or at the end of a
 * frame.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <memory>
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
    // The second argument is a borrowed pointer whose one reference the destructor hands to the
    // pool.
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
    // Ref's destructor is virtual, so a delete through a base pointer still picks this operator.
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

// An init with arguments on a base, overridden below; a width of 0 fails.
class Sized : public Node {
public:
    // The fields are stored before the width is judged, so a refused object still has its name
    // when its destructor logs it.
    virtual bool initWithSize(int width, const std::string& name) {
        width_ = width;
        name_ = name;
        return width > 0;
    }
    int width_ = -1;
    std::string name_;
};

class Named : public Sized {
public:
    bool initWithSize(int width, const std::string& name) override {
        overridden_ = true;
        return Sized::initWithSize(width, name);
    }
    bool initWithOwned(std::unique_ptr<int> value) {
        owned_ = std::move(value);
        return owned_ != nullptr;
    }
    ~Named() override { g_destroyed.push_back(name_.empty() ? "unnamed" : name_); }
    bool overridden_ = false;
    std::unique_ptr<int> owned_;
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
    // The pool holds b, b, a, c. Deleting a appends late behind c, and the same drain goes on to
    // it; b drops from 3 references to 1.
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
    // Deleted inside the helper, not left for the pool: no step has run.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"failing"}));
    Node* n = Node::create();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(n));
}

TEST_F(RefTest, CreateWithRunsTheInitFunctionWithItsArguments) {
    // A base's member runs the class's own override.
    Named* named = createWith<Named>(&Sized::initWithSize, 3, "box");
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->overridden_);
    EXPECT_EQ(named->width_, 3);
    EXPECT_EQ(named->name_, "box");
    EXPECT_EQ(named->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(named));

    // Arguments are forwarded, so a move-only one reaches the init function.
    Named* owner = createWith<Named>(&Named::initWithOwned, std::make_unique<int>(7));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->owned_, nullptr);
    EXPECT_EQ(*owner->owned_, 7);

    // The two objects above are still held by the pool, so the entries checked below come only
    // from the refused ones.
    EXPECT_TRUE(g_destroyed.empty());
    // Width 0 fails after the name is stored, so the destructor logs "refused"; the null pointer
    // below fails with an empty name and logs "unnamed".
    EXPECT_EQ(createWith<Named>(&Sized::initWithSize, 0, "refused"), nullptr);
    EXPECT_EQ(createWith<Named>(&Named::initWithOwned, nullptr), nullptr);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"refused", "unnamed"}));
}
