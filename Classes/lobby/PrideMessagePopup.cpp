#include "lobby/PrideMessagePopup.h"

PrideMessagePopup* PrideMessagePopup::create(PrideMessage* message) {
    if (!message) return nullptr;
    PrideMessagePopup* popup = engine::createDefault<PrideMessagePopup>();
    if (popup) popup->message_ = message;
    return popup;
}
