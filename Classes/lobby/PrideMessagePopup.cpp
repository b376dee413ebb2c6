#include "lobby/PrideMessagePopup.h"

PrideMessagePopup* PrideMessagePopup::create(PrideMessage* message) {
    return engine::createWith<PrideMessagePopup>(&PrideMessagePopup::initWithPrideMessage, message);
}

bool PrideMessagePopup::initWithPrideMessage(PrideMessage* message) {
    if (!message || !init()) return false;
    message_ = message;
    return true;
}
