#include "lobby/JuksoonPurchaseLayer.h"

JuksoonPurchaseLayer* JuksoonPurchaseLayer::create() {
    return engine::createDefault<JuksoonPurchaseLayer>();
}
