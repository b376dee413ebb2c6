#include "lobby/GoldPurchaseCommon.h"

GoldPurchaseCommon* GoldPurchaseCommon::CreateGoldPurchaseLayer() {
    return engine::createDefault<GoldPurchaseCommon>();
}
