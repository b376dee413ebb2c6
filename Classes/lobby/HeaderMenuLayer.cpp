/*
 * Shows the player's gold, juksoon, level and experience, and opens and closes the two shops. init
 * reads the starting values from the UserInfo model, and each part is built so that a missing
 * sprite, menu or number node leaves the rest working. Later gold and juksoon values pass through
 * ShowNumber, which keeps a target apart from the digits on screen, while the experience
 * percentage is recomputed from the model on each request. Opening a shop hides the parent view
 * and adds the shop as a child of the bar; the shop comes back through PopupClose, which reverses
 * both steps.
 */
#include "lobby/HeaderMenuLayer.h"

#include <algorithm>
#include <limits>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ProgressActions.h"
#include "engine/nodes/Menu.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "lobby/GoldPurchaseCommon.h"
#include "lobby/JuksoonPurchaseLayer.h"
#include "lobby/LobbyPlace.h"
#include "shell/UserInfo.h"
#include "widgets/CommonButton.h"
#include "widgets/NumberNode.h"

namespace {

const NumberType kHeaderFont = NUMBER_TYPE_3;
const engine::Point kTopLeft(0, 1);
const engine::Point kBottomLeft(0, 0);
const engine::Point kBottomRight(1, 0);

const LobbyLook kGoldIcon{"header_menu/ui_top_gold.png", kTopLeft, {14, 937}};
const LobbyLook kGoldPlus{"header_menu/btn_top_plus.png", kTopLeft, {72, 902}};
const engine::Point kGoldNumberAt(176, 891);
const LobbyLook kJuksoonIcon{"header_menu/ui_top_jukson.png", kTopLeft, {196, 945}};
const LobbyLook kJuksoonPlus{"header_menu/btn_top_plus.png", kTopLeft, {222, 902}};
const engine::Point kJuksoonNumberAt(358, 895);
const LobbyLook kExpFrame{"header_menu/ui_top_exp.png", kTopLeft, {374, 945}};
const char* const kExpMid = "header_menu/ui_top_exp_mid.png";
const engine::Point kExpBarAt(72, 19);
// This position lasts only until SetExpPercentage runs at the end of ExpGaugeInit and moves the
// marker to the place MarkerAt gives.
const LobbyLook kExpEnd{"header_menu/ui_top_exp_end.png", kBottomLeft, {175, 20}};
const engine::Point kLevelAt(406, 881);
const engine::Point kPercentAt(504, 894);
const LobbyLook kPercentSign{"text/text_percent.png", kBottomLeft, {504, 886}};
// The end marker travels 102 points from x = 67 at 0 %.
const float kMarkerStartX = 67;
const float kMarkerTravel = 102;
const float kMarkerY = 20;

// Fits a 64-bit amount to the unsigned value NumberNode takes: -5 becomes 0, and 5,000,000,000
// becomes 4,294,967,295 where unsigned has 32 bits, instead of wrapping round.
unsigned Shown(int64_t value) {
    if (value <= 0) return 0;
    return static_cast<unsigned>(std::min<int64_t>(value, std::numeric_limits<unsigned>::max()));
}

// The parent owns the node and the returned pointer is kept only for updates. It can be null, so
// users of the number fields test them first.
NumberNode* AddNumber(engine::Node* parent, const engine::Point& anchor, const engine::Point& position) {
    NumberNode* number = NumberNode::create();
    if (!number) return nullptr;
    number->setAnchorPoint(anchor);
    number->setPosition(position);
    parent->addChild(number);
    return number;
}

// At 50 % the marker stands at 50 * 102 / 100 + 67 = 118, at 100 % at 169. These are coordinates
// of the experience frame, the marker's parent.
engine::Point MarkerAt(int percent) {
    return engine::Point(static_cast<float>(percent) * kMarkerTravel / 100.0f + kMarkerStartX, kMarkerY);
}

}  // namespace

HeaderMenuLayer* HeaderMenuLayer::create() {
    return engine::createDefault<HeaderMenuLayer>();
}

bool HeaderMenuLayer::init() {
    if (!Layer::init()) return false;
    UserInfo* model = UserInfo::instance();
    // Model data that is not there yet counts as 0, so the bar can be built without it.
    const int64_t gold = model->user_info() ? model->user_info()->cash() : 0;
    const int64_t juksoon = model->game_info() ? model->game_info()->money() : 0;
    GoldInit(gold);
    JuksoonInit(juksoon);
    ExpGaugeInit();
    return true;
}

