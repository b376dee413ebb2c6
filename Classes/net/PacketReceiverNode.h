#pragma once
// The one node every screen carries: the loading overlay of a pending request hangs under it
// (its user data), and once per frame, on the main thread, it runs the completions and failures
// the sender thread has posted. Its exit only marks it not running and its clean-up does
// nothing, so it moves from scene to scene with its schedule and pending entries intact.

#include <vector>

#include "engine/nodes/Node.h"
#include "foundation/Lock.h"

namespace engine {
class Scene;
}
class SwitchLayer;

class PacketReceiverNode : public engine::Node {
public:
    // A member function of the posted target, taking one pointer-sized argument.
    typedef void (engine::Ref::*PostedCallback)(void* data);

    static PacketReceiverNode* instance();

    // Any thread: retains the target and appends the entry. `discard`, when given, runs in place
    // of the callback when the entry is dropped unrun (the engine is reset), so that what the
    // callback would have released goes too.
    void PostCallback(engine::Ref* target, PostedCallback callback, void* data,
                      PostedCallback discard = nullptr);
    // The per-frame drain: takes every entry at once and runs them in posting order. Does
    // nothing unless the node runs and its parent is the running scene.
    void RunPostedCallbacks(float dt);

    // Moves the node into `scene` at z-order 1; a showing overlay comes along as a new overlay
    // with the same tip.
    void CarryInto(engine::Scene* scene);

    // The overlay slot.
    SwitchLayer* overlay() const { return static_cast<SwitchLayer*>(getUserData()); }
    void set_overlay(SwitchLayer* overlay) { setUserData(overlay); }
    // Shows an overlay unless one is showing; a null create leaves the slot empty.
    void ShowOverlay();
    // Switches off and removes the overlay in the slot, if any.
    void HideOverlay();

    // Entries waiting (for tests).
    size_t PendingCount();

    void onExit() override;
    void cleanup() override;

private:
    PacketReceiverNode();
    // Leaves its scene and drops the overlay and every pending entry.
    void Forget();
    struct Entry {
        engine::Ref* target;
        PostedCallback callback;
        void* data;
        PostedCallback discard;
    };
    CLock lock_;
    std::vector<Entry> entries_;
};
