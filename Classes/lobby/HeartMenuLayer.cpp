/*
 * Shows the player's hearts as a row of full sprites over empty ones, with a refill timer, or a
 * surplus number when there are more hearts than the row holds. LoadHeartNum is the centre: init,
 * the timer's end and the closing of the shop all call it, and it brings row, timer and surplus
 * into line with the model. UseheartAnimation changes the display by itself, taking one heart out
 * and letting it fly to its target and burst. The full hearts are kept in a map from position,
 * counted from 1, to a retained sprite, so every way out of the map must give that reference back.
 */
#include "lobby/HeartMenuLayer.h"

#include <algorithm>

#include "CreateDovraObject.h"
#include "SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/HeartPurchaseLayer.h"
#include "lobby/LobbyPlace.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"
#include "widgets/TimeCounter.h"

namespace {

const char* const kHeartSheet = "header_menu/ui_heart.png";
// The sheet holds two frames side by side, each 78 wide: empty at x 0, full at x 78.
const engine::Rect kEmptyHeart(0, 0, 78, 71);
const engine::Rect kFullHeart(78, 0, 78, 71);
const engine::Point kHeartRowAt(80, 0);
const float kHeartStep = 70;
const float kHeartY = 30;
const engine::Point kOrigin(0, 0);

const LobbyLook kRefillButton{"header_menu/heart_refill_bg.png", kOrigin, {398, -4}};
const engine::Point kTimerAt(398, -4);
const engine::Point kMinutesAt(52, 28);
const engine::Point kSecondsAt(104, 28);
const char* const kColon = "number_layer/white_22_colon.png";
const engine::Point kColonAt(76, 27);
const char* const kFullImage = "header_menu/heart_max.png";
const engine::Point kFullImageAt(0, 4);
const LobbyLook kPurchaseButton{"header_menu/btn_heart_purchase.png", kOrigin, {526, 0}};
const LobbyLook kExtraImage{"header_menu/extra_heart.png", kOrigin, {431, 15}};
const engine::Point kExtraNumberAt(490, 19);
const engine::Point kExtraFlyFrom(430, 15);

// Where the used heart lands (the preparation screen's start button) and bursts, in the bar's
// coordinates.
const engine::Point kFlyTo(298, 72);
const engine::Point kBurstAt(308, 32);
const float kFlySeconds = 0.8f;
const float kJumpHeight = 40;
// Eight minutes, the countdown set when a heart is spent from an exactly full row.
const int64_t kRefillSeconds = 480;

}  // namespace

HeartMenuLayer* HeartMenuLayer::create() {
    return engine::createDefault<HeartMenuLayer>();
}

// Gives back the references MatchFullHearts took. After onExit the map is empty, so none is
// released twice.
HeartMenuLayer::~HeartMenuLayer() {
    for (auto& entry : full_hearts_) entry.second->release();
}

bool HeartMenuLayer::init() {
    if (!Layer::init()) return false;
    // The container has to exist before the timer and the buttons, which are added to it;
    // LoadHeartNum follows them because it switches them.
    UIInit();
    if (!container_) return false;
    TimerInit();
    MoreButtonInit();
    LoadHeartNum();
    return true;
}

void HeartMenuLayer::UIInit() {
    container_ = engine::Layer::create();
    if (!container_) return;
    addChild(container_);
    heart_row_ = engine::SpriteBatchNode::create(kHeartSheet);
    // Without the texture the bar still works, only with no hearts drawn: a null heart_row_ makes
    // MatchFullHearts return at once.
    if (!heart_row_ || !heart_row_->getTexture()) {
        heart_row_ = nullptr;
        return;
    }
    heart_row_->setAnchorPoint(kOrigin);
    heart_row_->setPosition(kHeartRowAt);
    container_->addChild(heart_row_);
    // The empty hearts stay in place for good. Full ones are added later at the same spots and
    // cover them, so taking a full one away uncovers the empty one.
    for (int i = 0; i < UserInfo::kMaxHeart; ++i) {
        engine::Sprite* empty = engine::Sprite::createWithTexture(heart_row_->getTexture(), kEmptyHeart);
        if (!empty) continue;
        empty->setAnchorPoint(kOrigin);
        empty->setPosition(engine::Point(kHeartStep * static_cast<float>(i), kHeartY));
        heart_row_->addChild(empty);
    }
}

void HeartMenuLayer::TimerInit() {
    engine::Menu* menu = AddLobbyMenu(container_);
    const auto open = static_cast<engine::MenuSelector>(&HeartMenuLayer::HeartPurchasePopupOpen);
    if (menu) {
        if (CommonButton* button = MakeLobbyButton(kRefillButton, this, open)) menu->addChild(button);
    }
    timer_ = TimeCounter::create();
    if (!timer_) return;
    timer_->setAnchorPoint(kOrigin);
    timer_->setPosition(kTimerAt);
    timer_->SetNumberType(NUMBER_TYPE_16);
    timer_->SetNumberPosition(kMinutesAt, kSecondsAt);
    timer_->SetColonImage(engine::Sprite::create(kColon), kColonAt);
    timer_->SetCountFinishedImage(engine::Sprite::create(kFullImage), kFullImageAt);
    // When the countdown ends, RefillHeart reloads the model's state, which either starts the next
    // countdown or shows the full picture.
    timer_->SetFinishCallbackFunction(ChildCall(this, &HeartMenuLayer::RefillHeart));
    container_->addChild(timer_);
}

