#pragma once
// The channel sign-up (the build's path): no form. The channel's login and the login
// synchronisation give the id and token, the sign-up sends them, and the server's answer leads
// to the agreement box.

#include "entry/SignupLayerCommon.h"
#include "shell/Platform.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

class PGSignupLayer : public SignupLayerCommon {
public:
    static PGSignupLayer* create();
    // The common box, then the channel login.
    bool init() override;
    void LoginCallback_Platform_presync(Platform::PaygateLoginResult* result);
    void LoginHttpSync(engine::HttpClient* client, engine::HttpResponse* response);
    // Not ok: back to the loading screen; ok: the sign-up.
    void LoginCallback_Platform(Platform::PaygateLoginResult* result);
    // Every result: the account is stored (the reply's password only when it has one), then
    // text 41 and the agreement box.
    void SignupCallback(bp::PmResponseSignup& reply, const char* id, const char* password) override;
};
