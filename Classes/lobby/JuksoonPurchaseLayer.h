#pragma once
// The juksoon shop of the header bar: five offers of juksoon for gold on the full shop frame.
// A buy checks the player's gold against the fixed amount of its button before anything is
// sent; the server's reply sets both balances, and the shop closes.

#include "lobby/HeaderCommonPopUp.h"

namespace bp {
class PmResponseGameMoneyPurchase;
}

class JuksoonPurchaseLayer : public HeaderCommonPopUp {
public:
    static JuksoonPurchaseLayer* create();
    bool init() override;
    // Button tags 1..5: the question of text 14 when the gold is short, else the request.
    void PurchaseRequest(engine::Ref* sender) override;
    // Closes this shop and has its header bar open the gold shop in its place.
    void CloseAndOpenGoldPopup();

    // Gold the button with `tag` needs (0 for an unknown tag).
    static int GoldNeeded(int tag);
    void OnPurchaseResponse(bp::PmResponseGameMoneyPurchase& reply);
};
