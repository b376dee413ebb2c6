/*
 * Runs one gasha draw: five reels shuffle while the server is asked for the item, and the result
 * is revealed when both the minimum show time and the reply are in. StartGasha sets off the
 * animation, the request and a timed end step; the reply only stores its data, and GashaEndProcess
 * polls for it before it touches the screen. The owner should set the layer and header before a
 * draw, since the end step uses them for the popup and the gold display. A draw holds a callback
 * and, for a server request, a reference to the box itself; either the end step or onExit gives
 * them back.
 */
#include "lobby/GashaSelectBox.h"

#include <cstdlib>
#include <vector>

#include "CreateDovraObject.h"
#include "SwfAni.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "lobby/GameReadyLayer.h"
#include "lobby/GashaResultPopup.h"
#include "lobby/HeaderMenuLayer.h"
#include "lobby/LobbyPlace.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/GameItemRes.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/OpacityAnimation.h"

namespace {

const engine::Point kOrigin(0, 0);
const LobbyLook kBack{"ready_scene/gasha_back.png", kOrigin, {133, 590}, 0};
const LobbyLook kLuckyBag{"ready_scene/luckybag.png", kOrigin, {43, 572}};
const int kMenuZ = 1;
const LobbyLook kTitle{"ready_scene/gasha_title.png", kOrigin, {155, 660}, 2};
const LobbyLook kPinkBox{"ready_scene/pinkbox.png", kOrigin, {301, 587}, 5};
const char* const kItemFrames = "ready_scene/gasha_result_item.plist";
const char* const kDrawAnimation = "ani/smalllucky.swf";
const engine::Point kDrawAnimationAt(105, 624);
const int kReelZ = 3;
const int kResultZ = 4;
const engine::Point kResultAt(336, 623);
// Reels stand at x = 180 + 62k, so at 180, 242, 304, 366 and 428, with a gap of 2 between the
// 60-wide cells. The middle cell's centre is (334, 620), almost exactly where the result icon
// appears at (336, 623).
const float kReelX = 180;
const float kReelStep = 62;
const float kReelY = 590;
const engine::Rect kCell(0, 0, 60, 60);
const engine::Point kCellCentre(30, 30);
const char* const kCoverImage = "ready_scene/gasha_result_item_over.png";
const uint8_t kCoverOpacity = 187;
const int kFlashReel = 2;
const float kFlashDelay = 0.8f;
const float kFlashSeconds = 2.5f;
const float kFlashRate = 2.0f;
const float kFrameSeconds = 0.047f;
const unsigned kReelLoops = 10;
// The shortest time from the start of a draw to its reveal. The white flash ends at 0.8 + 2.5 =
// 3.3 s, so the icon comes up when the flash is nearly complete.
const float kEndDelay = 3.2f;
const float kRecheckSeconds = 0.5f;
const float kBgmDelay = 1.0f;
const float kGoldSeconds = 0.3f;
const float kReelFadeSeconds = 0.05f;
const char* const kSelectedGashaKey = "selected_gasha";
const char* const kPreparationBgm = "sound_zolt/bgm_pre.mp3";

// One step of a cover's sequence.
struct CoverStep {
    enum Kind { Delay, FadeOut, Opacity } kind;
    float seconds;
    unsigned from = 0, to = 0;
};
using S = CoverStep;
// One row per reel, left to right. The leading delays grow by 0.02 s per reel, so the covers start
// one after another. The first row lasts 0.05 + 0.2 + 0.3 + 0.1 + 0.2 + 0.1 = 0.95 s, just before
// its reel fades at 1.0 s.
const std::vector<CoverStep> kCoverSteps[GashaSelectBox::kReelCount] = {
    {{S::FadeOut, 0.05f},
     {S::Opacity, 0.2f, 17, 221},
     {S::Opacity, 0.3f, 221, 17},
     {S::Opacity, 0.1f, 17, 170},
     {S::Opacity, 0.2f, 170, 17},
     {S::Opacity, 0.1f, 17, 170}},
    {{S::Delay, 0.02f},
     {S::FadeOut, 0.05f},
     {S::Opacity, 0.2f, 17, 221},
     {S::Opacity, 0.4f, 221, 17},
     {S::Opacity, 0.1f, 17, 170}},
    {{S::Delay, 0.04f}, {S::FadeOut, 0.05f}, {S::Opacity, 0.4f, 0, 51}, {S::Opacity, 0.4f, 51, 17}},
    {{S::Delay, 0.06f},
     {S::FadeOut, 0.05f},
     {S::Opacity, 0.2f, 17, 221},
     {S::Opacity, 0.3f, 221, 17},
     {S::Delay, 0.04f},
     {S::Opacity, 0.1f, 17, 204},
     {S::Opacity, 0.1f, 204, 17},
     {S::Opacity, 0.1f, 17, 204}},
    {{S::Delay, 0.08f},
     {S::FadeOut, 0.05f},
     {S::Opacity, 0.2f, 17, 221},
     {S::Opacity, 0.3f, 221, 17},
     {S::Opacity, 0.1f, 17, 170}},
};
// When each reel fades out; a negative time keeps the reel (the white flash).
const float kReelFadeAt[GashaSelectBox::kReelCount] = {1.0f, 1.1f, -1, 0.9f, 1.1f};

// Turns a row into one sequence. The closing Hide is needed because a row may end on a visible
// opacity: the first one stops at 170, and its cover would otherwise stay over the reel.
engine::FiniteTimeAction* CoverSequence(const std::vector<CoverStep>& steps) {
    std::vector<engine::FiniteTimeAction*> actions;
    for (const CoverStep& step : steps) {
        if (step.kind == S::Delay)
            actions.push_back(engine::DelayTime::create(step.seconds));
        else if (step.kind == S::FadeOut)
            actions.push_back(engine::FadeOut::create(step.seconds));
        else
            actions.push_back(OpacityAnimation::create(step.seconds, step.from, step.to));
    }
    actions.push_back(engine::Hide::create());
    return engine::Sequence::createWithArray(actions);
}

engine::CallFunc* Call(GashaSelectBox* box, void (GashaSelectBox::*step)()) {
    return ChildCall(box, step);
}

}  // namespace

