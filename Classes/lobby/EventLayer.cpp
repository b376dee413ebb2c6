#include "lobby/EventLayer.h"

EventLayer* EventLayer::create() {
    return engine::createDefault<EventLayer>();
}
