#pragma once
// The base of the popups that wait in the popup queue (server notices, pride messages): a layer
// with a content text (a notice keeps its page address there) and a notice id. Its close step
// brings up the next queued popup in the same parent.

#include <string>

#include "engine/nodes/Layer.h"

class ChainPopup : public engine::Layer {
public:
    static ChainPopup* create();
    bool init() override;

    const std::string& content() const { return content_; }
    void set_content(const std::string& content) { content_ = content; }
    const std::string& notice_id() const { return notice_id_; }
    void set_notice_id(const std::string& id) { notice_id_ = id; }

    // Takes the next popup from the queue, adds it to this popup's parent (when there is one)
    // and removes this popup from its parent with clean-up. Subclasses call it from their own
    // close handlers.
    void ConfirmButtonClick(engine::Ref* sender);

private:
    std::string content_;
    std::string notice_id_;
};