GashaSelectBox* GashaSelectBox::create() {
    return engine::createDefault<GashaSelectBox>();
}

// Balances the retains of SetHeaderMenu and StartGasha. The callback is still set here only if no
// end step or exit has already given it up.
GashaSelectBox::~GashaSelectBox() {
    if (header_) header_->release();
    if (end_callback_) end_callback_->release();
}

// The bag button is created without a target and gets one in SetGameReadyLayer. The item frames
// must be loaded here because the reels and the result icon look them up by frame name.
bool GashaSelectBox::init() {
    if (!Node::init()) return false;
    AddLobbySprite(this, kBack);
    if (engine::Menu* menu = AddLobbyMenu(this, kMenuZ)) {
        lucky_bag_ = engine::MenuItemSprite::create(engine::Sprite::create(kLuckyBag.image), nullptr);
        if (lucky_bag_) {
            PlaceLobbyNode(nullptr, lucky_bag_, kLuckyBag);
            menu->addChild(lucky_bag_);
        }
    }
    AddLobbySprite(this, kTitle);
    AddLobbySprite(this, kPinkBox);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kItemFrames);
    return true;
}

// The layer is kept as a plain pointer without a retain: it sits above this box in the node tree,
// so holding it would form a cycle that keeps both alive.
void GashaSelectBox::SetGameReadyLayer(GameReadyLayer* layer) {
    layer_ = layer;
    if (lucky_bag_)
        lucky_bag_->setTarget(layer, static_cast<engine::MenuSelector>(&GameReadyLayer::OpenGashaBoxConfirm));
}

void GashaSelectBox::SetHeaderMenu(HeaderMenuLayer* header) {
    // Retaining the new header before releasing the old one keeps it alive when the same header is
    // set twice.
    if (header) header->retain();
    if (header_) header_->release();
    header_ = header;
}

void GashaSelectBox::StartGasha(engine::CallFunc* callback) {
    // A running draw blocks a second one, and so does a shown result, because SetResultItem sets
    // the same flag. A refused call leaves the passed callback untouched and unretained.
    if (inactive_) return;
    SoundSystem::StopBgm();
    SoundSystem::PlaySoundEffectGashaProg();
    inactive_ = true;
    drawing_ = true;
    if (SwfAni* draw = CreateDovraObject<SwfAni>(kDrawAnimation, false)) {
        draw->setAnchorPoint(engine::Point(0.5f, 0.5f));
        draw->setPosition(kDrawAnimationAt);
        addChild(draw, kReelZ);
    }
    ShuffleAnimation();
    // The callback must outlive the animation, so it is held until the end step runs it or the box
    // leaves the scene. The retain comes first in case the same callback is passed again.
    if (callback) callback->retain();
    if (end_callback_) end_callback_->release();
    end_callback_ = callback;
    ServerGashaRequest();
    // The end step is timed independently of the request, so a quick reply cannot cut the reel
    // show short.
    runAction(engine::Sequence::create(engine::DelayTime::create(kEndDelay),
                                       Call(this, &GashaSelectBox::GashaEndProcess), nullptr));
}

