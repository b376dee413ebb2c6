#pragma once
// The payment channel's login synchronisation, shared by the loading screen and the channel
// sign-up: the channel's user id is posted to the gateway's login-sync endpoint over HTTPS, and
// the answer's first two values, by position, are the user id and the password or token. Neither
// the body nor the answer is ever logged.

#include <string>

#include "engine/services/HttpRequest.h"
#include "shell/Platform.h"

namespace engine {
class HttpResponse;
}

// "sid=" + the percent-encoded id + "&", written into a buffer sized for it; false (and no body)
// when it was not written whole.
bool MakeLoginSyncBody(const std::string& channel_id, std::string* body);

// Posts the body for the id; the selector of `target` gets the answer on the main thread. False
// when the body could not be written: nothing was sent.
bool PostLoginSync(engine::Ref* target, engine::HttpResponseSelector selector, const std::string& channel_id);

// The synchronised result: ok with the answer's first value as the user id and the second as the
// password when the post succeeded (2xx) and the answer carries a user id; else not ok.
Platform::PaygateLoginResult ReadLoginSyncAnswer(engine::HttpResponse* response);