void HeaderMenuLayer::GoldInit(int64_t gold) {
    engine::Menu* menu = AddLobbyMenu(this);
    const auto open = static_cast<engine::MenuSelector>(&HeaderMenuLayer::GoldPurchasePopupOpen);
    if (menu) {
        if (CommonButton* icon = MakeLobbyButton(kGoldIcon, this, open)) menu->addChild(icon);
        // Icon and plus button share one target. Only the plus button is remembered, because
        // setHideAddBtn hides it while the icon stays visible and is stopped by buttons_hidden_.
        gold_plus_ = MakeLobbyPressButton(kGoldPlus, this, open);
        if (gold_plus_) menu->addChild(gold_plus_);
    }
    gold_number_ = AddNumber(this, kBottomRight, kGoldNumberAt);
    SetGoldNumber(gold, false, 0.3f);
}

void HeaderMenuLayer::JuksoonInit(int64_t juksoon) {
    engine::Menu* menu = AddLobbyMenu(this);
    const auto open = static_cast<engine::MenuSelector>(&HeaderMenuLayer::JuksoonPurchasePopupOpen);
    if (menu) {
        if (CommonButton* icon = MakeLobbyButton(kJuksoonIcon, this, open)) menu->addChild(icon);
        juksoon_plus_ = MakeLobbyPressButton(kJuksoonPlus, this, open);
        if (juksoon_plus_) menu->addChild(juksoon_plus_);
    }
    juksoon_number_ = AddNumber(this, kBottomRight, kJuksoonNumberAt);
    SetJuksoonNumber(juksoon, false, 0.3f);
}

void HeaderMenuLayer::ExpGaugeInit() {
    engine::Sprite* frame = AddLobbySprite(this, kExpFrame);
    if (frame) {
        if (engine::Sprite* mid = engine::Sprite::create(kExpMid)) {
            exp_bar_ = engine::ProgressTimer::create(mid);
            if (exp_bar_) {
                exp_bar_->setType(engine::ProgressTimer::Type::Bar);
                // A change rate of (1, 0) with the midpoint at (0, 0) makes the bar grow in width
                // only, from its left edge.
                exp_bar_->setBarChangeRate(engine::Point(1, 0));
                exp_bar_->setMidpoint(engine::Point(0, 0));
                exp_bar_->setAnchorPoint(kBottomLeft);
                exp_bar_->setPosition(kExpBarAt);
                exp_bar_->setPercentage(0);
                frame->addChild(exp_bar_);
            }
        }
        exp_marker_ = AddLobbySprite(frame, kExpEnd);
    }
    level_number_ = AddNumber(this, engine::Point(0.5f, 0), kLevelAt);
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    if (level_number_) level_number_->SetNumber(kHeaderFont, Shown(game ? game->level() : 0), false);
    percent_number_ = AddNumber(this, kBottomRight, kPercentAt);
    AddLobbySprite(this, kPercentSign);
    // Comes last because it sets the bar, the marker and the percentage number, which must exist
    // by now.
    SetExpPercentage(false, 0.3f);
}

// The target is stored already limited by Shown and before the null test, so additions keep
// counting even without a number node. Setting -50 stores 0, and adding 30 then gives 30, not -20.
// An animated change starts from currentNumber, the digits on screen, so a count that is
// interrupted goes on from where it stood.
void HeaderMenuLayer::ShowNumber(NumberNode* number, int64_t& target, int64_t value, bool animate,
                                 float seconds) {
    target = static_cast<int64_t>(Shown(value));
    if (!number) return;
    if (animate)
        number->SetNumberAnimation(kHeaderFont, seconds, number->currentNumber(), Shown(target), false);
    else
        number->SetNumber(kHeaderFont, Shown(target), false);
}

void HeaderMenuLayer::SetGoldNumber(int64_t value, bool animate, float seconds) {
    ShowNumber(gold_number_, gold_target_, value, animate, seconds);
}

void HeaderMenuLayer::SetJuksoonNumber(int64_t value, bool animate, float seconds) {
    ShowNumber(juksoon_number_, juksoon_target_, value, animate, seconds);
}

