/*
 * Shows the event page over a dim, with an OK button to close it. The address is read once in
 * init, and an empty one opens no page. OK and the back key share one callback, while onExit hides
 * the page again for the case where the layer leaves in another way.
 */
#include "lobby/EventLayer.h"

#include "shell/UserInfo.h"

namespace {

const uint8_t kDimOpacity = 208;
const Placement kOk{engine::Point(0.5f, 0), engine::Point(320, 15)};
const float kOkScale = 1.0f;

}  // namespace

EventLayer* EventLayer::create() {
    return engine::createDefault<EventLayer>();
}

bool EventLayer::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);
    AddTouchTakingDim(this, kDimOpacity);
    const std::string& address = UserInfo::instance()->event_url();
    if (!address.empty()) page_.Show(address);
    AddResultOkButton(this, kOk, kOkScale, this,
                      static_cast<engine::MenuSelector>(&EventLayer::ButtonEventCloseCallback));
    return true;
}

void EventLayer::onExit() {
    // A page left shown would stay over whatever screen comes next.
    page_.Hide();
    Layer::onExit();
}

void EventLayer::ButtonEventCloseCallback(engine::Ref*) {
    page_.Hide();
    removeFromParentAndCleanup(true);
}

void EventLayer::keyBackClicked() {
    ButtonEventCloseCallback(nullptr);
}
