#pragma once
// Delivers touch batches: targeted handlers first, then standard ones; each list by ascending
// priority and, among equal priorities, the most recently registered first.

#include <vector>

#include "engine/input/TouchDelegate.h"

namespace engine {

class TouchDispatcher {
public:
    // Modal widgets and lists; menus; layers.
    static const int kModalPriority = -2147483647;
    static const int kMenuPriority = -128;

    TouchDispatcher();
    ~TouchDispatcher();

    // A repeated registration is ignored. Added during a dispatch: joins from the next batch.
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    // From both lists; removed during a dispatch: gets no further call. A swallowed touch it
    // claimed stays hidden from the other handlers until it ends.
    void removeDelegate(TouchDelegate* delegate);
    // Also forgets the claims of removed handlers (director reset).
    void removeAllDelegates();

    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(Phase phase, const TouchSet& touches);

    // Introspection: handlers in asking order.
    struct HandlerInfo {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
    };
    std::vector<HandlerInfo> targetedHandlers() const;
    std::vector<HandlerInfo> standardHandlers() const;
    bool isRegistered(const TouchDelegate* delegate) const;

private:
    struct Handler {
        TouchDelegate* delegate = nullptr;
        TargetedTouchDelegate* targeted = nullptr;
        StandardTouchDelegate* standard = nullptr;
        Ref* ref = nullptr;
        int priority = 0;
        bool swallows = false;
        bool dead = false;
        std::vector<Touch*> claimed;
    };
    void insert(std::vector<Handler*>& list, Handler* h);
    void add(Handler* h, bool targeted);
    void flush();
    static void forget(Ref* ref);
    void forgetRef(Ref* ref);

    std::vector<Handler*> targeted_;
    std::vector<Handler*> standard_;
    std::vector<std::pair<Handler*, bool>> pending_;
    // Touches swallowed by handlers removed since: hidden from everyone until they end.
    std::vector<Touch*> orphanClaims_;
    bool dispatching_ = false;
};

}  // namespace engine
