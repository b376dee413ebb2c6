/*
 * Runs the screen before a game, where the player fills up to three item slots, may draw a gasha
 * prize and starts the game. The chosen items live in file-level variables, and each change to
 * them updates the icons and the total price and then hands a freshly built GameOption to
 * GameLogic. The gasha prize travels through the stored key "selected_gasha", which is read when
 * the screen opens and again when a draw ends. Starting goes through the heart and money tests,
 * then the server's heart check, then a short locked delay before the game scene opens.
 */
#include "lobby/GameReadyLayer.h"

#include <climits>

#include "CreateDovraObject.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "entry/TutorialLayer.h"
#include "lobby/GashaSelectBox.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/LobbyPlace.h"
#include "lobby/NoticePage.h"
#include "play/GameLogic.h"
#include "shell/GameItemRes.h"
#include "shell/Platform.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/KeyBackClickMainmenu.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/PopupTextYesNo.h"

namespace {

// The screen's slots, emptied by every new layer.
int g_slot_items[GameReadyLayer::kSlotCount] = {};
// The gasha prize, 0 while there is none. It has its own place beside the slots, costs nothing and
// does not count against the open slots.
int g_gasha_item = 0;

const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const engine::Point kTopLeft(0, 1);
const LobbyLook kBackground{"back_menu.jpg", kOrigin, kOrigin};
const float kBackgroundScale = 2.0f;
const engine::Size kMainBoxSize(620, 740);
const engine::Point kMainBoxAt(10, 60);

const char* const kStartSheet = "common/btn_start.png";
const engine::Rect kStartNormal(0, 2, 375, 96);
const engine::Rect kStartPressed(0, 105, 375, 96);
const engine::Point kStartAt(308, 12);
const LobbyLook kBackButton{"common/btn_close.png", kCentre, {63, 12}};

const char* const kSlotImage = "ready_scene/ui_item_slot.png";
// The look of one slot. The locked picture and the alert are used only while the player has fewer
// friends than needed, so the slot that is always open leaves them null.
struct SlotLook {
    engine::Point position;
    int friends_needed;  // 0: always open
    const char* locked_image;
    void (GameReadyLayer::*alert)(engine::Ref*);
};
// The needed friend counts must not fall from left to right. InsertItemSlot takes the first empty
// slot and the test before it merely counts the locked ones, so a locked slot to the left of an
// open one would be filled.
const SlotLook kSlots[GameReadyLayer::kSlotCount] = {
    {{51, 400}, 0, nullptr, nullptr},
    {{175, 400}, 3, "ready_scene/slot_friend_3.png", &GameReadyLayer::OpenAlertThreeFriend},
    {{299, 400}, 5, "ready_scene/slot_friend_5.png", &GameReadyLayer::OpenAlertFiveFriend},
};
const engine::Rect kLockCover(0, 0, 117, 117);
// Icon positions are relative to this menu and mean the icon's top left corner. Slot 0 comes to x
// 57 + 7 = 64, which is 13 right of its picture at 51; the step of 124 equals the distance between
// the slot pictures. The gasha icon keeps the same 13 from its own picture, 436 against 423.
const engine::Point kSlotMenuAt(57, 510);
const float kSlotIconX = 7;
const float kSlotIconStep = 124;
const float kSlotIconY = -7;
const LobbyLook kSpecialSlot{"ready_scene/ui_special_slot.png", kOrigin, {423, 400}};
const LobbyLook kPriceBack{"ready_scene/price_bg.png", kOrigin, {198, 529}};
const engine::Point kTotalAt(382, 530);
const float kPriceSeconds = 0.3f;

const engine::Size kListSize(550, 300);
const engine::Point kListAt(35, 84);
const engine::Size kRowSize(550, 94);
// The order in which the rows appear, not a numeric one; the values are the item numbers
// themselves.
const int kNormalRows[] = {1, 4, 2, 5, 3};
const int kGashaRows[] = {6, 7, 8};
const LobbyLook kRowBack{"ready_scene/item_list_back.png", kOrigin, kOrigin};
const engine::Point kRowIconAt(2, 2);
const engine::Point kRowNameAt(100, 50);
const engine::Point kRowDescriptionAt(100, 19);
const float kRowNameSize = 30;
const float kRowDescriptionSize = 20;
const LobbyLook kRowPriceSign{"ready_scene/item_price.png", kOrigin, {440, 48}};
const engine::Point kRowPriceAt(480, 58);
const LobbyLook kRowLuckyBag{"ready_scene/luckybag.png", kOrigin, {53, 3}};
const float kRowLuckyBagScale = 0.4f;
const LobbyLook kDescLuckyBag{"ready_scene/luckybag.png", kOrigin, {30, 6}};
const float kDescLuckyBagScale = 0.8f;
const engine::Point kDescTextAt(150, 20);
const float kDescTextSize = 26;
const LobbyLook kDescCheck{"ready_scene/btn_check.png", kCentre, {455, 45}};
const LobbyLook kListFrame{"ready_scene/item_bg.png", kOrigin, {30, 79}};

const engine::Point kGashaIconAt(436, 503);
const float kShakeStep = 0.1f;
const float kHeartBarY = 700;

// The gasha description popup.
const uint8_t kDescDim = 160;
const engine::Size kDescBoxSize(500, 650);
const engine::Point kScreenCentre(320, 480);
const LobbyLook kDescImage{"ready_scene/gasha_desc.png", kCentre, {320, 480}};
const LobbyLook kDescInner{"ready_scene/gasha_desc_inner.jpg", kOrigin, {29, 59}};
const LobbyLook kDescBuy{"ready_scene/btn_desc_buy.png", {0.5f, 0}, {196, 10}};
const LobbyLook kDescClose{"ready_scene/btn_desc_close.png", {0.5f, 0}, {396, 10}};

const char* const kSelectedGashaKey = "selected_gasha";
const int kStartLockPriority = INT_MIN + 1;
const int kNotificationId = 1;
const int64_t kRefillSeconds = 480;
const int kFullBoxWait = 4;

// Texts of the table.
const int kTextNoMoney = 13;
const int kTextNoGold = 14;
const int kTextNoHeart = 15;
const int kTextNotifyTitle = 34;
const int kTextNotifyBody = 35;
const int kTextGashaQuestion = 38;
const int kTextGashaRow = 93;
const int kTextThreeFriends = 95;
const int kTextFiveFriends = 96;
const int kTextGashaBuy = 97;

// An item counts as known here when it has an icon name, so Icon gives no null for an item that
// passed this test.
bool ShownItem(int item) {
    return GetGameItemResName(static_cast<bi::GameItemType>(item)) != nullptr;
}

const char* Icon(int item) {
    return GetGameItemResName(static_cast<bi::GameItemType>(item));
}

const char* Text(int number) {
    return TextManager::instance()->GetText(number);
}

engine::CallFunc* Call(GameReadyLayer* layer, void (GameReadyLayer::*step)()) {
    return ChildCall(layer, step);
}

// The cast drops the class from the handler's type, so the result is valid only with a
// GameReadyLayer as its target; the uses here pass this.
engine::MenuSelector Select(void (GameReadyLayer::*handler)(engine::Ref*)) {
    return static_cast<engine::MenuSelector>(handler);
}

}  // namespace

