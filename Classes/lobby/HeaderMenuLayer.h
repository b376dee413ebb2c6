#pragma once
// The bar at the top of the lobby screens: gold and juksoon, each with a button opening its
// shop, and the level with the experience bar and percentage. The screen names the view hidden
// while a shop is open; the shops close through PopupClose, the gasha and the hub count numbers
// into it.

#include <cstdint>

#include "engine/nodes/Layer.h"
#include "lobby/LevelTables.h"

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine
class CommonButton;
class NumberNode;

enum HeaderMenuLayerTag {
    HEADER_MENU_GOLD = 1,
    HEADER_MENU_JUKSOON = 2,
};

class HeaderMenuLayer : public engine::Layer {
public:
    static HeaderMenuLayer* create();
    // Builds the bar from the player model (gold, juksoon, level and experience).
    bool init() override;

    // The view hidden while a shop is open (not retained); null hides nothing.
    void SetParentView(engine::Node* view) { parent_view_ = view; }
    // Shows a value (a negative one as 0), counting from the shown value when animated; an
    // addition during a running count adds to its target.
    void SetGoldNumber(int64_t value, bool animate, float seconds);
    void SetJuksoonNumber(int64_t value, bool animate, float seconds);
    void AddGoldNumber(int64_t delta, bool animate, float seconds);
    void AddJuksoonNumber(int64_t delta, bool animate, float seconds);
    // Recomputes the percentage from the player model and shows it; the amount is not used.
    void SetExpPercentage(bool animate, float seconds);
    void AddExpPercentage(int amount, bool animate, float seconds);
    // 0..100 from the model's level and experience: a need of 0 gives 0, a level outside 0..99
    // reads the nearest table entry.
    static int CalcExpPercent();

    // Button targets: nothing while the buttons are hidden, else the shop.
    void GoldPurchasePopupOpen(engine::Ref* sender);
    void JuksoonPurchasePopupOpen(engine::Ref* sender);
    // Hides the parent view and adds the shop of the tag; another tag only hides.
    void PopupOpen(int tag);
    // Shows the parent view and removes the shop with clean-up.
    void PopupClose(engine::Node* popup);
    // Hides both plus buttons; the gold and juksoon buttons then open nothing.
    void setHideAddBtn();

    // The targets the numbers show or count to.
    int64_t gold_target() const { return gold_target_; }
    int64_t juksoon_target() const { return juksoon_target_; }
    NumberNode* gold_number() const { return gold_number_; }
    NumberNode* juksoon_number() const { return juksoon_number_; }
    NumberNode* percent_number() const { return percent_number_; }
    engine::Sprite* exp_marker() const { return exp_marker_; }

private:
    void GoldInit(int64_t gold);
    void JuksoonInit(int64_t juksoon);
    void ExpGaugeInit();
    void ShowNumber(NumberNode* number, int64_t& target, int64_t value, bool animate, float seconds);
    void HideParentView();
    void ShowParentView();

    NumberNode* gold_number_ = nullptr;         // child of this bar
    NumberNode* juksoon_number_ = nullptr;      // child of this bar
    NumberNode* level_number_ = nullptr;        // child of this bar
    NumberNode* percent_number_ = nullptr;      // child of this bar
    engine::ProgressTimer* exp_bar_ = nullptr;  // child of the experience frame
    engine::Sprite* exp_marker_ = nullptr;      // child of the experience frame
    CommonButton* gold_plus_ = nullptr;         // child of the bar's menu
    CommonButton* juksoon_plus_ = nullptr;      // child of the bar's menu
    engine::Node* parent_view_ = nullptr;
    bool buttons_hidden_ = false;
    int64_t gold_target_ = 0;
    int64_t juksoon_target_ = 0;
    int percent_ = 0;
};
