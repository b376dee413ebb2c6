#pragma once
// A sample message list with built-in content; no screen uses it.

#include <cstdint>
#include <list>
#include <string>

struct Message {
    enum { kHeart = 1, kPassNotice = 2 };
    int32_t sender_id = 0;
    int32_t type = 0;
    std::string text;
    std::string photo;
};

class MessageInfo {
public:
    MessageInfo() { sampleInit(); }

    const std::list<Message>& messages() const { return messages_; }

private:
    void sampleInit();
    std::list<Message> messages_;
};