GameReadyLayer::GameReadyLayer() {
    for (int& item : g_slot_items) item = 0;
    g_gasha_item = 0;
}

GameReadyLayer* GameReadyLayer::create() {
    return engine::createDefault<GameReadyLayer>();
}

// A slot number out of range reads as 0, the same as an empty slot.
int GameReadyLayer::slot_item(int slot) {
    return slot >= 0 && slot < kSlotCount ? g_slot_items[slot] : 0;
}

int GameReadyLayer::gasha_item() {
    return g_gasha_item;
}

int GameReadyLayer::ItemPrice(int item) {
    // The leading 0 lets the item number serve as the index: item 4 costs 35. Gasha items 6 to 8
    // fall outside the range and cost 0.
    static const int kPrices[] = {0, 30, 40, 50, 35, 45};
    return item >= 1 && item <= 5 ? kPrices[item] : 0;
}

bool GameReadyLayer::init() {
    if (!Layer::init()) return false;
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    // The tutorial is asked first, and its answer decides whether a player without hearts is sent
    // to the ranking scene. The scene change does not end init; the layer is still built in full.
    if (!Tutorial::instance()->checkEnergyRunOutTutorial() && game && game->heart() == 0)
        SceneManager::instance()->ChangeScene(SCENE_RANKING);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (engine::Sprite* back = AddLobbySprite(this, kBackground)) back->setScale(kBackgroundScale);
    SoundSystem::ToggleSoundPrePlay(true, true);
    main_box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kMainBoxSize.width, kMainBoxSize.height);
    // The steps below add their nodes to the main box without testing it, so init has to fail
    // here.
    if (!main_box_) return false;
    PlaceLobbyNode(this, main_box_, LobbyLook{nullptr, kOrigin, kMainBoxAt});
    // The order matters from here on. The total must be 0 before items can add to it, the texts
    // must be read before the rows show them, and the slots and the total must stand before a
    // stored gasha prize is put in.
    total_price_ = 0;
    InitUIButton();
    InitItemSlot();
    InitItemData();
    InitItemList();
    InitGasha();
    // Needed even when nothing is chosen: without a stored prize no step above need have passed on
    // an option, and GameLogic would keep the one it had.
    UpdateGameOption();
    // The header comes after InitGasha because the gasha box is given a pointer to it.
    header_ = HeaderMenuLayer::create();
    if (header_) {
        header_->SetParentView(main_box_);
        addChild(header_);
        setUserData(header_);
        if (gasha_box_) gasha_box_->SetHeaderMenu(header_);
    }
    heart_menu_ = HeartMenuLayer::create();
    if (heart_menu_) {
        heart_menu_->SetPositionY(kHeartBarY);
        heart_menu_->SetParentView(main_box_);
        main_box_->addChild(heart_menu_);
    }
    Tutorial* tutorial = Tutorial::instance();
    if (tutorial->state()) {
        if (TutorialLayer* overlay = TutorialLayer::create()) {
            addChild(overlay);
            // The overlay is started at these two steps only. The second one works with the gasha
            // box, so it has to come after InitGasha.
            if (tutorial->step() == 13) overlay->startItemViewA();
            if (tutorial->step() == 19) overlay->startItemViewB(gasha_box_);
        }
    }
    return true;
}

