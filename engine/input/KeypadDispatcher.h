#pragma once
// Back and menu keys go to every registered delegate, the most recent first. Delegates added
// during a delivery take effect after it; one removed during it is not called.

#include <vector>

#include "engine/input/TouchDelegate.h"

namespace engine {

class KeypadDispatcher {
public:
    enum class Key { Back, Menu };

    KeypadDispatcher();
    ~KeypadDispatcher();
    // A repeated registration is ignored.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    void dispatchKey(Key key);
    // Introspection: in delivery order.
    std::vector<KeypadDelegate*> delegates() const;

private:
    struct Entry {
        KeypadDelegate* delegate;
        Ref* ref;
        bool dead;
    };
    void compact();
    static void forget(Ref* ref);

    std::vector<Entry> entries_;  // registration order
    int dispatching_ = 0;
};

}  // namespace engine
