#pragma once
// A friend's pride message ("I just beat your score"), queued after login and shown on the
// ranking hub: the friend's picture and name and the text of the message's type in a box over a
// black dim that takes every touch. OK brings up the next queued popup. A message from someone
// not in the friends ranking gives no popup.

#include <cstdint>

#include "lobby/ChainPopup.h"
#include "shell/PrideMessage.h"

namespace bi {
class RankingInfo;
}
class CommonBoxNode;

class PrideMessagePopup : public ChainPopup {
public:
    // Null for a null message or a sender not in the friends ranking.
    static PrideMessagePopup* create(PrideMessage* message);
    bool init() override;
    // Builds the popup; false for a null message or an unknown sender.
    bool initWithPrideMessage(PrideMessage* message);
    // The first entry of the friends ranking with the uid, or null.
    static bi::RankingInfo* FindSenderInfo(long long uid);

    // The message shown (a copy: the model may replace its messages while this one waits).
    const PrideMessage& message() const { return message_; }
    CommonBoxNode* box() const { return box_; }

private:
    PrideMessage message_;
    CommonBoxNode* box_ = nullptr;  // child of the popup
};
