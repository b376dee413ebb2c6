/*
 * Runs the ranking screen: two switchable lists, a weekly countdown, bottom buttons, header, heart
 * display and the popups opened from them. init() works from the outside in, since later steps
 * attach to center_layer_ and center_box_, and the tutorial step needs the lists. The ranking data
 * belongs to UserInfo; ListUIInit runs at once when entries are already there, and again as the
 * callback of a refresh. current_tab_ ties the tab handlers to ListUIInit, with 1 for the friends
 * list and 2 for the weekly one. Rewards gather in pending_reward_ until the header takes them.
 */
#include "lobby/RankingLayer.h"

#include <ctime>
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "entry/TutorialLayer.h"
#include "foundation/TimeUtil.h"
#include "lobby/ChainPopup.h"
#include "lobby/ContactHelperNode.h"
#include "lobby/EventLayer.h"
#include "lobby/GiftBoxLayer.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/HeartMenuLayer.h"
#include "lobby/LastRankingNotice.h"
#include "lobby/LobbyPlace.h"
#include "lobby/PopupManager.h"
#include "lobby/PopupSendHeart.h"
#include "lobby/RankingListLayer.h"
#include "lobby/RankingListViewItem.h"
#include "protocol_zolt/info.pb.h"
#include "shell/Photo.h"
#include "shell/Platform.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"
#include "widgets/PopupTextOk.h"
#include "widgets/TimeCounter.h"

namespace {

const engine::Point kOrigin(0, 0);
const engine::Point kCentre(0.5f, 0.5f);
const float kBackgroundScale = 2.0f;
const LobbyLook kBackground{"back_menu.jpg", kOrigin, kOrigin};
const engine::Size kCenterBoxSize(620, 663);
const engine::Point kCenterBoxAt(320, 480);
const LobbyLook kInnerBack{"ranking_scene/ui_ranking_bg2.png", kOrigin, {22, 121}};
const char* const kStartSheet = "common/btn_start.png";
const engine::Rect kStartNormal(0, 2, 375, 96);
const engine::Rect kStartPressed(0, 105, 375, 96);
const engine::Point kStartAt(308, 60);
const char* const kFriendsTabOff = "ranking_scene/btn_normal_rank.png";
const char* const kFriendsTabOn = "ranking_scene/btn_over_rank.png";
const char* const kWeeklyTabOff = "ranking_scene/btn_week_rank.png";
const char* const kWeeklyTabOn = "ranking_scene/btn_week_rank_over.png";
const LobbyLook kFriendsTab{kFriendsTabOff, {0.5f, 0}, {310, 534}};
const LobbyLook kWeeklyTab{kWeeklyTabOn, {0.5f, 0}, {118, 534}};
const LobbyLook kRegionTab{"ranking_scene/btn_region_rank.png", kOrigin, {403, 534}};
const LobbyLook kListFrame{"ranking_scene/ui_ranking_bg3.png", kOrigin, {28, 130}};
const engine::Point kListAt(35, 134);

struct BottomButton {
    LobbyLook look;
    void (RankingLayer::*handler)(engine::Ref*);
};
// The order matters: BottomUIInit puts the gift badge on entry 0 and the event badge on entry 1 by
// index.
const BottomButton kBottomButtons[] = {
    {{"common/icon_giftbox.png", kOrigin, {14, 2}}, &RankingLayer::GiftboxButtonCallback},
    {{"common/btn_below_4.png", kOrigin, {247, 0}}, &RankingLayer::ButtonEventCallback},
    {{"common/btn_below_1.png", kOrigin, {344, 0}}, &RankingLayer::MyInfoButtonCallback},
    {{"common/btn_below_2.png", kOrigin, {441, 0}}, &RankingLayer::FindFriendsButtonCallback},
    {{"common/btn_below_3.png", kOrigin, {538, 0}}, &RankingLayer::SettingButtonCallback},
};
const char* const kNewBadge = "ui_main_new.png";
const LobbyLook kGiftBadge{kNewBadge, kOrigin, {96, 60}};
const LobbyLook kEventBadge{kNewBadge, kCentre, {10, 70}};
const float kEventBadgeScale = 0.8f;
// Used when the badge hangs on the layer itself instead of on the gift button. It is the button's
// place plus the badge's place within it: (14, 2) + (96, 60) = (110, 62).
const LobbyLook kHubGiftBadge{kNewBadge, kOrigin, {110, 62}};

const float kHeartBarY = 625;
const LobbyLook kRewardIcon{"game/juksoon_icon.png", kOrigin, kOrigin};
const engine::Point kRewardTo(230, 907);
const float kRewardSeconds = 0.3f;
const float kRewardScale = 2.0f;

// The reset countdown: caption rows of one sheet, by range.
const char* const kCaptionSheet = "text/text_ranking_remain_time.png";
const float kCaptionWidth = 580;
const float kCaptionHeight = 37;
const int64_t kDay = 86400;
const int64_t kHour = 3600;
const int64_t kWeekResetBase = 694860;
const float kCaptionY = 547;
const engine::Point kDaysAt(500, 547);
struct CountdownRange {
    float caption_row;
    float caption_x;
    engine::Point counter_at;
    engine::Point minutes, seconds;
    float period;
};
const CountdownRange kHoursRange{49, 20, {380, 520}, {0, 25}, {130, 25}, 60};
const CountdownRange kMinutesRange{97, 40, {400, 520}, {0, 25}, {110, 25}, 1};

const int64_t kRefreshAfterSeconds = 300;
const char* const kRankSyncKey = "rank_sync";
// A prefix; the friend's id is appended, so id 42 is stored under "last_send_time_42".
const char* const kLastSendKey = "last_send_time_";
const engine::Size kPhotoSize(86, 86);
const int kNoEventText = 98;

}  // namespace