void GameReadyLayer::InitUIButton() {
    engine::Menu* menu = AddLobbyMenu(main_box_);
    if (!menu) return;
    if (engine::MenuItem* start = MakeLobbyCutItem(kStartSheet, kStartNormal, kStartPressed, this,
                                                   Select(&GameReadyLayer::GameStartButtonCallback))) {
        start->setAnchorPoint(kCentre);
        start->setPosition(kStartAt);
        menu->addChild(start);
    }
    if (CommonButton* back = MakeLobbyButton(kBackButton, this, Select(&GameReadyLayer::BackButtonCallBack)))
        menu->addChild(back);
}

void GameReadyLayer::InitItemSlot() {
    const int friends = UserInfo::instance()->GetFriendCount();
    for (const SlotLook& slot : kSlots) {
        // With 4 friends the slot that needs 3 is open and the one that needs 5 is locked, which
        // leaves locked_slots_ at 1.
        const bool locked = slot.friends_needed > 0 && friends < slot.friends_needed;
        AddLobbySprite(main_box_, LobbyLook{locked ? slot.locked_image : kSlotImage, kOrigin, slot.position});
        if (!locked) continue;
        // Counted before the cover is made, so the slot stays closed to items even if its cover
        // cannot be created.
        ++locked_slots_;
        CommonButton* cover = CommonButton::create(nullptr, nullptr, this, Select(slot.alert));
        if (!cover) continue;
        // The cover has no picture of its own; this cut gives it the 117 x 117 size that catches
        // the tap on a locked slot and opens its alert.
        if (engine::Sprite* image = engine::Sprite::create("null.png", kLockCover))
            cover->setNormalImage(image);
        PlaceLobbyNode(nullptr, cover, LobbyLook{nullptr, kOrigin, slot.position});
        if (engine::Menu* menu = AddLobbyMenu(main_box_)) menu->addChild(cover);
    }
    slot_menu_ = AddLobbyMenu(main_box_);
    if (slot_menu_) slot_menu_->setPosition(kSlotMenuAt);
    for (int i = 0; i < kSlotCount; ++i) {
        const int item = g_slot_items[i];
        if (item == 0) continue;
        // The slot is emptied first because InsertItemSlot treats an item it finds in a slot as a
        // wish to take it out.
        g_slot_items[i] = 0;
        InsertItemSlot(item);
    }
    if (engine::Menu* menu = AddLobbyMenu(main_box_))
        if (CommonButton* special =
                MakeLobbyButton(kSpecialSlot, this, Select(&GameReadyLayer::OpenGashaBoxConfirm)))
            menu->addChild(special);
    AddLobbySprite(main_box_, kPriceBack);
    total_number_ = NumberNode::create(NUMBER_TYPE_20, 0, false);
    PlaceLobbyNode(main_box_, total_number_, LobbyLook{nullptr, {1, 0}, kTotalAt});
}

