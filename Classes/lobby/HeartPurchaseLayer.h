#pragma once
// The heart shop the heart bar opens. Stand-in until the shops are built: the framed box and
// nothing to buy; closing runs the close call-back the heart bar gave.

#include "widgets/PopUp.h"

namespace engine {
class CallFunc;
}
class HeaderMenuLayer;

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
    // Runs the close call-back.
    void CloseButtonClick(engine::Ref* sender);

private:
    engine::CallFunc* close_callback_ = nullptr;
    HeaderMenuLayer* header_ = nullptr;
};