RankingLayer* RankingLayer::create() {
    return engine::createDefault<RankingLayer>();
}

// Gives back the reference that BottomUIInit took on each menu it put into bottom_menus_. Any menu
// added to that vector must be retained first, or this releases one reference too many.
RankingLayer::~RankingLayer() {
    for (engine::Menu* menu : bottom_menus_) menu->release();
}

bool RankingLayer::touchBegan(engine::Touch*, engine::Event*) {
    return false;
}

// Subtracts the local time passed since Sunday 00:00 from a fixed base, as tm_wday is 0 on Sunday.
// On Wednesday at 12:00:00 that is 3 * 86400 + 12 * 3600 = 302400 seconds, leaving 694860 - 302400
// = 392460.
int64_t RankingLayer::WeeklyResetSeconds() {
    std::tm local{};
    scl::GetLocalTime(local);
    return kWeekResetBase - (local.tm_sec + 60 * local.tm_min + kHour * local.tm_hour + kDay * local.tm_wday);
}

bool RankingLayer::init() {
    if (!Layer::init()) return false;
    ContactHelperNode::instance()->CheckCrawlContactFinished();
    BackgroundInit();
    // The steps below use both nodes without testing them, so init() gives up here if either is
    // missing.
    if (!center_layer_ || !center_box_) return false;
    RankingInnerUIInit();
    RankingResetTimerInit();
    // Comes after the tabs are made, because ListUIInit sets their pictures, and before
    // TutorialOrPopupInit, whose switch to the friends tab does nothing while the lists are null.
    RankingDataInit();
    BottomUIInit();
    HeaderInit();
    SoundSystem::ToggleSoundPrePlay(true, true);
    TutorialOrPopupInit();
    return true;
}

void RankingLayer::BackgroundInit() {
    if (engine::Sprite* back = AddLobbySprite(this, kBackground)) back->setScale(kBackgroundScale);
    center_layer_ = engine::Layer::create();
    if (!center_layer_) return;
    center_layer_->setPosition(kOrigin);
    addChild(center_layer_);
    center_box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kCenterBoxSize.width, kCenterBoxSize.height);
    if (!center_box_) return;
    center_box_->setAnchorPoint(kCentre);
    center_box_->setPosition(kCenterBoxAt);
    center_layer_->addChild(center_box_);
}

