#pragma once
// The loading layer: a strictly ordered sequence of steps joined by a lock counter. Once the
// tutorial is finished: the pre-game check, the preload, the start button and the login, then
// the contacts crawl, the notification service and the notices, and the ranking hub (or last
// week's results). While the tutorial runs: the check and the preload, then the tutorial's
// stage. A failed login leads to the welcome screen, a maintenance answer to the maintenance
// screen. Every operation is a main-thread callback; the reply handlers are public for tests.

#include <string>

#include "engine/nodes/Layer.h"
#include "shell/Platform.h"

namespace bp {
class PmResponseAccountMigration;
}
namespace engine {
class HttpClient;
class HttpResponse;
class Menu;
class Sprite;
}  // namespace engine

class LoadingLayer : public engine::Layer {
public:
    // Index of the preload's end row.
    static constexpr int kPreloadEnd = 60;

    static LoadingLayer* create();
    bool init() override;

    // ---- Sequence.
    void LockLoading(int n);
    // One less; at exactly 0 the next step runs.
    void UnlockLoading();
    void LoadingProcess();
    void LoadingProcessForGeneral();
    void LoadingProcessForTutorial();

    // ---- Version step.
    void PreGameCheck();
    void VersionCheckCallback();
    void DoUpdate();
    void DoUpdateCancel();

    // ---- Preload: one row of the table per frame, 61 frames.
    void StartResourcePreLoading();
    void ResourcePreLoading(float dt);

    // ---- Start button and login paths.
    void ShowStartBtn();
    void LoadUserInfo(engine::Ref* sender);
    // The stored "login_channel" is 0 and the build logs in by channel 1.
    bool IsUserAccountMigrationNeeded() const;
    void LoadingUserInfoWithPGMigration();
    void LoadingUserInfoWithPGLogin();
    void LoginCallback_Platform_presync(Platform::PaygateLoginResult* result);
    void LoginHttpSync(engine::HttpClient* client, engine::HttpResponse* response);
    void LoginCallback_Platform(Platform::PaygateLoginResult* result);
    void OnAccountMigrationResponse(bp::PmResponseAccountMigration& reply, const std::string& channel_id);
    void UserInfoLoadingFinished();
    void moveToLoginScene();

    // ---- Last step and hand-over.
    void PreLoadContactList();
    void RunNotificationService();
    void LoadPopupInfo();
    void LoadPopupInfoFinished();
    void LoadingComplete();
    void PlaySoundCallBack();

    int preload_index() const { return preload_index_; }
    int lock_count() const { return lock_count_; }
    int step() const { return step_; }

private:
    // Replaces the status message with the moving picture.
    void ShowStatusMessage(const char* image);
    void RemoveStatusMessage();

    int preload_index_ = 0;
    int lock_count_ = 0;
    int step_ = 0;
    engine::Sprite* status_message_ = nullptr;  // child of this layer
    engine::Sprite* start_text_ = nullptr;      // child of this layer
    engine::Menu* start_menu_ = nullptr;        // child of this layer
};
