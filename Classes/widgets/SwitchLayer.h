#pragma once
// The full-screen overlay shown while the game waits (a request under way, a purchase being
// confirmed): it dims the screen, swallows every touch, shows one of six tip pictures, and
// after 10 s shows a pulsing "network" message at the bottom.

#include <cstdint>

#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

class SwitchLayer : public engine::Layer {
public:
    static SwitchLayer* create();
    bool init() override;

    // Shows the dim and the tip; from then on the overlay swallows touches.
    void LoadingOn();
    // Hides the overlay and removes its blocker, so touches pass again; the caller then removes
    // the layer. LoadingOn afterwards does not bring the blocker back.
    void LoadingOff();

    int32_t getTipNum() const { return tip_num_; }
    // Records n; for 0 to 5 shows "loading/tip01.png" to "loading/tip06.png" in place of the
    // tip shown so far; other values change no picture.
    void SetTipImg(int n);

private:
    // The hidden full-screen blocker: a dim picture in a menu item of its own menu.
    bool AddBlocker();
    // The "network" message, pulsing, in a holder shown after the delay.
    bool AddNetworkMessage();

    int32_t tip_num_ = 0;
    engine::MenuItemImage* blocker_item_ = nullptr;  // child of the blocker menu
    engine::Sprite* tip_ = nullptr;                  // child of the layer
    engine::Menu* blocker_menu_ = nullptr;           // child of the layer
    engine::Node* message_holder_ = nullptr;         // child of the layer
};
