#include "shell/Migration.h"

#include "engine/actions/ActionInstant.h"
#include "engine/base/UserDefault.h"
#include "shell/Endpoints.h"
#include "shell/Platform.h"
#include "shell/UserInfo.h"

Migration* Migration::instance() {
    static Migration migration;
    return &migration;
}

void Migration::Reset() {
    Migration* m = instance();
    m->SetFinishedCallback(nullptr);
    m->need_enforce_update_ = false;
    m->need_minor_update_ = false;
}

Migration::~Migration() {
    // The process is ending; the engine objects may be gone already.
    finished_callback_ = nullptr;
}

void Migration::SetFinishedCallback(engine::CallFunc* action) {
    // Retained first: the same action handed in again must not be freed in between.
    if (action != nullptr) action->retain();
    if (finished_callback_ != nullptr) finished_callback_->release();
    finished_callback_ = action;
}

void Migration::CheckProcess(uint32_t, bool enforce_update, bool minor_update) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getIntegerForKey("ClientVersion", 0) == 0) {
        store->setIntegerForKey("ClientVersion", static_cast<int>(GetGameVersion()));
        store->flush();
    }
    need_enforce_update_ = enforce_update;
    need_minor_update_ = minor_update;
    // Taken out first: the continuation may register the next one.
    engine::CallFunc* callback = finished_callback_;
    finished_callback_ = nullptr;
    if (callback != nullptr) {
        callback->execute();
        callback->release();
    }
}

std::string Migration::GetUpdateApkURL() const {
    return GetUpdateURL();
}

void Migration::DoUpdate() {
    Platform::OpenUrlExternalBrowser(GetUpdateApkURL());
}

void Migration::InitVersionInfo() {
    const PreGameCheckInfo& info = UserInfo::instance()->pre_game_check_info();
    CheckProcess(CombineVersion(info.server_major, info.server_minor), info.enforce_update, info.minor_update);
}
