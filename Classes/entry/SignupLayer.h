#pragma once
// The sign-up form: id, password and password again in a list that slides in, the agreement
// toggle and link, OK and a close button back to the login form. The checks run in a fixed
// order and stop at the first failure with its text.

#include "entry/SignupLayerCommon.h"

class CommonTextField;
class ListView;
namespace engine {
class MenuItem;
}

class SignupLayer : public SignupLayerCommon {
public:
    static SignupLayer* create();
    bool init() override;
    // Outside the three field areas: all three keyboards close.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void FormSubmitCallback(engine::Ref* sender);
    void CloseButtonCallback(engine::Ref* sender);
    void touchIDArea(engine::Ref* sender);
    void touchPassArea(engine::Ref* sender);
    void touchPassreArea(engine::Ref* sender);
    // Opens the terms of use in the external browser.
    void touchAgreeArea(engine::Ref* sender);
    // 1: the account is stored, text 41 and the agreement box; 2: text 21, the form stays
    // filled; other results change nothing.
    void SignupCallback(bp::PmResponseSignup& reply, const char* id, const char* password) override;

    CommonTextField* id_field() const { return id_field_; }
    CommonTextField* password_field() const { return password_field_; }
    CommonTextField* password_again_field() const { return password_again_field_; }
    ListView* form_list() const { return form_list_; }

private:
    // Opens the keyboard of one field, closes the other two and scrolls the form.
    void Focus(CommonTextField* field, float offset);
    void CloseKeyboards();

    CommonTextField* id_field_ = nullptr;              // child of the form row
    CommonTextField* password_field_ = nullptr;        // child of the form row
    CommonTextField* password_again_field_ = nullptr;  // child of the form row
    engine::MenuItem* id_area_ = nullptr;              // child of the form row's menu
    engine::MenuItem* password_area_ = nullptr;        // child of the form row's menu
    engine::MenuItem* password_again_area_ = nullptr;  // child of the form row's menu
    ListView* form_list_ = nullptr;                    // child of this layer
};
