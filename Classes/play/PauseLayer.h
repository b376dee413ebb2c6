#pragma once
// The pause popup of the game screen: continue, restart with a new heart, or leave for the
// ranking hub. Rebuilt on every opening; it stays, empty, while the game runs. Once a restart
// has spent its heart, every further press is ignored until the scene changes.

#include "engine/nodes/Layer.h"

namespace engine {
class MenuItem;
}

// The choice handed back to the game layer.
enum MenuItem {
    MENU_ITEM_RESUME = 1,
    MENU_ITEM_RESTART = 2,
    MENU_ITEM_QUIT = 3,
};

class PauseLayer : public engine::Layer {
public:
    static PauseLayer* create();
    bool init() override;

    void OpenPopup();
    void ClosePopup(MenuItem item);

    void ResumeCallback(engine::Ref* sender);
    void RestartCallback(engine::Ref* sender);
    void QuitCallback(engine::Ref* sender);
    void ServerCheckHeartOk();
    void ServerCheckHeartFail() {}
    void HeartCheckFail();
    void ClosePopupWithRestart();

    // Whether a restart has spent its heart and waits for the new scene.
    bool restart_pending() const { return restart_pending_; }
    engine::MenuItem* restart_button() const { return restart_button_; }

private:
    engine::MenuItem* restart_button_ = nullptr;  // child of the popup's menu
    bool restart_pending_ = false;
};
