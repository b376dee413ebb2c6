#include "lobby/HeaderCommonPopUp.h"

#include "lobby/HeaderMenuLayer.h"

bool HeaderCommonPopUp::init() {
    if (!PopUp::initWithoutBg()) return false;
    setTouchEnabled(true);
    return true;
}

void HeaderCommonPopUp::PopupClose(engine::Ref*) {
    if (auto* bar = dynamic_cast<HeaderMenuLayer*>(getParent())) bar->PopupClose(this);
}
