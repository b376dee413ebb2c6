/*
 * Registers observers with the notification centre, posts by name, and reads the call order back
 * from g_log. The observers live on the stack or release themselves, so the centre must forget
 * them in time: a test removes them before they go out of scope, or relies on their destruction to
 * do it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"
#include "support/engine/EngineHarness.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

class Observer : public Ref {
public:
    explicit Observer(std::string name) : name_(std::move(name)) {}
    void onNote(Ref* object) {
        g_log.push_back(name_ + (object ? " with object" : ""));
        // Last in the method, since the callback may give up the observer's own reference.
        if (onCall) onCall();
    }
    std::string name_;
    std::function<void()> onCall;
};
const NotificationSelector kOnNote = static_cast<NotificationSelector>(&Observer::onNote);
}  // namespace

class NotificationTest : public zolt::test::EngineHarness {
protected:
    void SetUp() override {
        EngineHarness::SetUp();
        g_log.clear();
    }
    NotificationCenter* nc() { return NotificationCenter::getInstance(); }
};

TEST_F(NotificationTest, ObserversRunInRegistrationOrderAndObjectFilteredOnesOnlyForTheirObject) {
    Observer a("a"), b("b"), filtered("filtered");
    Ref object;
    nc()->addObserver(&b, kOnNote, "n", nullptr);
    nc()->addObserver(&a, kOnNote, "n", nullptr);
    nc()->addObserver(&a, kOnNote, "n", nullptr);  // repeated: ignored
    // The filtered observer is skipped by the first post, which carries no object; a null filter
    // accepts both posts.
    nc()->addObserver(&filtered, kOnNote, "n", &object);
    nc()->addObserver(&a, kOnNote, "other", nullptr);
    nc()->postNotification("n");
    EXPECT_EQ(g_log, (std::vector<std::string>{"b", "a"}));
    g_log.clear();
    nc()->postNotification("n", &object);
    EXPECT_EQ(g_log, (std::vector<std::string>{"b with object", "a with object", "filtered with object"}));
    nc()->removeAllObservers(&a);
    nc()->removeAllObservers(&b);
    nc()->removeAllObservers(&filtered);
}

TEST_F(NotificationTest, RemovalDuringAPostAppliesAtOnceAndAdditionFromTheNextPost) {
    Observer first("first"), second("second"), added("added");
    // Changes the observer list while the post is walking it: second loses its turn, and added has
    // to wait.
    first.onCall = [&] {
        nc()->removeObserver(&second, "n");
        nc()->addObserver(&added, kOnNote, "n", nullptr);
    };
    nc()->addObserver(&first, kOnNote, "n", nullptr);
    nc()->addObserver(&second, kOnNote, "n", nullptr);
    nc()->postNotification("n");
    EXPECT_EQ(g_log, (std::vector<std::string>{"first"}));
    // Otherwise the next post would repeat the removal and the addition.
    first.onCall = nullptr;
    g_log.clear();
    nc()->postNotification("n");
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "added"}));
    nc()->removeAllObservers(&first);
    nc()->removeAllObservers(&added);
}

TEST_F(NotificationTest, AnObserverMayReleaseItselfInItsCallbackAndADestroyedOneIsForgotten) {
    auto* self = new Observer("self");
    self->onCall = [self] { self->release(); };  // the centre holds it only while calling
    nc()->addObserver(self, kOnNote, "n", nullptr);
    nc()->postNotification("n");
    // The release in the callback gave up the creator's reference, so the observer died when the
    // centre let go, and its registration went with it.
    EXPECT_EQ(nc()->observerCount(), 0u);
    nc()->postNotification("n");
    EXPECT_EQ(g_log, (std::vector<std::string>{"self"}));
}
