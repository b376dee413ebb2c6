#pragma once
// What the sign-up and login screens keep on the device: the account id and the login channel
// in the user-default store, the password only in the protected credential store.

#include <string>

// "id_login_" true and "user_id" = id; the password, when not empty, into the credential
// store; then flushes.
void StoreAccount(const std::string& id, const std::string& password);
// "login_channel" = the build's login channel (no flush).
void StoreLoginChannel();
