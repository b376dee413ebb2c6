#pragma once
// The gold shop of the header bar. Stand-in until the shops are built: the empty frame.

#include "lobby/HeaderCommonPopUp.h"

class GoldPurchaseCommon : public HeaderCommonPopUp {
public:
    // The gold shop of the build's payment channel; null when it cannot be built.
    static GoldPurchaseCommon* CreateGoldPurchaseLayer();
};