// A button that can't be made is left out. friends_tab_ or weekly_tab_ is then null, which
// ShowTabs allows for. The weekly tab starts with its selected picture, in line with the tab that
// ListUIInit opens.
void RankingLayer::RankingInnerUIInit() {
    AddLobbySprite(center_box_, kInnerBack);
    engine::Menu* menu = AddLobbyMenu(center_box_);
    if (!menu) return;
    if (engine::MenuItem* start =
            MakeLobbyCutItem(kStartSheet, kStartNormal, kStartPressed, this,
                             static_cast<engine::MenuSelector>(&RankingLayer::GameReadyButtonCallback))) {
        start->setAnchorPoint(kCentre);
        start->setPosition(kStartAt);
        menu->addChild(start);
    }
    friends_tab_ = MakeLobbyButton(
        kFriendsTab, this, static_cast<engine::MenuSelector>(&RankingLayer::ButtonNormalRankCallback));
    if (friends_tab_) menu->addChild(friends_tab_);
    weekly_tab_ = MakeLobbyButton(kWeeklyTab, this,
                                  static_cast<engine::MenuSelector>(&RankingLayer::ButtonWeekRankCallback));
    if (weekly_tab_) menu->addChild(weekly_tab_);
    if (CommonButton* region = MakeLobbyButton(
            kRegionTab, this, static_cast<engine::MenuSelector>(&RankingLayer::ButtonRegionRankCallback)))
        menu->addChild(region);
}

void RankingLayer::RankingResetTimerInit() {
    const int64_t r = WeeklyResetSeconds();
    if (r > kDay) {
        countdown_caption_ =
            AddLobbySpriteCut(center_box_, LobbyLook{kCaptionSheet, kOrigin, {170, kCaptionY}},
                              engine::Rect(0, 0, kCaptionWidth, kCaptionHeight));
        // The division rounds down: 392460 seconds show as 4 days. This branch starts no counter,
        // so the number stays as it is until the layer is built again.
        day_count_ = NumberNode::create(NUMBER_TYPE_17, static_cast<unsigned>(r / kDay), false);
        PlaceLobbyNode(center_box_, day_count_, LobbyLook{nullptr, kOrigin, kDaysAt});
        return;
    }
    const CountdownRange& range = r > kHour ? kHoursRange : kMinutesRange;
    countdown_caption_ =
        AddLobbySpriteCut(center_box_, LobbyLook{kCaptionSheet, kOrigin, {range.caption_x, kCaptionY}},
                          engine::Rect(0, range.caption_row, kCaptionWidth, kCaptionHeight));
    reset_countdown_ = TimeCounter::create();
    if (!reset_countdown_) return;
    PlaceLobbyNode(center_box_, reset_countdown_, LobbyLook{nullptr, kOrigin, range.counter_at});
    reset_countdown_->SetNumberType(NUMBER_TYPE_17);
    reset_countdown_->SetNumberPosition(range.minutes, range.seconds);
    reset_countdown_->SetUpdatePeriod(range.period);
    reset_countdown_->setVisible(true);
    reset_countdown_->SetFinishCallbackFunction(ChildCall(this, &RankingLayer::TimerFinished));
    reset_countdown_->SetTime(r > kHour ? r / 60 : r % kHour);
    reset_countdown_->Start();
}

// Shows what UserInfo already holds without waiting, then decides whether to ask for newer data.
// With a null or empty list there is nothing to show yet, so a refresh is requested in every case,
// during the tutorial too, and the lists stay null until its callback.
void RankingLayer::RankingDataInit() {
    UserInfo* model = UserInfo::instance();
    const bi::RankingInfoList* friends = model->ranking_info_list();
    bool refresh = true;
    if (friends && friends->ranking_info_list_size() > 0) {
        ListUIInit();
        refresh = false;
        // While the tutorial runs, existing entries are kept as they are, so no refresh rebuilds
        // the lists beneath it.
        if (!Tutorial::instance()->state()) {
            const long long synced = engine::UserDefault::getInstance()->getInteger64ForKey(kRankSyncKey, 0);
            // The age must exceed 300 seconds: 300 still uses the cached entries, 301 refreshes.
            // If the key was never stored, the default 0 makes the data look very old, which also
            // leads to a refresh.
            refresh = static_cast<long long>(scl::GetTime()) - synced > kRefreshAfterSeconds;
        }
    }
    if (refresh)
        model->RefreshRankingInfo(
            engine::CallFunc::create(this, static_cast<engine::CallFuncSelector>(&RankingLayer::ListUIInit)));
}

