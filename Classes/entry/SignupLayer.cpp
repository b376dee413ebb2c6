/*
 * Builds the sign-up form, checks what was typed and reacts to the server's answer. The fields,
 * their tap areas and the agreement toggle sit in one tall list row, so the form can scroll while
 * a keyboard is open; close and OK belong to the common box. A tap on an area goes through Focus,
 * OK goes through FormSubmitCallback to the base's SendSignupPacket, and the reply comes back to
 * SignupCallback. The field and area pointers are plain links to nodes owned by the scene tree.
 */
#include "entry/SignupLayer.h"

#include <cstring>
#include <vector>

#include "CreateDovraObject.h"
#include "engine/actions/ActionInstant.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "entry/AccountStore.h"
#include "entry/ScreenRows.h"
#include "entry/SignupScene.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Endpoints.h"
#include "shell/Platform.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "widgets/CheckBoxToggle.h"
#include "widgets/CommonBoxNode.h"
#include "widgets/CommonButton.h"
#include "widgets/CommonTextField.h"
#include "widgets/ListView.h"
#include "widgets/ListViewItem.h"
#include "widgets/Place.h"

namespace {
const char kClose[] = "common/btn_close.png";
// The pressed picture is the same file moved by this much, which makes the button seem to give
// way.
const engine::Point kClosePressedShift(1, -1);
const engine::Point kClosePosition(570, 400);
const engine::Size kList(585, 340);
const engine::Point kListPosition(39, 615);
// The row is 480 high in a list 340 high, so 140 of it is out of view; the largest scroll,
// kPasswordAgainScroll, is that same 140.
const engine::Size kRow(585, 480);
const SpriteLook kForm = {"welcome/signup_form.png", {}, {{0, 0}, {0, 0}, 0}};
const engine::Size kAgreeLink(205, 44);
const engine::Point kAgreeLinkPosition(374, 12);
const engine::Size kFieldArea(420, 56);
const engine::Point kIdArea(20, 355);
const engine::Point kPasswordArea(20, 217);
const engine::Point kPasswordAgainArea(20, 76);
const engine::Point kAgreeToggle(12, 6);
const float kFieldFontSize = 40;
const engine::Color3B kPlaceholderColour(166, 166, 166);
const engine::Point kIdField(27, 358);
const engine::Point kPasswordField(27, 220);
const engine::Point kPasswordAgainField(27, 79);
const ButtonLook kOk = {{"welcome/btn_ok.png", {}, {}}, {{0.5f, 0}, {310, 12}}};
const float kSlideIn = 500;
const float kPasswordScroll = 115;
const float kPasswordAgainScroll = 140;

// Numbers of the texts shown to the user. The values are keys for TextManager, so their order here
// says nothing about the order of the checks.
enum FormText {
    kTextIdEmpty = 9,
    kTextPasswordEmpty = 2,
    kTextPasswordAgainEmpty = 3,
    kTextIdLength = 10,
    kTextPasswordLength = 11,
    kTextNotAgreed = 5,
    kTextMismatch = 4,
    kTextCreated = 41,
    kTextTaken = 21,
    kTextIdPlaceholder = 6,
    kTextPasswordPlaceholder = 7,
    kTextPasswordAgainPlaceholder = 8,
};
// Both ends are allowed: an id of 4 or of 12 characters passes, one of 3 or 13 does not.
const int kIdMin = 4, kIdMax = 12, kPasswordMin = 6, kPasswordMax = 12;
const int kResultCreated = 1, kResultTaken = 2;

CommonTextField* MakeField(engine::Node* row, const engine::Point& position, int placeholder, bool masked) {
    return AddFormField(row, position, placeholder, masked, kPlaceholderColour, kFieldFontSize);
}

bool Outside(int chars, int low, int high) {
    return chars < low || chars > high;
}
}  // namespace

SignupLayer* SignupLayer::create() {
    return engine::createDefault<SignupLayer>();
}