void HeartMenuLayer::MoreButtonInit() {
    purchase_menu_ = AddLobbyMenu(container_);
    if (!purchase_menu_) return;
    const auto open = static_cast<engine::MenuSelector>(&HeartMenuLayer::HeartPurchasePopupOpen);
    if (CommonButton* button = MakeLobbyPressButton(kPurchaseButton, this, open))
        purchase_menu_->addChild(button);
}

// Moves the container and not the bar itself, which is why positions given in bar coordinates go
// through InContainer.
void HeartMenuLayer::SetPositionY(float y) {
    if (container_) container_->setPosition(engine::Point(0, y));
}

// With the container at (0, 100), the bar point (298, 72) becomes (298, -28).
engine::Point HeartMenuLayer::InContainer(const engine::Point& bar) const {
    const engine::Point at = container_ ? container_->getPosition() : kOrigin;
    return engine::Point(bar.x - at.x, bar.y - at.y);
}

engine::Sprite* HeartMenuLayer::full_heart(int position) const {
    auto found = full_hearts_.find(position);
    return found == full_hearts_.end() ? nullptr : found->second;
}

void HeartMenuLayer::LoadHeartNum() {
    UserInfo* model = UserInfo::instance();
    bi::GameInfo* game = model->game_info();
    if (!game) return;
    // With no hearts and checkEnergyRunOutTutorial returning false, row and timer are left as they
    // are.
    if (!Tutorial::instance()->checkEnergyRunOutTutorial() && game->heart() == 0) return;
    model->update_heart_state();
    // Read after update_heart_state, so that a change made there is shown at once.
    const int n = game->heart();
    // The 6 goes with a kMaxHeart of 5; the two have to change together.
    if (n >= 6) {
        SetExtraHeart(n - UserInfo::kMaxHeart);
    } else {
        // Must come before the timer is started below, since SetExtraHeart(0) stops the timer and
        // shows its finished state.
        if (extra_image_ || extra_number_) SetExtraHeart(0);
        if (n == UserInfo::kMaxHeart) {
            if (timer_) {
                timer_->Stop();
                timer_->DisplayFinishState();
            }
        } else {
            StartheartTimer(model->heart_refill_remain_time());
        }
    }
    MatchFullHearts(std::clamp(n, 0, UserInfo::kMaxHeart));
}

// Adds or removes sprites until positions 1 to count are filled. Adding starts at the map's size
// plus 1, which relies on the positions below being filled without a gap. Position 3 is drawn at x
// = 70 * 2 = 140.
void HeartMenuLayer::MatchFullHearts(int count) {
    if (!heart_row_) return;
    const int shown = static_cast<int>(full_hearts_.size());
    for (int position = shown + 1; position <= count; ++position) {
        engine::Sprite* heart = engine::Sprite::createWithTexture(heart_row_->getTexture(), kFullHeart);
        if (!heart) continue;
        heart->retain();
        heart->setAnchorPoint(kOrigin);
        heart->setPosition(engine::Point(kHeartStep * static_cast<float>(position - 1), kHeartY));
        full_hearts_[position] = heart;
        heart_row_->addChild(heart);
    }
    for (auto it = full_hearts_.begin(); it != full_hearts_.end();) {
        if (it->first <= count) {
            ++it;
            continue;
        }
        // The map's own reference keeps the sprite alive through the removal, so it is released
        // only afterwards.
        it->second->removeFromParentAndCleanup(true);
        it->second->release();
        it = full_hearts_.erase(it);
    }
}

void HeartMenuLayer::StartheartTimer(int64_t seconds) {
    // A remaining time of 0 or less becomes one second, so the timer still runs out and causes
    // another reload.
    if (timer_) timer_->SetTime(std::max<int64_t>(seconds, 1));
}

void HeartMenuLayer::RefillHeart() {
    LoadHeartNum();
}

// A surplus takes the place of the timer and the purchase button; image and number are made once
// and reused while it lasts. Without one they are removed and the timer is left stopped as
// finished, so a caller that wants a countdown must start it afterwards.
void HeartMenuLayer::SetExtraHeart(int extra) {
    if (extra > 0) {
        if (timer_) timer_->setVisible(false);
        if (purchase_menu_) purchase_menu_->setVisible(false);
        if (!extra_image_) extra_image_ = AddLobbySprite(container_, kExtraImage);
        if (!extra_number_) {
            extra_number_ = NumberNode::create();
            if (extra_number_) {
                extra_number_->setAnchorPoint(kOrigin);
                extra_number_->setPosition(kExtraNumberAt);
                container_->addChild(extra_number_);
            }
        }
        if (extra_number_) extra_number_->SetNumber(NUMBER_TYPE_23, static_cast<unsigned>(extra), false);
        return;
    }
    if (extra_image_) extra_image_->removeFromParentAndCleanup(true);
    if (extra_number_) extra_number_->removeFromParentAndCleanup(true);
    // Cleared because the removed nodes may be gone, and so that the next surplus builds new ones.
    extra_image_ = nullptr;
    extra_number_ = nullptr;
    if (purchase_menu_) purchase_menu_->setVisible(true);
    if (timer_) {
        timer_->setVisible(true);
        timer_->Stop();
        timer_->DisplayFinishState();
    }
}

