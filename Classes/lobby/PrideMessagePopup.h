#pragma once
// A friend's pride message ("I just beat your score"), queued after login and shown on the
// ranking hub. Stand-in until the pride message popup is built: a queue popup without contents.

#include "lobby/ChainPopup.h"
#include "shell/PrideMessage.h"

class PrideMessagePopup : public ChainPopup {
public:
    // Null for a null message.
    static PrideMessagePopup* create(PrideMessage* message);
    // False for a null message.
    bool initWithPrideMessage(PrideMessage* message);
    PrideMessage* message() const { return message_; }

private:
    PrideMessage* message_ = nullptr;  // the player model's
};
