#pragma once
// The gift box of the hub: received hearts to take. Stand-in until the gift box is built: it
// opens empty, hiding the centre view, and closing shows the view and runs the heart update.

#include "engine/nodes/Layer.h"

namespace engine {
class CallFunc;
}

class GiftBoxLayer : public engine::Layer {
public:
    static GiftBoxLayer* create();
    ~GiftBoxLayer() override;

    // The view hidden while the box is open (not retained).
    void SetCenterView(engine::Node* view) { center_view_ = view; }
    // Retained; run when the box closes.
    void SetHeartUpdateFunc(engine::CallFunc* callback);
    void OpenPopup();
    // Shows the centre view, runs the heart update and removes the box.
    void ClosePopup();

private:
    engine::Node* center_view_ = nullptr;
    engine::CallFunc* heart_update_ = nullptr;
};
