/*
 * Init puts up a first layer, and the two open methods then swap the login and sign-up forms. Each
 * swap takes the old form off and clears its pointer before making the new one, so the two
 * pointers are not both set. A form that can't be created leaves the scene empty, but init still
 * succeeds.
 */
#include "entry/SignupScene.h"

#include "entry/LoginLayer.h"
#include "entry/PGSignupLayer.h"
#include "entry/SignupLayer.h"
#include "shell/Migration.h"
#include "shell/SceneType.h"
#include "shell/SoundSystem.h"
#include "shell/Tutorial.h"

namespace {
const int kStepAgreement = 26;

// The layer may be delivering the tap that removes it: it lives to the end of the frame.
void RemoveLater(engine::Node* node) {
    node->retain();
    node->autorelease();
    node->removeFromParentAndCleanup(true);
}
}  // namespace

SignupScene* SignupScene::create() {
    return engine::createDefault<SignupScene>();
}

bool SignupScene::init() {
    if (!Scene::init()) return false;
    setTag(SCENE_SIGNUP);
    // Tested first, so channel login wins over the tutorial step. Its layer is kept in no member,
    // and the open methods don't remove it.
    if (Migration::isNeedPGLogin()) {
        if (PGSignupLayer* layer = PGSignupLayer::create()) addChild(layer);
    } else if (Tutorial::instance()->step() == kStepAgreement) {
        openSignupPopup();
    } else {
        login_layer_ = LoginLayer::create();
        if (login_layer_) addChild(login_layer_);
        SoundSystem::ToggleSoundPrePlay(true, true);
    }
    return true;
}

void SignupScene::openSignupPopup() {
    if (login_layer_) {
        RemoveLater(login_layer_);
        login_layer_ = nullptr;
    }
    signup_layer_ = SignupLayer::create();
    if (signup_layer_) addChild(signup_layer_);
}

void SignupScene::openLoginPopup() {
    if (signup_layer_) {
        RemoveLater(signup_layer_);
        signup_layer_ = nullptr;
    }
    login_layer_ = LoginLayer::create();
    if (login_layer_) addChild(login_layer_);
}
