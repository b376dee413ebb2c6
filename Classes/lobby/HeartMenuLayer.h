#pragma once
// The heart bar of the lobby screens: up to five hearts, the countdown to the next refilled
// heart (or the full image), the count of hearts above five, and the buttons that open the
// heart shop. At a game start the used heart flies from the bar to the start button.

#include <cstdint>
#include <map>

#include "engine/nodes/Layer.h"

namespace engine {
class Menu;
class Sprite;
class SpriteBatchNode;
}  // namespace engine
class HeartPurchaseLayer;
class NumberNode;
class TimeCounter;

class HeartMenuLayer : public engine::Layer {
public:
    static HeartMenuLayer* create();
    ~HeartMenuLayer() override;
    bool init() override;
    // Releases the full hearts and empties their map.
    void onExit() override;

    // Puts the bar's content at height y.
    void SetPositionY(float y);
    // The node whose children hide while the shop is open (not retained); without one the shop
    // buttons open nothing.
    void SetParentView(engine::Node* view) { parent_view_ = view; }
    // Hearts, timer and extra count from the player model.
    void LoadHeartNum();
    // The used heart of a start made with n hearts flies to the start button.
    void UseheartAnimation(int n);
    void HeartPurchasePopupOpen(engine::Ref* sender);
    void SetPopupDisable() { popups_disabled_ = true; }

    void SetExtraHeart(int extra);
    // Sets the refill countdown and starts it; never below 1 s.
    void StartheartTimer(int64_t seconds);
    void RefillHeart();
    void HeartDisapearAnimation();
    void PopupOpen();
    void PopupClose();
    void SetOtherChildVisible(bool visible);

    // Introspection for screens and tests.
    int full_heart_count() const { return static_cast<int>(full_hearts_.size()); }
    engine::Sprite* full_heart(int position) const;
    TimeCounter* timer() const { return timer_; }
    NumberNode* extra_number() const { return extra_number_; }
    HeartPurchaseLayer* purchase_popup() const { return popup_; }

private:
    void UIInit();
    void TimerInit();
    void MoreButtonInit();
    void MatchFullHearts(int count);
    // A point of the bar's coordinates in the container's.
    engine::Point InContainer(const engine::Point& bar) const;

    engine::Layer* container_ = nullptr;            // child of this bar
    engine::SpriteBatchNode* heart_row_ = nullptr;  // child of the container
    std::map<int, engine::Sprite*> full_hearts_;    // children of the heart row, retained
    TimeCounter* timer_ = nullptr;                  // child of the container
    engine::Menu* purchase_menu_ = nullptr;         // child of the container
    engine::Sprite* extra_image_ = nullptr;         // child of the container
    NumberNode* extra_number_ = nullptr;            // child of the container
    HeartPurchaseLayer* popup_ = nullptr;           // child of the parent view's parent
    engine::Node* parent_view_ = nullptr;
    bool popups_disabled_ = false;
};