void HeaderMenuLayer::AddGoldNumber(int64_t delta, bool animate, float seconds) {
    // With a count from 100 to 200 showing 150, adding 50 makes the new target 250, not 200.
    SetGoldNumber(gold_target_ + delta, animate, seconds);
}

void HeaderMenuLayer::AddJuksoonNumber(int64_t delta, bool animate, float seconds) {
    SetJuksoonNumber(juksoon_target_ + delta, animate, seconds);
}

int HeaderMenuLayer::CalcExpPercent() {
    const bi::GameInfo* game = UserInfo::instance()->game_info();
    if (!game) return 0;
    const int64_t need = LevelExp(game->level());
    // Also keeps the division below from dividing by zero.
    if (need <= 0) return 0;
    // Widened to 64 bits before the multiplication so that the product has room. The division
    // drops the fraction: 199 of 200 gives 99, so 100 appears only once the need is met.
    const int64_t p = static_cast<int64_t>(game->exp()) * 100 / need;
    return static_cast<int>(std::clamp<int64_t>(p, 0, 100));
}

// percent_ is refreshed first and both branches use it. When animated, bar, marker and number each
// start from their own present state and take the same time, so they arrive together.
void HeaderMenuLayer::SetExpPercentage(bool animate, float seconds) {
    percent_ = CalcExpPercent();
    if (animate) {
        if (exp_bar_)
            exp_bar_->runAction(engine::ProgressFromTo::create(seconds, exp_bar_->getPercentage(), percent_));
        if (exp_marker_) exp_marker_->runAction(engine::MoveTo::create(seconds, MarkerAt(percent_)));
        if (percent_number_)
            percent_number_->SetNumberAnimation(kHeaderFont, seconds, percent_number_->currentNumber(),
                                                static_cast<unsigned>(percent_), false);
        return;
    }
    if (exp_bar_) exp_bar_->setPercentage(static_cast<float>(percent_));
    if (exp_marker_) exp_marker_->setPosition(MarkerAt(percent_));
    if (percent_number_) percent_number_->SetNumber(kHeaderFont, static_cast<unsigned>(percent_), false);
}

// The new experience must already be in the model when this is called, as the percentage is taken
// from there.
void HeaderMenuLayer::AddExpPercentage(int, bool animate, float seconds) {
    SetExpPercentage(animate, seconds);
}

void HeaderMenuLayer::GoldPurchasePopupOpen(engine::Ref*) {
    if (!buttons_hidden_) PopupOpen(HEADER_MENU_GOLD);
}

void HeaderMenuLayer::JuksoonPurchasePopupOpen(engine::Ref*) {
    if (!buttons_hidden_) PopupOpen(HEADER_MENU_JUKSOON);
}

// Does not look at buttons_hidden_; only the two button targets do, so a direct call opens a shop
// even after setHideAddBtn.
void HeaderMenuLayer::PopupOpen(int tag) {
    HideParentView();
    engine::Node* shop = nullptr;
    if (tag == HEADER_MENU_GOLD)
        shop = GoldPurchaseCommon::CreateGoldPurchaseLayer();
    else if (tag == HEADER_MENU_JUKSOON)
        shop = JuksoonPurchaseLayer::create();
    if (shop) addChild(shop);
}

// Removal may free the popup, so the caller must not use it afterwards. A null popup only brings
// the parent view back.
void HeaderMenuLayer::PopupClose(engine::Node* popup) {
    ShowParentView();
    if (popup) popup->removeFromParentAndCleanup(true);
}

// Nothing in this class undoes this; a bar that needs its shops again has to be created anew.
void HeaderMenuLayer::setHideAddBtn() {
    if (gold_plus_) gold_plus_->setVisible(false);
    if (juksoon_plus_) juksoon_plus_->setVisible(false);
    buttons_hidden_ = true;
}

// The bar holds no reference to the view, so the view must outlive its use here or be cleared with
// SetParentView(nullptr).
void HeaderMenuLayer::HideParentView() {
    if (parent_view_) parent_view_->setVisible(false);
}

void HeaderMenuLayer::ShowParentView() {
    if (parent_view_) parent_view_->setVisible(true);
}
