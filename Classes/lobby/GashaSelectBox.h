#pragma once
// The lucky-bag draw of the game preparation screen: five reels shuffle the grey item icons for
// 3.2 s while the server picks an item, which then shows in the box, lands in the special slot
// and opens the result popup. One draw a screen; a stored item keeps the box inactive until a
// game has started.

#include <cstdint>

#include "engine/nodes/Node.h"
#include "protocol_zolt/info.pb.h"

namespace bp {
class PmResponseGashaSelect;
}
namespace engine {
class CallFunc;
class FiniteTimeAction;
class MenuItem;
class Sprite;
}  // namespace engine
class GameReadyLayer;
class HeaderMenuLayer;

class GashaSelectBox : public engine::Node {
public:
    static constexpr int kReelCount = 5;
    static constexpr int kReelItems = 8;

    static GashaSelectBox* create();
    ~GashaSelectBox() override;
    bool init() override;
    // Before its end step, a box leaving the scene stops its re-check and lets go of its own
    // reference and of the end call-back.
    void onExit() override;

    // The lucky bag then opens the layer's gasha question (the layer is not retained).
    void SetGameReadyLayer(GameReadyLayer* layer);
    // Retained until the box goes.
    void SetHeaderMenu(HeaderMenuLayer* header);
    bool isInactived() const { return inactive_; }
    void SetGahsaInactive(bool inactive) { inactive_ = inactive; }
    // Starts a draw (ignored while inactive); `callback` runs at the end step.
    void StartGasha(engine::CallFunc* callback);
    // Shows the item (nothing outside 1..8) and makes the box inactive.
    void SetResultItem(int item);

    void ServerGashaRequest();
    // Stores the item under "selected_gasha" and a present gold amount in the model at once.
    void SaveGashaResult(const bi::GashaResult& result);
    void OnGashaSelectResponse(bp::PmResponseGashaSelect& reply);
    void GashaEndProcess();
    void ReplayBGM();
    void ShuffleAnimation();
    // The reel animation: the eight grey icons in a fresh random order, then an empty frame.
    engine::FiniteTimeAction* GenerateAnimation();
    // A random order of the items 1..8 (lrand48).
    static void ShuffledItems(int out[kReelItems]);

    bool answered() const { return answered_; }
    bool finished() const { return finished_; }
    const bi::GashaResult& result() const { return result_; }
    engine::Sprite* result_sprite() const { return result_sprite_; }
    engine::Sprite* reel(int k) const { return reels_[k]; }
    engine::Sprite* cover(int k) const { return covers_[k]; }
    bool holds_own_reference() const { return own_reference_; }
    bool holds_end_callback() const { return end_callback_ != nullptr; }

private:
    void ReleaseDrawHolds();

    GameReadyLayer* layer_ = nullptr;
    HeaderMenuLayer* header_ = nullptr;         // retained
    engine::MenuItem* lucky_bag_ = nullptr;     // child of the box's menu
    engine::CallFunc* end_callback_ = nullptr;  // retained until run
    bi::GashaResult result_;
    bool inactive_ = false;
    bool answered_ = false;
    bool drawing_ = false;
    bool finished_ = false;
    bool own_reference_ = false;
    engine::Sprite* result_sprite_ = nullptr;  // child of this box
    engine::Sprite* reels_[kReelCount] = {};   // children of this box
    engine::Sprite* covers_[kReelCount] = {};  // children of the reels
};