void GameReadyLayer::InitItemData() {
    // AddItemRow takes names and descriptions from here, so this has to run before InitItemList.
    texts_ = ReadItemTexts();
    prices_.clear();
    for (int item = 1; item <= 5; ++item) prices_[item] = ItemPrice(item);
}

void GameReadyLayer::InitItemList() {
    item_list_ = CreateDovraObject<ListView>(kListSize);
    if (item_list_) {
        item_list_->setPosition(kListAt);
        main_box_->addChild(item_list_);
        for (int item : kNormalRows) SetNormalItemList(item);
        for (int item : kGashaRows) SetGashaItemList(item);
        GashaItemDescNode();
    }
    // Added after the list so that the frame is drawn over the rows; it is shown even if the list
    // could not be made.
    AddLobbySprite(main_box_, kListFrame);
}

// Builds what both kinds of row share and returns the row, so that the caller can add a price or a
// lucky bag. The row is already in the list by then; null means that there is nothing to add to.
ListViewItem* GameReadyLayer::AddItemRow(int item, bool gasha) {
    ListViewItem* row = CreateDovraObject<ListViewItem>(kRowSize);
    if (!row) return nullptr;
    item_list_->addChild(row);
    AddLobbySprite(row, kRowBack);
    if (engine::Menu* menu = AddLobbyMenu(row)) {
        // A normal row's icon puts that item into a slot. A gasha row's icon leads to the same
        // purchase question whichever row it is, since the prize cannot be picked.
        auto handler = gasha ? Select(&GameReadyLayer::OpenListGashaConfirm)
                             : Select(&GameReadyLayer::ItemSelectButtonCallback);
        if (engine::MenuItem* icon = engine::MenuItemImage::create(Icon(item), Icon(item), this, handler)) {
            // The last value is the node's tag. It carries the item number to
            // ItemSelectButtonCallback, which has no other way to know the row.
            PlaceLobbyNode(nullptr, icon, LobbyLook{nullptr, kOrigin, kRowIconAt, 0, item});
            menu->addChild(icon);
        }
    }
    AddLobbyLabel(row, texts_.name(item), kRowNameSize, kOrigin, kRowNameAt);
    AddLobbyLabel(row, texts_.description(item), kRowDescriptionSize, kOrigin, kRowDescriptionAt);
    return row;
}

void GameReadyLayer::SetNormalItemList(int item) {
    ListViewItem* row = AddItemRow(item, false);
    if (!row) return;
    AddLobbySprite(row, kRowPriceSign);
    NumberNode* price = NumberNode::create(NUMBER_TYPE_19, static_cast<unsigned>(ItemPrice(item)), false);
    PlaceLobbyNode(row, price, LobbyLook{nullptr, kOrigin, kRowPriceAt});
}

void GameReadyLayer::SetGashaItemList(int item) {
    ListViewItem* row = AddItemRow(item, true);
    if (!row) return;
    if (engine::Sprite* bag = AddLobbySprite(row, kRowLuckyBag)) bag->setScale(kRowLuckyBagScale);
}