bool SignupLayer::init() {
    if (!SignupLayerCommon::init()) return false;
    if (box_) {
        CommonButton* close =
            MakeImageButton(kClose, nullptr, {0.5f, 0.5f}, kClosePosition, this,
                            static_cast<engine::MenuSelector>(&SignupLayer::CloseButtonCallback));
        if (close) {
            // Without this picture the button still works and only lacks its pressed look.
            if (engine::Sprite* pressed = engine::Sprite::create(kClose)) {
                pressed->setPosition(kClosePressedShift);
                close->setSelectedImage(pressed);
            }
            AddMenuWith(box_, close);
        }
    }

    form_list_ = CreateDovraObject<ListView>(kList);
    ListViewItem* row = CreateDovraObject<ListViewItem>(kRow);
    if (form_list_ && row) {
        PlaceSprite(row, kForm);
        std::vector<engine::MenuItem*> items;
        // Makes one invisible button, queues it for the shared menu and returns it, or null on
        // failure. The three field areas are kept because touchBegan tests touches against them;
        // the link's result is not needed.
        auto area = [&](const char* image, const engine::Size& size, const engine::Point& at,
                        void (SignupLayer::*action)(engine::Ref*)) -> engine::MenuItem* {
            CommonButton* button =
                MakeAreaButton(image, size, {0, 0}, at, this, static_cast<engine::MenuSelector>(action));
            if (button) items.push_back(button);
            return button;
        };
        area("null.png", kAgreeLink, kAgreeLinkPosition, &SignupLayer::touchAgreeArea);
        id_area_ = area("blank.png", kFieldArea, kIdArea, &SignupLayer::touchIDArea);
        password_area_ = area("blank.png", kFieldArea, kPasswordArea, &SignupLayer::touchPassArea);
        password_again_area_ =
            area("blank.png", kFieldArea, kPasswordAgainArea, &SignupLayer::touchPassreArea);
        // No callback is given: the toggle only holds its state, which FormSubmitCallback reads on
        // OK.
        agree_toggle_ = MakeCheckBoxToggle(nullptr, nullptr);
        if (agree_toggle_) {
            agree_toggle_->setAnchorPoint(engine::Point(0, 0));
            agree_toggle_->setPosition(kAgreeToggle);
            items.push_back(agree_toggle_);
        }
        // The areas and the toggle share one menu inside the row, so they move with the form when
        // it scrolls.
        if (engine::Menu* menu = engine::Menu::createWithArray(items)) {
            menu->setPosition(engine::Point(0, 0));
            row->addChild(menu);
        }
        // The fields lie 7 right of and 3 above their tap areas, for example (27, 358) against
        // (20, 355), and are opened through those areas.
        id_field_ = MakeField(row, kIdField, kTextIdPlaceholder, false);
        password_field_ = MakeField(row, kPasswordField, kTextPasswordPlaceholder, true);
        password_again_field_ = MakeField(row, kPasswordAgainField, kTextPasswordAgainPlaceholder, true);
        form_list_->setAnchorPoint(engine::Point(0, 0));
        form_list_->setPosition(kListPosition);
        form_list_->addChild(row);
        addChild(form_list_);
        form_list_->StartAnimation(1, kSlideIn, 0);
    }

    if (box_)
        PlaceButton(box_, kOk, this, static_cast<engine::MenuSelector>(&SignupLayer::FormSubmitCallback));
    return true;
}

// A touch inside an area closes nothing here, because its button moves the keyboard through Focus.
// Returning false leaves the touch unclaimed, so this layer gets no move or end events for it.
bool SignupLayer::touchBegan(engine::Touch* touch, engine::Event*) {
    auto inside = [touch](engine::Node* area) {
        return area && area->getParent() &&
               area->boundingBox().containsPoint(area->getParent()->convertTouchToNodeSpace(touch));
    };
    if (!inside(id_area_) && !inside(password_area_) && !inside(password_again_area_)) CloseKeyboards();
    return false;
}

