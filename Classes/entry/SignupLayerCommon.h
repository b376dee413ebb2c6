#pragma once
// What both sign-up layers share: the framed box, the sign-up request and, once the server has
// made the account, the agreement box whose OK (ticked) ends the tutorial and returns to the
// loading screen, which logs the new account in.

#include <string>

#include "engine/nodes/Layer.h"

namespace bp {
class PmResponseSignup;
}
namespace engine {
class MenuItemToggle;
}
class CommonBoxNode;

class SignupLayerCommon : public engine::Layer {
public:
    bool init() override;
    // The reply to the sign-up, with the id and password that were sent.
    virtual void SignupCallback(bp::PmResponseSignup& reply, const char* id, const char* password) = 0;
    // Stops the music and sends the sign-up (request 36, zero token, with the loading overlay).
    void SendSignupPacket(const std::string& id, const std::string& password);
    void OnSignupResponse(bp::PmResponseSignup& reply, const std::string& id, const std::string& password);
    // A new box with the agreement text, its toggle and OK.
    void OpenPhoneAgreePopup();
    // Stores the login channel; ticked: the tutorial moves on; empty: text 5.
    void SignupSuccess(engine::Ref* sender);

    CommonBoxNode* box() const { return box_; }
    engine::MenuItemToggle* agreement_toggle() const { return agree_toggle_; }

protected:
    // The empty box, replacing the one shown.
    void MakeBox();

    CommonBoxNode* box_ = nullptr;                    // child of this layer
    engine::MenuItemToggle* agree_toggle_ = nullptr;  // child of a menu of this layer
};