void GameReadyLayer::GashaItemDescNode() {
    ListViewItem* row = CreateDovraObject<ListViewItem>(kRowSize);
    if (!row) return;
    item_list_->addChild(row);
    AddLobbySprite(row, kRowBack);
    if (engine::Sprite* bag = AddLobbySprite(row, kDescLuckyBag)) bag->setScale(kDescLuckyBagScale);
    AddLobbyLabel(row, Text(kTextGashaRow), kDescTextSize, kOrigin, kDescTextAt);
    if (engine::Menu* menu = AddLobbyMenu(row))
        if (CommonButton* check =
                MakeLobbyButton(kDescCheck, this, Select(&GameReadyLayer::OpenGashaDescPopup)))
            menu->addChild(check);
}

// Creates the gasha box and brings back the prize stored by an earlier draw. The box gets the
// stored number as it is, while InsertGashaItemSlotSlot drops one that is no item.
void GameReadyLayer::InitGasha() {
    gasha_box_ = GashaSelectBox::create();
    if (gasha_box_) {
        gasha_box_->SetGameReadyLayer(this);
        main_box_->addChild(gasha_box_);
    }
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey(kSelectedGashaKey, 0);
    if (stored == 0) return;
    if (gasha_box_) gasha_box_->SetResultItem(stored);
    InsertGashaItemSlotSlot(stored);
}

// Builds the option from nothing each time, so an item taken out leaves no trace in it. Code that
// changes the slots or the gasha item has to call this afterwards, or the game would start with
// the old choice.
void GameReadyLayer::UpdateGameOption() {
    GameOption option;
    for (int item : g_slot_items)
        if (item != 0) option.AddItem(static_cast<GameItemType>(item));
    if (g_gasha_item != 0) option.AddItem(static_cast<GameItemType>(g_gasha_item));
    GameLogic::instance()->SetGameOption(option);
}

void GameReadyLayer::ItemSelectButtonCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    SoundSystem::PlaySoundEffectItemOn();
    InsertItemSlot(node->getTag());
}

void GameReadyLayer::ItemSlotButtonCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    SoundSystem::PlaySoundEffectItemOff();
    RemoveItemSlot(node->getTag());
}

// Item 0 would match an empty slot and count as inserted, so callers must rule it out first, as
// InsertItemSlot and ItemSlotRemoveAvailable do.
bool GameReadyLayer::AlreadyInserted(int item) const {
    for (int slot : g_slot_items)
        if (slot == item) return true;
    return false;
}

bool GameReadyLayer::ItemSlotInsertAvailable(int item) {
    // An item already won as the gasha prize cannot be bought as well; the shaking icon shows the
    // player why the tap had no effect.
    if (item == g_gasha_item) {
        ShakeGashaResult();
        return false;
    }
    if (AlreadyInserted(item)) return false;
    unsigned empty = 0;
    for (int slot : g_slot_items)
        if (slot == 0) ++empty;
    // Locked slots hold 0 too, so they are among the empty ones and have to be outnumbered. With
    // one slot locked and two items chosen, 1 > 1 fails and a third item is refused.
    return empty > locked_slots_;
}

bool GameReadyLayer::ItemSlotRemoveAvailable(int item) const {
    return item != 0 && AlreadyInserted(item);
}

// Puts an item into the first empty slot, or takes it out if it is already in one, so tapping the
// same row twice undoes the choice. Returns true only when the item went in; a full set of slots
// or the current gasha prize gives false.
bool GameReadyLayer::InsertItemSlot(int item) {
    if (item <= 0) return false;
    if (AlreadyInserted(item)) {
        RemoveItemSlot(item);
        return false;
    }
    if (!ItemSlotInsertAvailable(item)) return false;
    // The search needs no upper bound, because the test above has made sure that a slot is empty.
    int slot = 0;
    while (g_slot_items[slot] != 0) ++slot;
    g_slot_items[slot] = item;
    if (slot_menu_) {
        // RemoveItemSlot leaves a hidden icon with this tag behind. It must go before the new one
        // is added, or a later lookup by tag could find the hidden one instead.
        if (engine::Node* leftover = slot_menu_->getChildByTag(item))
            leftover->removeFromParentAndCleanup(true);
        if (engine::MenuItem* icon = engine::MenuItemImage::create(
                Icon(item), Icon(item), this, Select(&GameReadyLayer::ItemSlotButtonCallback))) {
            // For the third slot, index 2, x is 7 + 124 * 2 = 255.
            const engine::Point at(kSlotIconX + kSlotIconStep * static_cast<float>(slot), kSlotIconY);
            PlaceLobbyNode(nullptr, icon, LobbyLook{nullptr, kTopLeft, at, 0, item});
            slot_menu_->addChild(icon);
        }
    }
    const unsigned price = static_cast<unsigned>(ItemPrice(item));
    // The animation needs the old and the new total, so total_price_ changes only afterwards. With
    // item 1 chosen, adding item 4 counts from 30 to 65.
    if (total_number_)
        total_number_->SetNumberAnimation(NUMBER_TYPE_20, kPriceSeconds, total_price_, total_price_ + price,
                                          true);
    total_price_ += price;
    UpdateGameOption();
    return true;
}