// Can run twice for one layer, first for cached entries and then after the refresh. The old lists
// and frame are therefore removed before new ones are made; otherwise a second set would pile up
// in center_box_. Each run ends on the weekly tab, whichever tab was open before.
void RankingLayer::ListUIInit() {
    for (engine::Node* old :
         {static_cast<engine::Node*>(friends_list_), static_cast<engine::Node*>(weekly_list_),
          static_cast<engine::Node*>(list_frame_)})
        if (old) old->removeFromParentAndCleanup(true);
    // The pointers are cleared right after the removal, so that none is left pointing at a node
    // that may be gone if a new list can't be created.
    friends_list_ = nullptr;
    weekly_list_ = nullptr;
    list_frame_ = nullptr;
    RankingListLayer* lists[2] = {RankingListLayer::create(), RankingListLayer::create()};
    for (int i = 0; i < 2; ++i) {
        RankingListLayer* list = lists[i];
        if (!list) continue;
        // Index 0 becomes type 1, the friends list, and index 1 becomes type 2, the weekly list.
        // These are the same numbers that current_tab_ uses.
        list->ConstructRankingListView(i + 1);
        list->SetRankingLayer(this);
        list->setPosition(kListAt);
        // Only the weekly list starts visible, which has to agree with the ShowTabs(2) call below.
        list->setVisible(i == 1);
        center_box_->addChild(list);
    }
    friends_list_ = lists[0];
    weekly_list_ = lists[1];
    ShowTabs(2);
    RankingInnerUIUpper();
}

// The frame is added after the lists, so it follows them among the children of center_box_. That
// is why ListUIInit removes and rebuilds it along with them.
void RankingLayer::RankingInnerUIUpper() {
    list_frame_ = AddLobbySprite(center_box_, kListFrame);
}

// Records the tab and swaps the two button pictures, but doesn't touch the lists. Callers set the
// lists' visibility themselves, and both have to change together. If a picture can't be loaded,
// the button keeps its old one.
void RankingLayer::ShowTabs(int tab) {
    current_tab_ = tab;
    if (friends_tab_)
        if (engine::Sprite* image = engine::Sprite::create(tab == 1 ? kFriendsTabOn : kFriendsTabOff))
            friends_tab_->setNormalImage(image);
    if (weekly_tab_)
        if (engine::Sprite* image = engine::Sprite::create(tab == 2 ? kWeeklyTabOn : kWeeklyTabOff))
            weekly_tab_->setNormalImage(image);
}

void RankingLayer::BottomUIInit() {
    engine::Menu* menu = AddLobbyMenu(center_layer_);
    if (!menu) return;
    // bottom_menus_ holds plain pointers, so the menu is retained to stay valid independently of
    // its parent; the destructor releases it.
    menu->retain();
    bottom_menus_.push_back(menu);
    CommonButton* buttons[5] = {};
    int i = 0;
    for (const BottomButton& row : kBottomButtons) {
        buttons[i] = MakeLobbyButton(row.look, this, static_cast<engine::MenuSelector>(row.handler));
        if (buttons[i]) menu->addChild(buttons[i]);
        // Counts on even when a button is missing, so that buttons[1] is still the event button if
        // entry 0 failed.
        ++i;
    }
    UserInfo* model = UserInfo::instance();
    if (buttons[0] && model->get_actual_heart_message_size() != 0)
        gift_badge_ = AddLobbySprite(buttons[0], kGiftBadge);
    // The same event_url() test decides in ButtonEventCallback whether a click opens the event
    // page or the text saying otherwise, so the badge appears only when there is a page to open.
    if (buttons[1] && !model->event_url().empty())
        if (engine::Sprite* badge = AddLobbySprite(buttons[1], kEventBadge))
            badge->setScale(kEventBadgeScale);
}

void RankingLayer::HeaderInit() {
    header_ = HeaderMenuLayer::create();
    if (header_) {
        header_->SetParentView(center_layer_);
        addChild(header_);
        setUserData(header_);
    }
    heart_menu_ = HeartMenuLayer::create();
    if (heart_menu_) {
        heart_menu_->SetPositionY(kHeartBarY);
        heart_menu_->SetParentView(center_layer_);
        center_box_->addChild(heart_menu_);
    }
    // The icon is created once and kept hidden; EncryptedAnimation reuses it for each reward. As a
    // child of the layer itself, it is placed at kRewardTo in the layer's coordinates.
    reward_icon_ = AddLobbySprite(this, kRewardIcon);
    if (reward_icon_) reward_icon_->setVisible(false);
}