void GashaSelectBox::ServerGashaRequest() {
    // While the tutorial state is non-zero, no request goes out and the box takes no extra
    // reference.
    if (Tutorial::instance()->state()) return;
    // Kept alive until the end step (or until the box leaves the scene).
    retain();
    // Records that the extra reference exists, so that whichever of the end step and onExit comes
    // first releases it exactly once.
    own_reference_ = true;
    bp::PmRequestGashaSelect request;
    request.set_uid(UserInfo::instance()->uid());
    request.set_game_id(bi::kLomariZolt);
    const RetainedRef<GashaSelectBox> self(this);
    SendZoltPacket<bp::PmResponseGashaSelect>(
        request, [self](bp::PmResponseGashaSelect& reply) { self->OnGashaSelectResponse(reply); }, false);
}

// Only data changes here. The icon, header and popup wait for GashaEndProcess, which looks at the
// answered flag.
void GashaSelectBox::OnGashaSelectResponse(bp::PmResponseGashaSelect& reply) {
    SaveGashaResult(reply.gasha_result());
    answered_ = true;
}

void GashaSelectBox::SaveGashaResult(const bi::GashaResult& result) {
    result_ = result;
    // The item is written to local storage as soon as the reply arrives, before the reveal, so it
    // stays recorded if the app stops during the animation.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kSelectedGashaKey, static_cast<int>(result.game_item_type()));
    store->flush();
    // The gold is the model's at once, so a box gone before its end step loses none.
    if (result.has_cash())
        if (bi::UserInfo* user = UserInfo::instance()->user_info()) user->set_cash(result.cash());
}

// Reveals the result once. With a reply arriving at 3.9 s, the checks at 3.2 and 3.7 s only
// reschedule, and the one at about 4.2 s goes through.
void GashaSelectBox::GashaEndProcess() {
    if (finished_) return;
    if (!answered_) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kRecheckSeconds),
                                           Call(this, &GashaSelectBox::GashaEndProcess), nullptr));
        return;
    }
    // Set before any outside code runs, so a repeated end step returns at once and onExit no
    // longer treats the draw as pending.
    finished_ = true;
    drawing_ = false;
    // Held through the step: the call-back may let the screen go.
    retain();
    const int item = static_cast<int>(result_.game_item_type());
    SetResultItem(item);
    if (result_.has_cash()) {
        if (bi::UserInfo* user = UserInfo::instance()->user_info()) user->set_cash(result_.cash());
        // The header counts up to the new gold only now, so the number does not give the result
        // away during the shuffle.
        if (header_) header_->SetGoldNumber(result_.cash(), true, kGoldSeconds);
    }
    // The member is cleared before the callback runs, so nothing reached from inside it can run or
    // release the same callback again.
    if (engine::CallFunc* callback = end_callback_) {
        end_callback_ = nullptr;
        callback->execute();
        callback->release();
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kBgmDelay),
                                       Call(this, &GashaSelectBox::ReplayBGM), nullptr));
    // The popup belongs to the layer, not to this box. For an item outside 1..8 create returns
    // null and the draw ends without a popup.
    if (layer_)
        if (GashaResultPopup* popup = GashaResultPopup::create(item)) layer_->addChild(popup);
    // The request's reference goes first and the step's own last. That final release may destroy
    // the box, so no member may be used after it.
    if (own_reference_) {
        own_reference_ = false;
        release();
    }
    release();
}

void GashaSelectBox::ReplayBGM() {
    SoundSystem::PlayBgm(kPreparationBgm, true);
}

// Also marks the box as used, even when the item has no frame and no icon appears. An earlier icon
// is removed first, so at most one is shown.
void GashaSelectBox::SetResultItem(int item) {
    inactive_ = true;
    if (result_sprite_) result_sprite_->removeFromParentAndCleanup(true);
    result_sprite_ = nullptr;
    const char* frame = GetGameItemResNameForGasha(static_cast<bi::GameItemType>(item), false);
    if (!frame) return;
    result_sprite_ = engine::Sprite::createWithSpriteFrameName(frame);
    PlaceLobbyNode(this, result_sprite_, LobbyLook{nullptr, {0.5f, 0.5f}, kResultAt, kResultZ});
}

