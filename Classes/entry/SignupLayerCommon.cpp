/*
 * Carries what the sign-up variants share: the box, the request to the server and the agreement
 * step that follows. SendSignupPacket sends the data, and the reply passes through
 * OnSignupResponse to the variant's SignupCallback, which can lead to OpenPhoneAgreePopup. The
 * tutorial step records how far the user got, so a layer created at the agreement step opens that
 * box at once. box_ and agree_toggle_ are shared with the variants and change whenever the box is
 * rebuilt.
 */
#include "entry/SignupLayerCommon.h"

#include "engine/nodes/Menu.h"
#include "entry/AccountStore.h"
#include "entry/ScreenRows.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Migration.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CheckBoxToggle.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/Place.h"

namespace {
// Tutorial steps: 25 is left when the agreement box opens, 26 makes init open that box directly.
const int kStepSignup = 25;
const int kStepAgreement = 26;
const SpriteLook kBackground = {"back_normal.jpg", {}, {{0, 0}, {0, 0}, 0}};
const engine::Size kBox(620, 550);
const engine::Point kBoxPosition(320, 515);
const SpriteLook kAgreeText = {"welcome/desc_agree.png", {}, {{0, 0}, {50, 180}, 0}};
const SpriteLook kAgreeLabel = {"welcome/agree.png", {}, {{0, 0}, {120, 110}, 0}};
const engine::Point kAgreeToggle(60, 110);
const ButtonLook kOk = {{"welcome/btn_ok.png", {}, {}}, {{0.5f, 0}, {310, 15}}};
const int kTextNotAgreed = 5;
}  // namespace

// At step 26 init ends early with success, before the background is placed.
bool SignupLayerCommon::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    if (Tutorial::instance()->step() == kStepAgreement) {
        OpenPhoneAgreePopup();
        return true;
    }
    PlaceSprite(this, kBackground);
    MakeBox();
    return true;
}

// Replaces any earlier box, and everything in it goes too. The toggle pointer is cleared with it,
// since it may point into the old box. When no box can be made box_ stays null, so callers test it
// before use.
void SignupLayerCommon::MakeBox() {
    if (box_) {
        box_->removeFromParentAndCleanup(true);
        box_ = nullptr;
        agree_toggle_ = nullptr;
    }
    box_ = CommonBoxNode::create(BOX_TYPE_DEFAULT, kBox.width, kBox.height);
    if (!box_) return;
    box_->setAnchorPoint(engine::Point(0.5f, 0));
    box_->setPosition(kBoxPosition);
    addChild(box_);
}

void SignupLayerCommon::SendSignupPacket(const std::string& id, const std::string& password) {
    SoundSystem::ToogleSoundLoadingPlay(0, false);
    UserInfo* user = UserInfo::instance();
    bp::PmRequestSignup request;
    request.set_game_id(bi::kLomariZolt);
    request.set_phone_number(user->phone_number());
    request.set_user_id(id);
    request.set_password(password);
    // Without user info the name is sent empty.
    request.set_name(user->user_info() ? user->user_info()->name() : std::string());
    request.set_pg_type(static_cast<bi::ChannelType>(Migration::GetPGChannel()));
    request.set_login_type(static_cast<bi::ChannelType>(Migration::GetLoginChannel()));
    request.set_device_type(static_cast<bi::DeviceType>(Migration::GetDeviceType()));
    // The reply comes later, so the callback holds a reference that keeps the layer alive until
    // then, along with its own copies of the id and password.
    const RetainedRef<SignupLayerCommon> layer(this);
    SendTarvoPacket<bp::PmResponseSignup>(request, [layer, id, password](bp::PmResponseSignup& reply) {
        layer->OnSignupResponse(reply, id, password);
    });
}

// The pointers are valid only during this call; a callback that needs the text later must copy it.
void SignupLayerCommon::OnSignupResponse(bp::PmResponseSignup& reply, const std::string& id,
                                         const std::string& password) {
    SignupCallback(reply, id.c_str(), password.c_str());
}

void SignupLayerCommon::OpenPhoneAgreePopup() {
    Tutorial* tutorial = Tutorial::instance();
    // Only step 25 moves on here, so opening the box again at step 26 does not skip a step.
    if (tutorial->step() == kStepSignup) tutorial->progressTutorial();
    MakeBox();
    if (!box_) return;
    PlaceSprite(box_, kAgreeText);
    agree_toggle_ = MakeCheckBoxToggle(nullptr, nullptr);
    if (agree_toggle_) {
        agree_toggle_->setAnchorPoint(engine::Point(0, 0));
        agree_toggle_->setPosition(kAgreeToggle);
        AddMenuWith(box_, agree_toggle_);
    }
    PlaceSprite(box_, kAgreeLabel);
    PlaceButton(box_, kOk, this, static_cast<engine::MenuSelector>(&SignupLayerCommon::SignupSuccess));
}

// The login channel is stored on every OK, even when the toggle is not ticked. Only a ticked
// toggle moves the tutorial on; otherwise the text appears and the box stays for another try.
void SignupLayerCommon::SignupSuccess(engine::Ref*) {
    StoreLoginChannel();
    if (IsTicked(agree_toggle_)) {
        Tutorial::instance()->progressTutorial();
        return;
    }
    ShowTextOk(this, kTextNotAgreed);
}
