#pragma once
// The heart shop the heart bar opens: five hearts for gold, with its own heart bar on top, a buy
// button, an "ask friends" button (the friend finder) and OK, which runs the close call-back the
// heart bar gave and removes the shop. The shop stays open after a purchase.

#include "widgets/PopUp.h"

namespace engine {
class CallFunc;
class Menu;
}  // namespace engine
namespace bp {
class PmResponseGameHeartPurchase;
}
class HeaderMenuLayer;
class HeartMenuLayer;

class HeartPurchaseLayer : public PopUp {
public:
    static HeartPurchaseLayer* create();
    ~HeartPurchaseLayer() override;
    bool init() override;

    // Releases the previous call-back, keeps and retains the new one.
    void SetCloseCallbackFunction(engine::CallFunc* callback);
    // Kept, not retained.
    void SetHeaderMenuFunction(HeaderMenuLayer* header) { header_ = header; }
    HeaderMenuLayer* header_menu() const { return header_; }
    HeartMenuLayer* heart_bar() const { return heart_bar_; }

    engine::Menu* CreateCloseBtn();
    // Runs the close call-back once (then forgets it) and removes the shop with clean-up.
    void PopupClose(engine::Ref* sender);
    // The question of text 14 with 2 gold or less, else the request for five hearts.
    void CallbackBuy(engine::Ref* sender);
    // The friend finder.
    void CallbackAsk(engine::Ref* sender);
    // Closes the shop as PopupClose does and has the header bar open the gold shop.
    void CloseAndOpenGoldPopup();

    void OnPurchaseResponse(bp::PmResponseGameHeartPurchase& reply);

private:
    engine::CallFunc* close_callback_ = nullptr;
    HeaderMenuLayer* header_ = nullptr;
    HeartMenuLayer* heart_bar_ = nullptr;  // child of the box
};