// n is the count before the heart is spent. With a maximum of 5, n = 7 lowers the surplus from 2
// to 1 and flies a new sprite, while n = 3 flies the row's third heart. n should be the highest
// filled position, or the map gets a gap.
void HeartMenuLayer::UseheartAnimation(int n) {
    engine::Sprite* heart = nullptr;
    engine::Point to;
    if (n > UserInfo::kMaxHeart) {
        SetExtraHeart(n - UserInfo::kMaxHeart - 1);
        if (heart_row_) heart = engine::Sprite::createWithTexture(heart_row_->getTexture(), kFullHeart);
        if (heart) {
            heart->setAnchorPoint(kOrigin);
            heart->setPosition(kExtraFlyFrom);
            container_->addChild(heart);
        }
        to = InContainer(kFlyTo);
    } else {
        auto found = full_hearts_.find(n);
        if (found == full_hearts_.end()) return;
        heart = found->second;
        // It leaves the map: the row shows one heart less from now on.
        full_hearts_.erase(found);
        // Hands over the map's reference, as neither onExit nor the destructor will find this
        // heart any more. The row keeps it alive until the flight ends.
        heart->autorelease();
        SoundSystem::PlaySoundEffectHeartMove();
        // This heart is a child of the row, not of the container, so the row's offset comes off
        // too: with the container at (0, 0) the target is (218, 72).
        to = InContainer(kFlyTo) - kHeartRowAt;
        // Only the first heart spent from a full row starts the countdown; below that one is
        // already running and must not be set back.
        if (n == UserInfo::kMaxHeart && timer_) timer_->SetTime(kRefillSeconds);
    }
    if (!heart) return;
    // Fade and jump run together for 0.8 s, then the burst is added, and the heart removes itself
    // last. The closing nullptr ends each argument list.
    heart->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeOut::create(kFlySeconds),
                              engine::JumpTo::create(kFlySeconds, to, kJumpHeight, 1), nullptr),
        ChildCall(this, &HeartMenuLayer::HeartDisapearAnimation), engine::RemoveSelf::create(), nullptr));
}

void HeartMenuLayer::HeartDisapearAnimation() {
    SoundSystem::PlaySoundEffectHeart();
    SwfAni* burst = CreateDovraObject<SwfAni>("ani/heart.swf", false);
    if (!burst) return;
    burst->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // The burst belongs to the container, so it does not vanish with the heart that is removed
    // right after this call.
    burst->setPosition(InContainer(kBurstAt));
    container_->addChild(burst);
}

void HeartMenuLayer::HeartPurchasePopupOpen(engine::Ref*) {
    if (!popups_disabled_) PopupOpen();
}

// The shop is added to the screen that holds the parent view, not to the view, whose children are
// about to be hidden. A shop still held in popup_ is only shown again.
void HeartMenuLayer::PopupOpen() {
    if (!parent_view_ || !parent_view_->getParent()) return;
    engine::Node* screen = parent_view_->getParent();
    if (!popup_) {
        popup_ = HeartPurchaseLayer::create();
        if (!popup_) return;
        popup_->SetCloseCallbackFunction(engine::CallFunc::create(
            this, static_cast<engine::CallFuncSelector>(&HeartMenuLayer::PopupClose)));
        // The cast is unchecked: the screen's user data must be a HeaderMenuLayer pointer or null.
        popup_->SetHeaderMenuFunction(static_cast<HeaderMenuLayer*>(screen->getUserData()));
        screen->addChild(popup_);
    }
    popup_->setVisible(true);
    SetOtherChildVisible(false);
}

void HeartMenuLayer::PopupClose() {
    // Reloads first, so hearts gained in the shop are in the row when the view's children
    // reappear.
    LoadHeartNum();
    SetOtherChildVisible(true);
    if (popup_) {
        // Removed, not only hidden, so closed shops do not pile up on the screen.
        popup_->setVisible(false);
        popup_->removeFromParentAndCleanup(true);
    }
    popup_ = nullptr;
}

// The view itself stays visible; its direct children are switched, and whatever lies below them
// goes with them.
void HeartMenuLayer::SetOtherChildVisible(bool visible) {
    if (!parent_view_) return;
    for (engine::Node* child : parent_view_->getChildren()) child->setVisible(visible);
}

// Emptying the map here leaves nothing for the destructor to release. The row then shows only
// empty hearts until LoadHeartNum fills it again.
void HeartMenuLayer::onExit() {
    for (auto& entry : full_hearts_) {
        entry.second->removeFromParentAndCleanup(true);
        entry.second->release();
    }
    full_hearts_.clear();
    Layer::onExit();
}
