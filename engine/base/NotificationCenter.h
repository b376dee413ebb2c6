#pragma once
// Synchronous named notifications. Observers are not retained (only while being called), run in
// registration order, and one registered with an object gets only posts carrying it. Removals
// during a post apply at once; additions take part from the next post.

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // A second registration of the same target, selector, name and object is ignored.
    void addObserver(Ref* target, NotificationSelector selector, const std::string& name, Ref* object);
    void removeObserver(Ref* target, const std::string& name);
    // Returns the number removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);
    size_t observerCount() const;
    // Forgets every observer (director reset).
    void clear();

private:
    NotificationCenter();
    struct Observer {
        Ref* target;
        NotificationSelector selector;
        std::string name;
        Ref* object;
        bool dead;
    };
    void compact();
    static void forget(Ref* ref);

    std::vector<Observer> observers_;
    int posting_ = 0;
};

}  // namespace engine
