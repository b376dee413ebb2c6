#pragma once
// The juksoon shop of the header bar. Stand-in until the shops are built: the empty frame.

#include "lobby/HeaderCommonPopUp.h"

class JuksoonPurchaseLayer : public HeaderCommonPopUp {
public:
    static JuksoonPurchaseLayer* create();
};
