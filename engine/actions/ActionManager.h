#pragma once
// Runs actions in starting order in the action phase of each frame. It keeps every running
// action (retained) and refers to targets without owning them; a target is retained only while
// one of its actions is stepped.

#include <unordered_map>
#include <vector>

namespace engine {

class Ref;
class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    // Starts the action on the target at once. An action started before or during this frame's
    // action phase is first stepped in it with dt 0; one started later, in the next frame.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    // Running actions of the target in starting order.
    std::vector<Action*> getActionsOfTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void setCurrentFrame(unsigned long frame) { frame_ = frame; }
    void update(float dt);

private:
    struct TargetEntry;
    struct Entry {
        Action* action = nullptr;
        Node* target = nullptr;
        const Ref* key = nullptr;
        unsigned long activeFrame = 0;
        bool dead = false;
        TargetEntry* owner = nullptr;
    };
    struct TargetEntry {
        bool paused = false;
        std::vector<Entry*> entries;
    };
    void kill(Entry* entry);
    void compact();
    static void forget(Ref* ref);
    void forgetTarget(const Ref* target);

    // Keyed by the target's Ref base, so a target's destruction can be looked up.
    std::unordered_map<const Ref*, TargetEntry> targets_;
    std::vector<Entry*> order_;
    bool updating_ = false;
    bool dirty_ = false;
    unsigned long frame_ = 0;
};

}  // namespace engine