// Undoes InsertItemSlot: it takes off the same price that was added there, so the total returns to
// the sum of the remaining items. An item that is in no slot changes nothing and gives false.
bool GameReadyLayer::RemoveItemSlot(int item) {
    if (!ItemSlotRemoveAvailable(item)) return false;
    if (slot_menu_)
        if (engine::Node* icon = slot_menu_->getChildByTag(item)) icon->setVisible(false);
    for (int& slot : g_slot_items)
        if (slot == item) slot = 0;
    const unsigned price = static_cast<unsigned>(ItemPrice(item));
    if (total_number_)
        total_number_->SetNumberAnimation(NUMBER_TYPE_20, kPriceSeconds, total_price_, total_price_ - price,
                                          true);
    total_price_ -= price;
    UpdateGameOption();
    return true;
}

void GameReadyLayer::InsertGashaItemSlotSlot(int item) {
    // A stored value outside 1..8 stays stored but is no item here.
    if (!ShownItem(item)) return;
    g_gasha_item = item;
    // If the player had already chosen the item that was won, it leaves its slot and its price
    // comes off the total; the prize takes its place.
    RemoveItemSlot(item);
    if (gasha_icon_) gasha_icon_->removeFromParentAndCleanup(true);
    gasha_icon_ = AddLobbySprite(main_box_, LobbyLook{Icon(item), kTopLeft, kGashaIconAt, 0, item});
    // RemoveItemSlot returns early when the item was in no slot, so the option has to be updated
    // here in any case.
    UpdateGameOption();
}

void GameReadyLayer::ShakeGashaResult() {
    if (!gasha_icon_) return;
    gasha_icon_->stopAllActions();
    // A new shake may cut off a running one, so the icon goes back to its place first and cannot
    // drift with repeated taps.
    gasha_icon_->setPosition(kGashaIconAt);
    // Five steps of 0.1 seconds: the icon rests at its place, then stands 4 right, 2 left and 4
    // right of it, and returns.
    gasha_icon_->runAction(engine::Sequence::create(engine::MoveTo::create(kShakeStep, kGashaIconAt),
                                                    engine::MoveBy::create(kShakeStep, engine::Point(4, 0)),
                                                    engine::MoveBy::create(kShakeStep, engine::Point(-6, 0)),
                                                    engine::MoveBy::create(kShakeStep, engine::Point(6, 0)),
                                                    engine::MoveTo::create(kShakeStep, kGashaIconAt),
                                                    nullptr));
}

void GameReadyLayer::OpenAlertThreeFriend(engine::Ref*) {
    if (PopupTextOk* popup =
            PopupTextOk::create(Text(kTextThreeFriends), Call(this, &GameReadyLayer::MoveToFriendInvite)))
        addChild(popup);
}

void GameReadyLayer::OpenAlertFiveFriend(engine::Ref*) {
    if (PopupTextOk* popup =
            PopupTextOk::create(Text(kTextFiveFriends), Call(this, &GameReadyLayer::MoveToFriendInvite)))
        addChild(popup);
}

void GameReadyLayer::MoveToFriendInvite() {
    SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
}

// Shows a question whose Yes runs the given step; No has no callback.
void GameReadyLayer::AskYesNo(int text, void (GameReadyLayer::*yes)()) {
    if (PopupTextYesNo* popup = PopupTextYesNo::create(Text(text), Call(this, yes), nullptr)) addChild(popup);
}