// Also run before sending and before leaving, so that no field stays attached to the keyboard
// behind a popup or another form.
void SignupLayer::CloseKeyboards() {
    for (CommonTextField* field : {id_field_, password_field_, password_again_field_})
        if (field) field->detachWithIME();
}

// The other fields let go before the chosen one attaches, so one field at a time receives input.
// The chosen field is not detached first, so tapping it again does not close its keyboard.
void SignupLayer::Focus(CommonTextField* focused, float offset) {
    for (CommonTextField* field : {id_field_, password_field_, password_again_field_})
        if (field && field != focused) field->detachWithIME();
    if (focused) focused->attachWithIME();
    if (form_list_) form_list_->StartAnimation(1, 0, offset);
}

// The id is the top field and needs no scroll; the lower two pass 115 and 140 to lift the form
// further.
void SignupLayer::touchIDArea(engine::Ref*) {
    Focus(id_field_, 0);
}

void SignupLayer::touchPassArea(engine::Ref*) {
    Focus(password_field_, kPasswordScroll);
}

void SignupLayer::touchPassreArea(engine::Ref*) {
    Focus(password_again_field_, kPasswordAgainScroll);
}

void SignupLayer::touchAgreeArea(engine::Ref*) {
    Platform::OpenUrlExternalBrowser(GetAgreementURL());
}

// The chain keeps the first failure, so one text is shown per tap. Empty fields come first, then
// lengths, then the toggle, then the comparison: an id of 3 characters with two different
// passwords gives text 10 alone, and an unticked toggle is reported before a mismatch. The
// repeated password has no length check because it must equal the first, which has one.
void SignupLayer::FormSubmitCallback(engine::Ref*) {
    if (!id_field_ || !password_field_ || !password_again_field_) return;
    const int id = id_field_->getCharCount();
    const int password = password_field_->getCharCount();
    const int again = password_again_field_->getCharCount();
    int failed = 0;
    if (id == 0)
        failed = kTextIdEmpty;
    else if (password == 0)
        failed = kTextPasswordEmpty;
    else if (again == 0)
        failed = kTextPasswordAgainEmpty;
    else if (Outside(id, kIdMin, kIdMax))
        failed = kTextIdLength;
    else if (Outside(password, kPasswordMin, kPasswordMax))
        failed = kTextPasswordLength;
    else if (!IsTicked(agree_toggle_))
        failed = kTextNotAgreed;
    else if (password_field_->getString() != password_again_field_->getString())
        failed = kTextMismatch;
    // No text has the number 0, so 0 can stand for "all checks passed". On a failure nothing is
    // sent and the fields keep their contents.
    if (failed != 0) {
        ShowTextOk(this, failed);
        return;
    }
    CloseKeyboards();
    SendSignupPacket(id_field_->getString(), password_field_->getString());
}

// The way back belongs to the scene, so the login form opens only when the direct parent is a
// SignupScene; otherwise just the keyboards close.
void SignupLayer::CloseButtonCallback(engine::Ref*) {
    CloseKeyboards();
    if (auto* scene = dynamic_cast<SignupScene*>(getParent())) scene->openLoginPopup();
}

// The id and password are those sent with the request, not the fields' present contents, so typing
// while waiting does not change what is stored.
void SignupLayer::SignupCallback(bp::PmResponseSignup& reply, const char* id, const char* password) {
    if (reply.signup_result() == kResultCreated) {
        // The account is stored before the popup is asked for. If the layer has left the running
        // scene, ShowTextOk shows nothing and the agreement box does not open, but the account is
        // kept.
        StoreAccount(id, password);
        UserInfo::instance()->set_user_id(id);
        UserInfo::instance()->set_password(password);
        ShowTextOk(this, kTextCreated,
                   engine::CallFunc::create(
                       this, static_cast<engine::CallFuncSelector>(&SignupLayerCommon::OpenPhoneAgreePopup)));
        return;
    }
    if (reply.signup_result() == kResultTaken) ShowTextOk(this, kTextTaken);
}
