#pragma once
// The ranking hub, the screen between games: header and heart bars, the friends ranking and the
// weekly league under their tabs, the start button to game preparation, the bottom buttons
// (gift box, event, my info, find friends, settings) and the time left to the weekly reset. It
// owns heart sending: a row's send button opens the heart popup, which reports back here.

#include <cstdint>

#include "engine/nodes/Layer.h"
#include "foundation/Containers.h"

namespace bi {
class RankingInfo;
}
namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine
class CommonBoxNode;
class HeaderMenuLayer;
class HeartMenuLayer;
class NumberNode;
class RankingListLayer;
class TimeCounter;

class RankingLayer : public engine::Layer {
public:
    static RankingLayer* create();
    ~RankingLayer() override;
    bool init() override;
    // Claims no touch.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    // Seconds to the weekly reset from the local time: 694860 less the seconds since Sunday
    // 00:00 (more than a day and an hour, so the day count shows).
    static int64_t WeeklyResetSeconds();

    // A row's send button: opens the heart popup for the entry of the button's uid.
    void SendHeartButton(engine::Ref* sender, const bc::vector<bi::RankingInfo const*>& entries,
                         int listType);
    // Stores the sending time when `seconds` is 14400, and the friend's row in both lists counts
    // down `seconds`.
    void ChangeHeartButtonToTimer(long long fuid, long long seconds);
    // The juksoon icon plays and `amount` counts into the header bar on the next frame.
    void SendHeartRewrdAnimation(unsigned amount, const engine::Point& from);
    // The gift box's completion: reloads the heart bar and the gift badge.
    void UpdateHeartNum();
    // The reset countdown's completion: hides caption, countdown and day count.
    void TimerFinished();
    // Builds (again) both lists; the weekly league shows.
    void ListUIInit();

    void GameReadyButtonCallback(engine::Ref* sender);
    void MyInfoButtonCallback(engine::Ref* sender);
    void SettingButtonCallback(engine::Ref* sender);
    void FindFriendsButtonCallback(engine::Ref* sender);
    void GiftboxButtonCallback(engine::Ref* sender);
    void ButtonEventCallback(engine::Ref* sender);
    void ButtonNormalRankCallback(engine::Ref* sender);
    void ButtonWeekRankCallback(engine::Ref* sender);
    void ButtonRegionRankCallback(engine::Ref* sender);

    int current_tab() const { return current_tab_; }
    HeaderMenuLayer* header_menu() const { return header_; }
    HeartMenuLayer* heart_menu() const { return heart_menu_; }
    RankingListLayer* friends_list() const { return friends_list_; }
    RankingListLayer* weekly_list() const { return weekly_list_; }
    engine::Node* center_layer() const { return center_layer_; }
    TimeCounter* reset_countdown() const { return reset_countdown_; }
    NumberNode* day_count() const { return day_count_; }
    engine::Sprite* gift_badge() const { return gift_badge_; }
    unsigned pending_reward() const { return pending_reward_; }

private:
    void BackgroundInit();
    void RankingInnerUIInit();
    void RankingResetTimerInit();
    void RankingDataInit();
    void RankingInnerUIUpper();
    void BottomUIInit();
    void HeaderInit();
    void TutorialOrPopupInit();
    void ShowTabs(int tab);
    void EncryptedAnimation(float delay, const engine::Point& from, const engine::Point& to);
    void JuksoonNumAnimation();

    HeaderMenuLayer* header_ = nullptr;  // child of this layer, also its user data
    int current_tab_ = 0;
    engine::Layer* center_layer_ = nullptr;          // child of this layer
    CommonBoxNode* center_box_ = nullptr;            // child of the centre layer
    engine::MenuItemSprite* friends_tab_ = nullptr;  // child of the inner menu
    engine::MenuItemSprite* weekly_tab_ = nullptr;   // child of the inner menu
    bc::vector<engine::Menu*> bottom_menus_;         // retained
    HeartMenuLayer* heart_menu_ = nullptr;           // child of the centre box
    TimeCounter* reset_countdown_ = nullptr;         // child of the centre box
    NumberNode* day_count_ = nullptr;                // child of the centre box
    engine::Sprite* countdown_caption_ = nullptr;    // child of the centre box
    engine::Sprite* gift_badge_ = nullptr;           // child of the gift button or this layer
    RankingListLayer* friends_list_ = nullptr;       // child of the centre box
    RankingListLayer* weekly_list_ = nullptr;        // child of the centre box
    engine::Sprite* list_frame_ = nullptr;           // child of the centre box
    unsigned pending_reward_ = 0;
    engine::Sprite* reward_icon_ = nullptr;  // child of this layer
};