// Fills the array with 1..kReelItems and shuffles it in place from the top down. The index j may
// equal i, which lets an item stay where it is. With 1, 2, 3, 4 and i = 3, a draw of j = 1 gives
// 1, 4, 3, 2, and the last place is then settled.
void GashaSelectBox::ShuffledItems(int out[kReelItems]) {
    for (int i = 0; i < kReelItems; ++i) out[i] = i + 1;
    for (int i = kReelItems - 1; i > 0; --i) {
        const int j = static_cast<int>(lrand48() % (i + 1));
        std::swap(out[i], out[j]);
    }
}

// Each call shuffles anew, so every reel runs through the items in its own order. One loop takes
// (kReelItems + 1) times 0.047 s, the extra frame being the null one at the end.
engine::FiniteTimeAction* GashaSelectBox::GenerateAnimation() {
    int items[kReelItems];
    ShuffledItems(items);
    std::vector<engine::SpriteFrame*> frames;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (int item : items) {
        const char* name = GetGameItemResNameForGasha(static_cast<bi::GameItemType>(item), true);
        frames.push_back(name ? cache->spriteFrameByName(name) : nullptr);
    }
    frames.push_back(nullptr);
    return engine::Animate::create(
        engine::Animation::createWithSpriteFrames(frames, kFrameSeconds, kReelLoops));
}

void GashaSelectBox::ShuffleAnimation() {
    for (int k = 0; k < kReelCount; ++k) {
        // Removing an old reel takes its cover and flash along as children, which is why the cover
        // pointer is cleared below before a new one is made.
        if (reels_[k]) reels_[k]->removeFromParentAndCleanup(true);
        engine::Sprite* reel = engine::Sprite::create();
        reels_[k] = reel;
        covers_[k] = nullptr;
        if (!reel) continue;
        PlaceLobbyNode(
            this, reel,
            LobbyLook{nullptr, kOrigin, {kReelX + kReelStep * static_cast<float>(k), kReelY}, kReelZ});
        if (engine::Sprite* cover = engine::Sprite::create(kCoverImage, kCell)) {
            cover->setColor(engine::Color3B(0, 0, 0));
            cover->setOpacity(kCoverOpacity);
            cover->setPosition(kCellCentre);
            reel->addChild(cover);
            cover->runAction(CoverSequence(kCoverSteps[k]));
            covers_[k] = cover;
        }
        if (engine::FiniteTimeAction* shuffle = GenerateAnimation()) reel->runAction(shuffle);
        // A reel with a time fades out during the show, the fourth one first at 0.9 s. The middle
        // reel has -1 and stays, and a white cell brightens over it until the result icon covers
        // the spot.
        if (kReelFadeAt[k] >= 0) {
            reel->runAction(engine::Sequence::create(engine::DelayTime::create(kReelFadeAt[k]),
                                                     engine::FadeOut::create(kReelFadeSeconds), nullptr));
        } else if (engine::Sprite* flash = engine::Sprite::create("blank.png", kCell)) {
            flash->setColor(engine::Color3B(255, 255, 255));
            flash->setOpacity(0);
            flash->setPosition(kCellCentre);
            reel->addChild(flash);
            flash->runAction(engine::Sequence::create(
                engine::DelayTime::create(kFlashDelay),
                engine::EaseOut::create(engine::FadeIn::create(kFlashSeconds), kFlashRate), nullptr));
        }
    }
    (void)kFlashReel;
}

// Gives up everything a pending draw holds. Stopping the actions comes first, so no end step can
// fire after its callback is gone; the flag is cleared before the release because that release may
// be the last one.
void GashaSelectBox::ReleaseDrawHolds() {
    stopAllActions();
    if (end_callback_) {
        end_callback_->release();
        end_callback_ = nullptr;
    }
    if (own_reference_) {
        own_reference_ = false;
        release();
    }
}

void GashaSelectBox::onExit() {
    // Applies only to a draw cut off before its reveal. After a finished one the end step has
    // already returned the holds, and releasing again would drop a reference the box does not own.
    if (!finished_ && (drawing_ || own_reference_)) {
        drawing_ = false;
        ReleaseDrawHolds();
    }
    Node::onExit();
}