// Picks at most one thing to put over the screen, in order of priority: the running tutorial, then
// the notice for having no hearts left, then one queued popup. The first two return before
// PopNextLayer(), so the queue keeps its popups for a later visit.
void RankingLayer::TutorialOrPopupInit() {
    Tutorial* tutorial = Tutorial::instance();
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    if (tutorial->state()) {
        ButtonNormalRankCallback(nullptr);
        TutorialLayer* overlay = TutorialLayer::create();
        if (!overlay) return;
        addChild(overlay);
        // Only steps 5, 9, 12 and 18 start a view of their own on this screen. At other steps the
        // overlay is added without starting one.
        switch (tutorial->step()) {
            case 5:
                overlay->startRankViewA();
                break;
            case 9:
                overlay->startRankViewB();
                break;
            case 12:
                overlay->startRankViewC();
                break;
            case 18:
                overlay->startRankViewD();
                break;
            default:
                break;
        }
        return;
    }
    // A missing game_info() isn't taken for zero hearts; the check then falls through to the popup
    // queue.
    if (!tutorial->checkEnergyRunOutTutorial() && game && game->heart() == 0) {
        ButtonNormalRankCallback(nullptr);
        TutorialLayer* overlay = TutorialLayer::create();
        if (!overlay) return;
        addChild(overlay);
        if (!tutorial->checkEnergyRunOutProgress())
            overlay->startHeartRunOut();
        else
            overlay->progressHeartRunOut2();
        return;
    }
    ChainPopup* popup = PopupManager::instance()->PopNextLayer();
    if (!popup) return;
    // Only a notice has a page; it loads and shows it as it becomes visible.
    if (dynamic_cast<LastRankingNotice*>(popup)) Platform::ShowWebView();
    addChild(popup);
}

// Also called with a null sender by TutorialOrPopupInit, so the argument must stay unused. The
// guard ignores a click on the open tab, which would restart its list animation, and clicks made
// before both lists exist.
void RankingLayer::ButtonNormalRankCallback(engine::Ref*) {
    if (current_tab_ == 1 || !friends_list_ || !weekly_list_) return;
    friends_list_->setVisible(true);
    weekly_list_->setVisible(false);
    friends_list_->ResetListAnimataion();
    ShowTabs(1);
}

void RankingLayer::ButtonWeekRankCallback(engine::Ref*) {
    if (current_tab_ == 2 || !friends_list_ || !weekly_list_) return;
    weekly_list_->setVisible(true);
    friends_list_->setVisible(false);
    weekly_list_->ResetListAnimataion();
    // Comes last because it sets current_tab_, which the guard above reads to tell whether the
    // switch is still to be done.
    ShowTabs(2);
}

void RankingLayer::ButtonRegionRankCallback(engine::Ref*) {}

void RankingLayer::GameReadyButtonCallback(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_GAME_READY);
}

void RankingLayer::MyInfoButtonCallback(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_MY_INFO);
}

void RankingLayer::SettingButtonCallback(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_SETTING);
}

void RankingLayer::FindFriendsButtonCallback(engine::Ref*) {
    SceneManager::instance()->ChangeScene(SCENE_FIND_FRIEND);
}

void RankingLayer::GiftboxButtonCallback(engine::Ref*) {
    GiftBoxLayer* box = GiftBoxLayer::create();
    if (!box) return;
    box->SetCenterView(center_layer_);
    // The callback lets the gift box renew the heart count and the badge on this screen. It is set
    // before OpenPopup(), so it is in place by the time the box opens.
    box->SetHeartUpdateFunc(ChildCall(this, &RankingLayer::UpdateHeartNum));
    addChild(box);
    box->OpenPopup();
}

void RankingLayer::ButtonEventCallback(engine::Ref*) {
    engine::Node* shown = nullptr;
    if (!UserInfo::instance()->event_url().empty())
        shown = EventLayer::create();
    else
        shown = PopupTextOk::create(TextManager::instance()->GetText(kNoEventText), nullptr);
    if (shown) addChild(shown);
}

// Removes the old badge first and adds a new one only if messages remain. Repeated calls thus
// never stack badges, and a count of 0 leaves none. The first badge was a child of the gift
// button, the new one is a child of the layer, hence the other position.
void RankingLayer::UpdateHeartNum() {
    if (heart_menu_) heart_menu_->LoadHeartNum();
    if (gift_badge_) gift_badge_->removeFromParentAndCleanup(true);
    gift_badge_ = nullptr;
    if (UserInfo::instance()->get_actual_heart_message_size() > 0)
        gift_badge_ = AddLobbySprite(this, kHubGiftBadge);
}

