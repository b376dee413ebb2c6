/*
 * Saves a login in two stores that can fail separately: a failed password write is logged, and the
 * id and flag are still flushed.
 */
#include "entry/AccountStore.h"

#include "engine/base/UserDefault.h"
#include "shell/CredentialStore.h"
#include "shell/Logger.h"
#include "shell/Migration.h"

void StoreAccount(const std::string& id, const std::string& password) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey("id_login_", true);
    store->setStringForKey("user_id", id);
    // An empty password skips the write and leaves the credential store as it was.
    if (!password.empty() && !CredentialStore::instance()->Write(password))
        WriteLog("[Account] the password could not be stored", LOG_ERROR);
    store->flush();
}

void StoreLoginChannel() {
    engine::UserDefault::getInstance()->setIntegerForKey("login_channel", Migration::GetLoginChannel());
}
