#pragma once
// The game preparation screen between the hub and a game: up to three bought items in the item
// slots (fewer with few friends), one free gasha item in the special slot, the item list with
// descriptions, and the start button, which checks hearts and juksoon, spends them and starts
// the game 1.5 s later. Back returns to the hub.

#include <cstdint>
#include <map>

#include "engine/nodes/Layer.h"
#include "lobby/ItemText.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine
class CommonBoxNode;
class GashaSelectBox;
class HeaderMenuLayer;
class HeartMenuLayer;
class ListView;
class ListViewItem;
class NumberNode;

class GameReadyLayer : public engine::Layer {
public:
    static constexpr int kSlotCount = 3;
    static constexpr float kStartDelay = 1.5f;

    static GameReadyLayer* create();
    // Empties the slots of the screen.
    GameReadyLayer();
    bool init() override;
    // Claims every touch while the start lock is set.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    // Building steps.
    void InitUIButton();
    void InitItemSlot();
    void InitItemData();
    void InitItemList();
    void SetNormalItemList(int item);
    void SetGashaItemList(int item);
    void GashaItemDescNode();
    void InitGasha();

    void ItemSelectButtonCallback(engine::Ref* sender);
    void ItemSlotButtonCallback(engine::Ref* sender);
    // Puts the item into the lowest empty slot, or takes it out when it is in one.
    bool InsertItemSlot(int item);
    bool RemoveItemSlot(int item);
    bool AlreadyInserted(int item) const;
    bool ItemSlotInsertAvailable(int item);
    bool ItemSlotRemoveAvailable(int item) const;
    // The special slot shows the item (none outside 1..8); an item slot holding it empties.
    void InsertGashaItemSlotSlot(int item);
    void UpdateGameOption();

    void OpenAlertThreeFriend(engine::Ref* sender);
    void OpenAlertFiveFriend(engine::Ref* sender);
    void MoveToFriendInvite();

    void OpenGashaBoxConfirm(engine::Ref* sender);
    void OpenListGashaConfirm(engine::Ref* sender);
    void OpenGashaDescPopup(engine::Ref* sender);
    void CloseGashaDescPopup(engine::Ref* sender);
    void OpenGashaDirectBuy(engine::Ref* sender);
    void OpenGashaBox();
    void OpenGoldPopup();
    void GashaEndCallBack();
    void ShakeGashaResult();

    void GameStartButtonCallback(engine::Ref* sender);
    void HeartCheckFail();
    void MoneyCheckFail();
    void ServerCheckHeartOk();
    void ServerCheckHeartFail() {}
    void GameStart();
    void BackButtonCallBack(engine::Ref* sender);

    // The seconds until the hearts are back at four, for a start made with H hearts.
    static int64_t NotificationDelay(int64_t remain, int hearts);
    static int ItemPrice(int item);
    // The screen's slots (shared by every preparation screen of the process).
    static int slot_item(int slot);
    static int gasha_item();

    unsigned total_price() const { return total_price_; }
    unsigned locked_slots() const { return locked_slots_; }
    bool start_locked() const { return start_lock_; }
    bool gasha_busy() const { return gasha_busy_; }
    CommonBoxNode* main_box() const { return main_box_; }
    GashaSelectBox* gasha_box() const { return gasha_box_; }
    HeaderMenuLayer* header_menu() const { return header_; }
    HeartMenuLayer* heart_menu() const { return heart_menu_; }
    engine::Menu* slot_menu() const { return slot_menu_; }
    engine::Sprite* gasha_icon() const { return gasha_icon_; }
    NumberNode* total_price_number() const { return total_number_; }
    ListView* item_list() const { return item_list_; }
    engine::Node* gasha_desc_layer() const { return gasha_desc_layer_; }
    const ItemTexts& item_texts() const { return texts_; }

private:
    ListViewItem* AddItemRow(int item, bool gasha);
    void AskYesNo(int text, void (GameReadyLayer::*yes)());
    void LockBackKey();

    CommonBoxNode* main_box_ = nullptr;  // child of this layer
    unsigned locked_slots_ = 0;
    unsigned total_price_ = 0;
    engine::Menu* slot_menu_ = nullptr;     // child of the main box
    engine::Sprite* gasha_icon_ = nullptr;  // child of the main box
    NumberNode* total_number_ = nullptr;    // child of the main box
    ListView* item_list_ = nullptr;         // child of the main box
    ItemTexts texts_;
    std::map<int, int> prices_;
    engine::Node* gasha_desc_layer_ = nullptr;  // child of this layer while open
    bool start_lock_ = false;
    bool gasha_busy_ = false;
    HeaderMenuLayer* header_ = nullptr;     // child of this layer, also its user data
    HeartMenuLayer* heart_menu_ = nullptr;  // child of the main box
    GashaSelectBox* gasha_box_ = nullptr;   // child of the main box
};
