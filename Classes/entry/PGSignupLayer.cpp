/*
 * Signs a new account up through the payment channel's login. init registers a callback and starts
 * the login; on channel 4 the result first passes through the login sync, on the others it goes
 * straight to LoginCallback_Platform. That method is where both routes meet: it sends the signup
 * packet or returns to the loading scene. SignupCallback then stores the account.
 */
#include "entry/PGSignupLayer.h"

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "entry/AccountStore.h"
#include "entry/LoginSync.h"
#include "entry/ScreenRows.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Migration.h"
#include "shell/SceneManager.h"
#include "shell/UserInfo.h"

namespace {
const int kChannelUC = 4;
const int kTextCreated = 41;
}  // namespace

PGSignupLayer* PGSignupLayer::create() {
    return engine::createDefault<PGSignupLayer>();
}

bool PGSignupLayer::init() {
    if (!SignupLayerCommon::init()) return false;
    // The callback is set before PaygateLogin so that it is in place whenever the result arrives.
    if (Migration::GetLoginChannel() == kChannelUC)
        Platform::LoginSetCallback(this, &PGSignupLayer::LoginCallback_Platform_presync);
    else
        Platform::LoginSetCallback(this, &PGSignupLayer::LoginCallback_Platform);
    Platform::PaygateLogin();
    return true;
}

void PGSignupLayer::LoginCallback_Platform_presync(Platform::PaygateLoginResult* result) {
    // Returning here leaves the rest to LoginHttpSync. A null or failed result, or a post that was
    // not sent, falls through to the failure path.
    if (result && result->ok &&
        PostLoginSync(this, static_cast<engine::HttpResponseSelector>(&PGSignupLayer::LoginHttpSync),
                      result->user_id))
        return;
    Platform::PaygateLoginResult failed;
    LoginCallback_Platform(&failed);
}

void PGSignupLayer::LoginHttpSync(engine::HttpClient*, engine::HttpResponse* response) {
    // A failed sync comes back as a result that is not ok, so LoginCallback_Platform handles it
    // like a failed login.
    Platform::PaygateLoginResult synced = ReadLoginSyncAnswer(response);
    LoginCallback_Platform(&synced);
}

void PGSignupLayer::LoginCallback_Platform(Platform::PaygateLoginResult* result) {
    if (!result || !result->ok) {
        SceneManager::instance()->ChangeScene(SCENE_LOADING);
        return;
    }
    SendSignupPacket(result->user_id, result->password);
}

void PGSignupLayer::SignupCallback(bp::PmResponseSignup& reply, const char* id, const char*) {
    // A refusal carries no password: the stored one stays.
    StoreLoginChannel();
    // The password kept is the one in the reply; the one passed as the last argument is ignored.
    StoreAccount(id, reply.password());
    UserInfo* user = UserInfo::instance();
    user->set_user_id(id);
    if (!reply.password().empty()) user->set_password(reply.password());
    ShowTextOk(this, kTextCreated,
               engine::CallFunc::create(
                   this, static_cast<engine::CallFuncSelector>(&SignupLayerCommon::OpenPhoneAgreePopup)));
}
