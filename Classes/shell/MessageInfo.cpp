/*
 * Fills a message list with four fixed entries, three hearts and one pass notice, each text chosen
 * by message type.
 */
#include "shell/MessageInfo.h"

namespace {

Message sample(int32_t sender, int32_t type, const char* photo) {
    // Anything but kHeart gets the pass text, a newly added type included.
    const char* text =
        type == Message::kHeart ? "This is my heart to you. Cheer up!" : "Follow me. I passed you! Yeah!";
    return Message{sender, type, text, photo};
}

}  // namespace

void MessageInfo::sampleInit() {
    messages_.push_back(sample(100002001, Message::kHeart, "photo/1.png"));
    messages_.push_back(sample(100002002, Message::kHeart, "photo/2.png"));
    messages_.push_back(sample(100002003, Message::kPassNotice, "photo/3.png"));
    messages_.push_back(sample(100002004, Message::kHeart, "photo/4.png"));
}