void GameReadyLayer::OpenGashaBoxConfirm(engine::Ref*) {
    // An inactive box refuses before the question is asked. OpenGashaBox tests it again, because
    // its state may change while the question is open.
    if (gasha_box_ && gasha_box_->isInactived()) return;
    AskYesNo(kTextGashaQuestion, &GameReadyLayer::OpenGashaBox);
}

void GameReadyLayer::OpenListGashaConfirm(engine::Ref*) {
    if (gasha_box_ && gasha_box_->isInactived()) return;
    AskYesNo(kTextGashaBuy, &GameReadyLayer::OpenGashaBox);
}

void GameReadyLayer::OpenGashaDirectBuy(engine::Ref* sender) {
    if (gasha_box_ && gasha_box_->isInactived()) return;
    // The description goes first so that the question does not open on top of it.
    CloseGashaDescPopup(sender);
    AskYesNo(kTextGashaBuy, &GameReadyLayer::OpenGashaBox);
}

void GameReadyLayer::OpenGashaDescPopup(engine::Ref*) {
    // The pointer doubles as the sign that the popup is open, so a second tap does not stack
    // another one.
    if (gasha_desc_layer_) return;
    engine::Layer* popup = engine::Layer::create();
    if (!popup) return;
    addChild(popup);
    gasha_desc_layer_ = popup;
    AddTouchTakingDim(popup, kDescDim);
    if (CommonBoxNode* box =
            CommonBoxNode::create(BOX_TYPE_DEFAULT, kDescBoxSize.width, kDescBoxSize.height)) {
        box->setPosition(kScreenCentre);
        popup->addChild(box);
    }
    engine::Sprite* desc = AddLobbySprite(popup, kDescImage);
    if (!desc) return;
    AddLobbySprite(desc, kDescInner);
    if (engine::Menu* menu = AddLobbyMenu(desc)) {
        if (CommonButton* buy = MakeLobbyButton(kDescBuy, this, Select(&GameReadyLayer::OpenGashaDirectBuy)))
            menu->addChild(buy);
        if (CommonButton* close =
                MakeLobbyButton(kDescClose, this, Select(&GameReadyLayer::CloseGashaDescPopup)))
            menu->addChild(close);
    }
}

void GameReadyLayer::CloseGashaDescPopup(engine::Ref*) {
    if (gasha_desc_layer_) gasha_desc_layer_->removeFromParentAndCleanup(true);
    // Clearing the pointer is what allows the popup to be opened again.
    gasha_desc_layer_ = nullptr;
}

void GameReadyLayer::OpenGashaBox() {
    if (!gasha_box_ || gasha_box_->isInactived()) {
        ShakeGashaResult();
        return;
    }
    const bi::UserInfo* user = UserInfo::instance()->user_info();
    // A draw needs at least 1 cash; without it, or without user data, the player is asked about
    // buying gold instead.
    if (!user || user->cash() < 1) {
        AskYesNo(kTextNoGold, &GameReadyLayer::OpenGoldPopup);
        return;
    }
    // Set before the draw begins, so the start button is refused until GashaEndCallBack has put
    // the prize in and cleared the flag.
    gasha_busy_ = true;
    gasha_box_->StartGasha(Call(this, &GameReadyLayer::GashaEndCallBack));
}

void GameReadyLayer::OpenGoldPopup() {
    if (header_) header_->GoldPurchasePopupOpen(nullptr);
}

void GameReadyLayer::GashaEndCallBack() {
    // The callback brings no result, so the prize must have been stored under this key before it
    // runs. A stored 0 leaves the earlier prize in place.
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey(kSelectedGashaKey, 0);
    if (stored != 0) InsertGashaItemSlotSlot(stored);
    gasha_busy_ = false;
}

