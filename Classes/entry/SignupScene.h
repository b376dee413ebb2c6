#pragma once
// The sign-up screen: with channel login (the build's) the channel sign-up layer; otherwise the
// login form of an existing account, or the sign-up form (at tutorial step 26, or from the
// login form's sign-up button). One of the two forms shows at a time.

#include "engine/nodes/Scene.h"

class LoginLayer;
class SignupLayer;

class SignupScene : public engine::Scene {
public:
    static SignupScene* create();
    bool init() override;
    // Removes the login form (when shown) and shows a new sign-up form.
    void openSignupPopup();
    // Removes the sign-up form (when shown) and shows a new login form.
    void openLoginPopup();
    LoginLayer* login_layer() const { return login_layer_; }
    SignupLayer* signup_layer() const { return signup_layer_; }

private:
    LoginLayer* login_layer_ = nullptr;    // child of this scene
    SignupLayer* signup_layer_ = nullptr;  // child of this scene
};
