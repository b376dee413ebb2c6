#pragma once
// The nickname board over the fishing panda. OK with 1 to 8 characters makes a fresh local
// player record of that name and, after a short ending animation, moves the tutorial on to the
// first scripted game. The developer nickname instead arms the skip straight to the sign-up.
// Thirteen quick menu-key presses open the version information.

#include "engine/nodes/Layer.h"
#include "entry/VersionInfoPopup.h"

class CommonTextField;
namespace engine {
class Sprite;
}

class WelcomeLayer : public engine::Layer {
public:
    // The build's developer nickname.
    static const char kDeveloperNickname[];

    static WelcomeLayer* create();
    bool init() override;
    // In the field area: opens the keyboard; elsewhere closes it.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void keyMenuClicked() override;
    // The OK button.
    void NicknameWriteCallback(engine::Ref* sender);
    void StartEndingAnimation();
    void AnimationFinished();

    CommonTextField* field() const { return nickname_field_; }
    bool skip_armed() const { return skip_; }

private:
    CommonTextField* nickname_field_ = nullptr;  // child of this layer
    engine::Sprite* name_board_ = nullptr;       // child of this layer
    engine::Sprite* welcome_message_ = nullptr;  // child of this layer
    engine::Sprite* go_message_ = nullptr;       // child of this layer
    engine::Node* field_area_ = nullptr;         // child of this layer
    MenuKeyCounter menu_key_;
    bool skip_ = false;
};