// Tests from the nearest to the farthest: hearts and money as known on the device first, each with
// an offer to get more, and then the server. It does nothing while a draw is running or a start is
// already under way.
void GameReadyLayer::GameStartButtonCallback(engine::Ref*) {
    if (gasha_busy_ || start_lock_) return;
    UserInfo* model = UserInfo::instance();
    bi::GameInfo* game = model->game_info();
    if (!game) return;
    // Runs before the count is read, so that the test below sees the updated hearts.
    model->update_heart_state();
    if (game->heart() < 1) {
        AskYesNo(kTextNoHeart, &GameReadyLayer::HeartCheckFail);
        return;
    }
    // Both sides are widened to signed 64 bits, so the comparison does not depend on the signs of
    // the two types. Money of 60 does not cover a total of 65.
    if (static_cast<int64_t>(game->money()) < static_cast<int64_t>(total_price_)) {
        AskYesNo(kTextNoMoney, &GameReadyLayer::MoneyCheckFail);
        return;
    }
    // Handed over before the request, since a good reply leads on to the game without coming back
    // here.
    GameLogic::instance()->SetTotalItemPrice(total_price_);
    model->CheckHeartForStart(this, Call(this, &GameReadyLayer::ServerCheckHeartOk),
                              Call(this, &GameReadyLayer::ServerCheckHeartFail));
}

void GameReadyLayer::HeartCheckFail() {
    if (heart_menu_) heart_menu_->HeartPurchasePopupOpen(nullptr);
}

void GameReadyLayer::MoneyCheckFail() {
    if (header_) header_->PopupOpen(HEADER_MENU_JUKSOON);
}

// Takes 480 seconds off for each heart and adds four times 480. With 200 seconds remaining and 3
// hearts that is 200 - 1440 + 1920 = 680; with 4 hearts it is just the 200.
int64_t GameReadyLayer::NotificationDelay(int64_t remain, int hearts) {
    return remain - kRefillSeconds * hearts + kRefillSeconds * kFullBoxWait;
}

// Runs once the server has agreed to the start. It shows the new money and the used heart, sets
// the notification and then holds the screen locked for kStartDelay until GameStart opens the
// game.
void GameReadyLayer::ServerCheckHeartOk() {
    UserInfo* model = UserInfo::instance();
    const bi::GameInfo* game = model->game_info();
    if (!game) return;
    if (header_) header_->SetJuksoonNumber(game->money(), true, kPriceSeconds);
    const int hearts = game->heart() + 1;
    // Compared as unsigned, a negative count becomes a huge number, so it fails the test and sets
    // no notification.
    if (static_cast<unsigned>(hearts) <= static_cast<unsigned>(kFullBoxWait)) {
        const int64_t delay = NotificationDelay(model->heart_refill_remain_time(), hearts);
        Platform::SetLocalNotification(static_cast<int>(delay), Text(kTextNotifyTitle), Text(kTextNotifyBody),
                                       kNotificationId);
    }
    if (heart_menu_) heart_menu_->UseheartAnimation(hearts);
    SoundSystem::PlaySoundEffectBtnStart();
    start_lock_ = true;
    LockBackKey();
    // From here the layer takes touches itself: touchBegan returns true while start_lock_ is set,
    // and swallowing keeps the touch from going on to the buttons.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kStartLockPriority);
    setSwallowsTouches(true);
    runAction(engine::Sequence::create(engine::DelayTime::create(kStartDelay),
                                       Call(this, &GameReadyLayer::GameStart), nullptr));
}

void GameReadyLayer::LockBackKey() {
    // Heart and juksoon are spent: going back now would lose them.
    setKeypadEnabled(false);
    if (!getParent()) return;
    // Other nodes beside this layer handle the back key on their own, so switching it off for this
    // layer alone would not be enough.
    for (engine::Node* sibling : getParent()->getChildren())
        if (auto* back = dynamic_cast<KeyBackClickMainmenu*>(sibling)) back->setKeypadEnabled(false);
}

void GameReadyLayer::GameStart() {
    // The layer's touch handling ends together with the lock, as touchBegan claims nothing once
    // start_lock_ is false.
    setTouchEnabled(false);
    start_lock_ = false;
    SceneManager::instance()->ChangeScene(SCENE_GAME);
}

void GameReadyLayer::BackButtonCallBack(engine::Ref*) {
    // During the start delay the way back is closed here as well as in LockBackKey, which covers
    // the key but not this button.
    if (start_lock_) return;
    SceneManager::instance()->ChangeScene(SCENE_RANKING);
}

bool GameReadyLayer::touchBegan(engine::Touch*, engine::Event*) {
    // False outside the start delay, so that touches go on to the controls as usual.
    return start_lock_;
}
