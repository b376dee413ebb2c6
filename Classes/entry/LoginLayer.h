#pragma once
// The login form of an existing account (builds without channel login): the login board slides
// down over the fishing panda, id and password fields show once it stops; OK logs in and opens
// the ranking hub, the sign-up button switches to the sign-up form.

#include "engine/nodes/Layer.h"

class CommonTextField;
namespace engine {
class Sprite;
}

class LoginLayer : public engine::Layer {
public:
    static LoginLayer* create();
    bool init() override;
    // In an area: that field's keyboard opens and the other's closes; elsewhere both close.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    // Id empty: text 9; password empty: text 2; else the login.
    void FormSubmitCallback(engine::Ref* sender);
    // Failed: text 22; else the tutorial ends, the account is stored and the hub opens.
    void UserInfoLoadingFinished();
    // The sign-up button: the scene switches to the sign-up form.
    void SignupCallback(engine::Ref* sender);
    // Shows both fields.
    void AnimationFinished();

    CommonTextField* id_field() const { return id_field_; }
    CommonTextField* password_field() const { return password_field_; }

private:
    CommonTextField* id_field_ = nullptr;        // child of this layer
    CommonTextField* password_field_ = nullptr;  // child of this layer
    engine::Sprite* login_board_ = nullptr;      // child of this layer
    engine::Node* id_area_ = nullptr;            // child of this layer
    engine::Node* password_area_ = nullptr;      // child of this layer
};