// Only one of the two countdown forms is built, either day_count_ or reset_countdown_, so each
// pointer is tested before it is hidden.
void RankingLayer::TimerFinished() {
    if (countdown_caption_) countdown_caption_->setVisible(false);
    if (reset_countdown_) reset_countdown_->setVisible(false);
    if (day_count_) day_count_->setVisible(false);
}

// Finds the friend by comparing the uid stored in the pressed button with the entries. If the
// sender is of another type or no uid matches, the popup still opens, but without name, id or
// photo.
void RankingLayer::SendHeartButton(engine::Ref* sender, const bc::vector<bi::RankingInfo const*>& entries,
                                   int listType) {
    auto* button = dynamic_cast<RankingSendButton*>(sender);
    const bi::RankingInfo* entry = nullptr;
    if (button)
        for (const bi::RankingInfo* candidate : entries)
            if (candidate->uid() == button->uid()) {
                entry = candidate;
                break;
            }
    PopupSendHeart* popup = PopupSendHeart::create();
    if (!popup) return;
    if (entry) {
        popup->set_fuid(entry->uid());
        popup->SetName(entry->name());
        popup->set_friend_type(listType);
        engine::Sprite* photo =
            entry->has_photo() ? Photo::createSprite(entry->photo(), kPhotoSize) : nullptr;
        // Covers both an entry without a photo and a photo from which no sprite could be made.
        if (!photo) photo = Photo::getRandomDefaultProfileSprite(kPhotoSize);
        popup->SetPhoto(photo);
    }
    popup->SetRankingLayer(this);
    addChild(popup);
}

// Passes the wait to both lists, as the same friend can appear in each. A call with the full wait
// means a heart was just sent, so only then is the current time stored; a shorter, remaining wait
// must not overwrite the time of the original send.
void RankingLayer::ChangeHeartButtonToTimer(long long fuid, long long seconds) {
    if (seconds == RankingListLayer::kSendWaitSeconds) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setInteger64ForKey(kLastSendKey + std::to_string(fuid),
                                  static_cast<long long>(scl::GetTime()));
        // Written out at once, so the time of the send isn't left waiting for a later flush.
        store->flush();
    }
    if (friends_list_) friends_list_->ChangeHeartButtonToTimer(fuid, seconds);
    if (weekly_list_) weekly_list_->ChangeHeartButtonToTimer(fuid, seconds);
}

void RankingLayer::SendHeartRewrdAnimation(unsigned amount, const engine::Point& from) {
    // Sends before the count has started add up.
    pending_reward_ += amount;
    EncryptedAnimation(0, from, kRewardTo);
    // Every send schedules its own count. If amounts 10 and 20 are added before the first one
    // runs, it passes 30 to the header and resets the sum, and the second finds 0 and does
    // nothing.
    runAction(engine::Sequence::create(ChildCall(this, &RankingLayer::JuksoonNumAnimation), nullptr));
}

// Plays at the target point only; the first two arguments are not used. The icon appears, then
// fades out while growing from 1 to 2 times its size, both within 0.3 seconds.
void RankingLayer::EncryptedAnimation(float, const engine::Point&, const engine::Point& to) {
    if (!reward_icon_) return;
    // The previous run may still be going, or may have left the icon transparent and enlarged.
    // Stopping it and resetting scale and opacity makes each run start from the same state.
    reward_icon_->stopAllActions();
    reward_icon_->setPosition(to);
    reward_icon_->setScale(1.0f);
    reward_icon_->setOpacity(255);
    reward_icon_->setVisible(false);
    reward_icon_->runAction(engine::Spawn::create(
        engine::Sequence::create(engine::Show::create(), engine::FadeOut::create(kRewardSeconds), nullptr),
        engine::ScaleTo::create(kRewardSeconds, kRewardScale), nullptr));
}

// The header gets the same duration as the icon animation, so both take 0.3 seconds. The sum is
// cleared even when there is no header, so an amount isn't carried over to a later reward.
void RankingLayer::JuksoonNumAnimation() {
    if (pending_reward_ == 0) return;
    if (header_) header_->AddJuksoonNumber(pending_reward_, true, kRewardSeconds);
    pending_reward_ = 0;
}
