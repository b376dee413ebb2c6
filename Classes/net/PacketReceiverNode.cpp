/*
 * Hands work from other threads to the main thread: posting appends an entry under the lock, and
 * the per-frame drain swaps the whole list out and runs it. An entry holds one reference to its
 * target from posting until it has run or been dropped. The overlay is a child whose pointer also
 * sits in the node's user data, so both must change together. The drain is scheduled in CarryInto,
 * so nothing posted runs before the first carry.
 */
#include "net/PacketReceiverNode.h"

#include <utility>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/Scene.h"
#include "widgets/SwitchLayer.h"

PacketReceiverNode* PacketReceiverNode::instance() {
    // Holds its own reference for the life of the library.
    static PacketReceiverNode* node = [] {
        auto* n = new PacketReceiverNode();
        n->init();
        // A director reset (tests) ends every scene and timer: start over empty.
        engine::Director::getInstance()->addResetHook([n] { n->Forget(); });
        return n;
    }();
    return node;
}

PacketReceiverNode::PacketReceiverNode() = default;

void PacketReceiverNode::Forget() {
    if (getParent()) getParent()->removeChild(this, false);
    set_overlay(nullptr);
    removeAllChildren();
    std::vector<Entry> taken;
    {
        CScopedLock guard(lock_);
        taken.swap(entries_);
    }
    for (const Entry& e : taken) {
        // The discard comes before the release, because the entry's reference may be the last one
        // on the target.
        if (e.discard) (e.target->*e.discard)(e.data);
        e.target->release();
    }
    running_ = false;
}

void PacketReceiverNode::PostCallback(engine::Ref* target, PostedCallback callback, void* data,
                                      PostedCallback discard) {
    target->retain();
    CScopedLock guard(lock_);
    entries_.push_back(Entry{target, callback, data, discard});
}

size_t PacketReceiverNode::PendingCount() {
    CScopedLock guard(lock_);
    return entries_.size();
}

void PacketReceiverNode::RunPostedCallbacks(float) {
    // Entries posted after the switch to the network-error scene (which does not carry this node)
    // are never run.
    if (!isRunning() || getParent() == nullptr ||
        getParent() != engine::Director::getInstance()->getRunningScene())
        return;
    std::vector<Entry> taken;
    {
        CScopedLock guard(lock_);
        // Callbacks run after the lock is released. One that posts again adds to the emptied list,
        // so its entry waits for a later frame.
        taken.swap(entries_);
    }
    for (const Entry& e : taken) {
        (e.target->*e.callback)(e.data);
        e.target->release();
    }
}

void PacketReceiverNode::ShowOverlay() {
    if (overlay()) return;
    SwitchLayer* layer = SwitchLayer::create();
    if (!layer) return;
    layer->LoadingOn();
    addChild(layer, 1);
    set_overlay(layer);
}

void PacketReceiverNode::HideOverlay() {
    SwitchLayer* layer = overlay();
    if (!layer) return;
    set_overlay(nullptr);
    layer->LoadingOff();
    removeChild(layer, true);
}

void PacketReceiverNode::CarryInto(engine::Scene* scene) {
    SwitchLayer* old = overlay();
    int tip = 0;
    if (old) {
        // Read before HideOverlay, which removes the layer the tip comes from.
        tip = old->getTipNum();
        HideOverlay();
    }
    retain();  // keep the node alive while it has no parent
    if (getParent()) {
        onExit();
        getParent()->removeChild(this, false);
    }
    scene->addChild(this, 1);
    release();
    const auto drain = static_cast<engine::ScheduleSelector>(&PacketReceiverNode::RunPostedCallbacks);
    // The empty clean-up leaves the timer in place between scenes, so this schedules only when
    // none exists, as on the first carry.
    if (!engine::Director::getInstance()->getScheduler()->isScheduled(drain, this)) schedule(drain);
    if (old) {
        SwitchLayer* layer = SwitchLayer::create();
        if (!layer) return;
        layer->SetTipImg(tip);
        layer->LoadingOn();
        addChild(layer, 1);
        set_overlay(layer);
    }
}

void PacketReceiverNode::onExit() {
    running_ = false;
}

void PacketReceiverNode::cleanup() {}
