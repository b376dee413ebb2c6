/*
 * Runs start-up as a counted step machine. LoadingProcess takes the next number from step_, and
 * the step raises lock_count_ by its number of jobs before starting them; a finished job calls
 * UnlockLoading, and the one that brings the count to zero starts the next step. Some jobs finish
 * at once, others after a schedule, a tap or a server reply, so a job that does not unlock holds
 * the whole sequence. A non-zero tutorial state selects a shorter route without start button and
 * login. LoadingComplete empties the layer and chooses the next scene.
 */
#include "entry/LoadingLayer.h"

#include <string>

#include "CreateDovraObject.h"
#include "SwfAni.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/services/AudioEngine.h"
#include "entry/LoadingSnowLayer.h"
#include "entry/LoginSync.h"
#include "entry/ScreenRows.h"
#include "lobby/ContactHelperNode.h"
#include "lobby/PopupManager.h"
#include "lobby/PrideMessagePopup.h"
#include "net/MobileNetwork.h"
#include "net/RetainedRef.h"
#include "net/SendZoltPacket.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/CredentialStore.h"
#include "shell/Logger.h"
#include "shell/Migration.h"
#include "shell/PreGameCheckDirector.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/Tutorial.h"
#include "shell/UserInfo.h"
#include "widgets/CommonButton.h"
#include "widgets/Place.h"
#include "widgets/PopupTextYesNo.h"

namespace {

// The same centre as kStatusBack, so the message swings over the middle of its strip.
const engine::Point kStatusPosition(320, 495);
const float kStatusSwing = 20;
const SpriteLook kBackground = {"loading.jpg", {}, {{0, 0}, {0, 0}, 0}};
const SpriteLook kLight = {"light.png", {}, {{0.5f, 0.5f}, {320, 760}, 0}};
const SpriteLook kTitle = {"title.png", {}, {{0, 0}, {0, 0}, 0}};
const SpriteLook kStatusBack = {"loading_back.png", {}, {{0.5f, 0.5f}, {320, 495}, 0}};
const SpriteLook kStartText = {"loading_text_2.png", {}, {{0.5f, 0.5f}, {320, 494}, 0}};
const char kPanda[] = "ani/panda_rolling.swf";
const engine::Point kPandaAnchor(0.5f, 0);
const engine::Point kPandaPosition(320, 60);
// 36000 degrees in 600 seconds is about 60 degrees a second, one turn in six seconds. The long
// action makes its restart by RepeatForever rare.
const float kLightTurnSeconds = 600;
const float kLightTurnAngle = -36000;
const float kStartBlink = 0.7f;
const engine::Size kScreen(640, 960);

const char kStatusFirst[] = "loading_ment0.png";
const char kStatusPreload[] = "loading_ment1.png";
const char kStatusLogin[] = "loading_ment3.png";

const float kLogoSoundDelay = 0.65f;
const float kFirstStepDelay = 1.5f;
const float kMigrationDelay = 4.3f;
const float kChannelLoginDelay = 1.3f;

const int kTextForcedUpdate = 18;
const int kTextLoginFailed = 88;
const int kTextMigration = 102;

// Must stay the key that StoreLoginChannel writes. With another spelling the stored channel would
// not be found here, and the read would give its default of 0.
const char kKeyLoginChannel[] = "login_channel";
const int kChannel91 = 1;
const int kChannelUC = 4;

enum class PreloadKind { None, Swf, Texture, Music, Effect, End };
// The file is null for None and End, so it may be read only in the cases that load something. End
// sits at index 60 and is what stops the preload; a row added without raising kPreloadEnd does not
// compile.
struct PreloadRow {
    PreloadKind kind;
    const char* file;
};

// Indexed by the preload index; indices without a resource load nothing.
const PreloadRow kPreload[LoadingLayer::kPreloadEnd + 1] = {
    {PreloadKind::Swf, "ani/block_boom.swf"},
    {PreloadKind::Swf, "ani/block_paint.swf"},
    {PreloadKind::Swf, "ani/block_special.swf"},
    {PreloadKind::Swf, "ani/bomb_active.swf"},
    {PreloadKind::Swf, "ani/fever.swf"},
    {PreloadKind::Swf, "ani/heart.swf"},
    {PreloadKind::Swf, "ani/lightning_boom.swf"},
    {PreloadKind::Swf, "ani/zolt_active.swf"},
    {PreloadKind::Swf, "ani/zolt_fever.swf"},
    {PreloadKind::Swf, "ani/zolt_normal_blue.swf"},
    {PreloadKind::Swf, "ani/zolt_normal_green.swf"},
    {PreloadKind::Swf, "ani/zolt_normal_red.swf"},
    {PreloadKind::Swf, "ani/zolt_normal_violet.swf"},
    {PreloadKind::Swf, "ani/zolt_normal_yellow.swf"},
    {PreloadKind::Swf, "ani/ready.swf"},
    {PreloadKind::Swf, "ani/start.swf"},
    {PreloadKind::None, nullptr},
    {PreloadKind::None, nullptr},
    {PreloadKind::None, nullptr},
    {PreloadKind::None, nullptr},
    {PreloadKind::None, nullptr},
    {PreloadKind::Texture, "game/jewel_blue_fever.png"},
    {PreloadKind::Texture, "game/jewel_blue_fever.png"},
    {PreloadKind::Texture, "game/jewel_green_fever.png"},
    {PreloadKind::Texture, "game/jewel_purple_fever.png"},
    {PreloadKind::Texture, "game/jewel_yellow_fever.png"},
    {PreloadKind::Texture, "game/jewel_red_fever.png"},
    {PreloadKind::Texture, "game/bg_combo_over.jpg"},
    {PreloadKind::None, nullptr},
    {PreloadKind::None, nullptr},
    {PreloadKind::None, nullptr},
    {PreloadKind::Music, "sound_zolt/bgm_game.mp3"},
    {PreloadKind::Music, "sound_zolt/bgm_pre.mp3"},
    {PreloadKind::Music, "sound_zolt/bgm_loading.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo1.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo2.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo3.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo4.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo5.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo6.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo7.mp3"},
    {PreloadKind::Effect, "sound_zolt/combo_fever.mp3"},
    {PreloadKind::Effect, "sound_zolt/game_ready.mp3"},
    {PreloadKind::Effect, "sound_zolt/game_end.mp3"},
    {PreloadKind::Effect, "sound_zolt/game_fever_start.mp3"},
    {PreloadKind::Effect, "sound_zolt/item_dragon.mp3"},
    {PreloadKind::Effect, "sound_zolt/item_boom.mp3"},
    {PreloadKind::Effect, "sound_zolt/item_paint.mp3"},
    {PreloadKind::Effect, "sound_zolt/item_time.mp3"},
    {PreloadKind::Effect, "sound_zolt/item_shield.mp3"},
    {PreloadKind::Effect, "sound_zolt/item_panda.mp3"},
    {PreloadKind::Effect, "sound_zolt/scene_dev.mp3"},
    {PreloadKind::Effect, "sound_zolt/effect_heart.mp3"},
    {PreloadKind::Effect, "sound_zolt/effect_heartmove.mp3"},
    {PreloadKind::Effect, "sound_zolt/effect_fighting.mp3"},
    {PreloadKind::Effect, "sound_zolt/effect_score.mp3"},
    {PreloadKind::Effect, "sound_zolt/effect_laser.mp3"},
    {PreloadKind::Effect, "sound_zolt/effect_timeup.mp3"},
    {PreloadKind::None, nullptr},
    {PreloadKind::None, nullptr},
    {PreloadKind::End, nullptr},
};

// The cast turns a LoadingLayer member into the engine's general selector type. That is valid only
// when the target really is a LoadingLayer, which the parameter type ensures.
engine::CallFunc* Call(LoadingLayer* layer, void (LoadingLayer::*member)()) {
    return engine::CallFunc::create(layer, static_cast<engine::CallFuncSelector>(member));
}

// The stages Tutorial::launchTutorial opens a scene for: states 0, 1 and 3, and state 2 at steps
// 1 to 23.
bool TutorialStageKnown(int state, int step) {
    if (state == 0 || state == 1 || state == 3) return true;
    return state == 2 && step >= 1 && step <= 23;
}

}  // namespace

LoadingLayer* LoadingLayer::create() {
    return engine::createDefault<LoadingLayer>();
}

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    SoundSystem::ToggleSoundPrePlay(true, true);
    // Children of equal order are drawn in the order they are added: background, light, title,
    // snow, strip, then message. The message must therefore come after the strip, or it would be
    // hidden behind it.
    PlaceSprite(this, kBackground);
    if (engine::Sprite* light = PlaceSprite(this, kLight))
        light->runAction(
            engine::RepeatForever::create(engine::RotateTo::create(kLightTurnSeconds, kLightTurnAngle)));
    PlaceSprite(this, kTitle);
    if (LoadingSnowLayer* snow = LoadingSnowLayer::create()) addChild(snow);
    PlaceSprite(this, kStatusBack);
    ShowStatusMessage(kStatusFirst);
    if (SwfAni* panda = CreateDovraObject<SwfAni>(kPanda, true)) {
        panda->setAnchorPoint(kPandaAnchor);
        panda->setPosition(kPandaPosition);
        addChild(panda);
    }
    // Has to come before the first step, because LoadingProcess reads the tutorial state to choose
    // its route.
    Tutorial::instance()->loadTutorialState();
    // This action and the next run side by side, so both delays count from the same start: the
    // sound at 0.65 seconds, the first step at 1.5, not at 2.15.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLogoSoundDelay),
                                       Call(this, &LoadingLayer::PlaySoundCallBack), nullptr));
    runAction(engine::Sequence::create(engine::DelayTime::create(kFirstStepDelay),
                                       Call(this, &LoadingLayer::LoadingProcess), nullptr));
    return true;
}

void LoadingLayer::ShowStatusMessage(const char* image) {
    // Keeps a single message on screen. It also leaves status_message_ null if the new picture
    // cannot be placed.
    RemoveStatusMessage();
    engine::Sprite* message = PlaceSprite(this, {image, {}, {{0.5f, 0.5f}, kStatusPosition, 0}});
    if (!message) return;
    const engine::Point left(kStatusPosition.x - kStatusSwing, kStatusPosition.y);
    const engine::Point right(kStatusPosition.x + kStatusSwing, kStatusPosition.y);
    // The first move goes from 320 to 300 in one second; after that each second covers the 40
    // units between 300 and 340.
    message->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(1, left), engine::MoveTo::create(1, right), nullptr)));
    status_message_ = message;
}

void LoadingLayer::RemoveStatusMessage() {
    if (!status_message_) return;
    status_message_->removeFromParentAndCleanup(true);
    // Removal may free the sprite, so the pointer is cleared and a second call does nothing.
    status_message_ = nullptr;
}

// ---- Sequence -------------------------------------------------------------------------------

void LoadingLayer::LockLoading(int n) {
    // Call it once with the step's full number of jobs before starting the first.
    // PreLoadContactList unlocks before it returns, so with locks taken one by one the count would
    // reach zero and the next step would begin too early.
    lock_count_ += n;
}

void LoadingLayer::UnlockLoading() {
    // Step 3 of the general route goes from 3 to 2 to 1 as its jobs finish, and the last one
    // reaches 0 and starts step 4. The test is for exactly zero, so a job must unlock once: an
    // extra call takes the count below zero and upsets the balance of the next step.
    --lock_count_;
    if (lock_count_ == 0) LoadingProcess();
}

void LoadingLayer::LoadingProcess() {
    // The route is chosen again for each step while both routes share step_. The tutorial state
    // must not switch between zero and non-zero on the way, or a step number would be looked up in
    // the other route's list.
    if (Tutorial::instance()->state())
        LoadingProcessForTutorial();
    else
        LoadingProcessForGeneral();
}

void LoadingLayer::LoadingProcessForGeneral() {
    // Advanced before the work starts, because a job may unlock at once and re-enter
    // LoadingProcess from inside this call. Advanced later, the same step would run twice.
    const int step = step_++;
    switch (step) {
        case 0:
            LockLoading(1);
            PreGameCheck();
            return;
        case 1:
            LockLoading(1);
            StartResourcePreLoading();
            return;
        case 2:
            // This lock covers the login as well as the button: it is released in
            // UserInfoLoadingFinished after a successful login.
            LockLoading(1);
            ShowStartBtn();
            return;
        case 3:
            // These jobs come after the login because the notification service is given the user's
            // uid.
            LockLoading(3);
            PreLoadContactList();
            RunNotificationService();
            LoadPopupInfo();
            return;
        default:
            LoadingComplete();
            return;
    }
}

void LoadingLayer::LoadingProcessForTutorial() {
    const int step = step_++;
    switch (step) {
        case 0:
            LockLoading(1);
            PreGameCheck();
            return;
        case 1:
            // The contact job unlocks immediately, 2 to 1, so the end of the preload is what moves
            // this route on to LoadingComplete.
            LockLoading(2);
            PreLoadContactList();
            StartResourcePreLoading();
            return;
        default:
            LoadingComplete();
            return;
    }
}

// ---- Version step ---------------------------------------------------------------------------

void LoadingLayer::PreGameCheck() {
    if (PreGameCheckDirector* check = PreGameCheckDirector::create()) addChild(check);
    // The lock of step 0 is held until this callback finds that no forced update is needed.
    Migration::instance()->SetFinishedCallback(Call(this, &LoadingLayer::VersionCheckCallback));
}

void LoadingLayer::VersionCheckCallback() {
    if (!Migration::instance()->is_need_enforce_update()) {
        UnlockLoading();
        return;
    }
    // There is no unlock on this path, so loading cannot go on past a forced update: one answer
    // starts the update, the other ends the application.
    PopupTextYesNo* popup = PopupTextYesNo::create(TextManager::instance()->GetText(kTextForcedUpdate),
                                                   Call(this, &LoadingLayer::DoUpdate),
                                                   Call(this, &LoadingLayer::DoUpdateCancel));
    if (popup) addChild(popup, 100);
}

void LoadingLayer::DoUpdate() {
    Migration::instance()->DoUpdate();
}

void LoadingLayer::DoUpdateCancel() {
    engine::Director::getInstance()->end();
}

// ---- Preload --------------------------------------------------------------------------------

void LoadingLayer::StartResourcePreLoading() {
    ShowStatusMessage(kStatusPreload);
    // Scheduled for every frame, with one table row handled each time, so the screen is redrawn
    // between loads. The 61 rows take at least 61 frames, about a second at 60 frames a second,
    // plus the loading time.
    schedule(static_cast<engine::ScheduleSelector>(&LoadingLayer::ResourcePreLoading));
}

void LoadingLayer::ResourcePreLoading(float) {
    const int index = preload_index_++;
    // Keeps the table read within its bounds, whatever the number of calls.
    if (index < 0 || index > kPreloadEnd) return;
    const PreloadRow& row = kPreload[index];
    switch (row.kind) {
        case PreloadKind::Swf:
            // Not kept: the player's file cache keeps the parsed file for the game screen.
            CreateDovraObject<SwfAni>(row.file, false);
            break;
        case PreloadKind::Texture:
            engine::TextureCache::getInstance()->addImage(row.file);
            break;
        case PreloadKind::Music:
            // With music off the file is skipped but the index has already moved on, so the
            // preload still reaches End. Effects work the same way.
            if (SoundSystem::isBGMEnabled())
                engine::AudioEngine::getInstance()->preloadBackgroundMusic(row.file);
            break;
        case PreloadKind::Effect:
            if (SoundSystem::isEffectEnabled()) engine::AudioEngine::getInstance()->preloadEffect(row.file);
            break;
        case PreloadKind::End:
            // Unscheduled before the unlock, because UnlockLoading may run the next step inside
            // this call.
            unschedule(static_cast<engine::ScheduleSelector>(&LoadingLayer::ResourcePreLoading));
            UnlockLoading();
            break;
        case PreloadKind::None:
            break;
    }
}

// ---- Start button and login -----------------------------------------------------------------

void LoadingLayer::ShowStartBtn() {
    RemoveStatusMessage();
    if (engine::Sprite* text = PlaceSprite(this, kStartText)) {
        text->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(kStartBlink), engine::FadeIn::create(kStartBlink), nullptr)));
        start_text_ = text;
    }
    // The button covers the whole 640 by 960 area, so a tap anywhere starts the login.
    CommonButton* button = MakeAreaButton("null.png", kScreen, {0, 0}, {0, 0}, this,
                                          static_cast<engine::MenuSelector>(&LoadingLayer::LoadUserInfo));
    // The pointer also marks that no tap has been taken yet; LoadUserInfo clears it and ignores a
    // call that finds it null.
    start_menu_ = AddMenuWith(this, button);
}

void LoadingLayer::LoadUserInfo(engine::Ref*) {
    if (start_text_) {
        start_text_->removeFromParentAndCleanup(true);
        start_text_ = nullptr;
    }
    if (start_menu_) {
        // The menu is still delivering this tap: it goes at the end of the frame.
        start_menu_->retain();
        start_menu_->autorelease();
        start_menu_->removeFromParentAndCleanup(true);
        start_menu_ = nullptr;
    } else {
        return;  // a second tap in the same frame
    }
    ShowStatusMessage(kStatusLogin);
    UserInfo* user = UserInfo::instance();
    // There are three ways on: without a channel login the saved id and password are used
    // directly; an account still to be moved gets a notice first; otherwise the channel login
    // opens after a short delay.
    if (!Migration::isNeedPGLogin()) {
        user->LoadingUserInfo(user->user_id(), user->password(), this,
                              Call(this, &LoadingLayer::UserInfoLoadingFinished), 0);
    } else if (IsUserAccountMigrationNeeded()) {
        runAction(engine::Sequence::create(engine::DelayTime::create(kMigrationDelay),
                                           Call(this, &LoadingLayer::LoadingUserInfoWithPGMigration),
                                           nullptr));
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(kChannelLoginDelay),
                                           Call(this, &LoadingLayer::LoadingUserInfoWithPGLogin), nullptr));
    }
}

// True when no channel, or 0, is stored and the build's channel is 1. Once a successful move has
// stored 1, the next start gives false and goes straight to the channel login.
bool LoadingLayer::IsUserAccountMigrationNeeded() const {
    return engine::UserDefault::getInstance()->getIntegerForKey(kKeyLoginChannel, 0) == 0 &&
           Migration::GetLoginChannel() == kChannel91;
}

void LoadingLayer::LoadingUserInfoWithPGMigration() {
    // Closing the notice opens the channel login. The move itself is requested in
    // LoginCallback_Platform, because it needs the channel's user id.
    ShowTextOk(this, kTextMigration, Call(this, &LoadingLayer::LoadingUserInfoWithPGLogin));
}

void LoadingLayer::LoadingUserInfoWithPGLogin() {
    // The callback is set before PaygateLogin, so a result that comes at once has a receiver. On
    // channel 4 the result takes a detour through an HTTP exchange, whose answer replaces it.
    if (Migration::GetLoginChannel() == kChannelUC)
        Platform::LoginSetCallback(this, &LoadingLayer::LoginCallback_Platform_presync);
    else
        Platform::LoginSetCallback(this, &LoadingLayer::LoginCallback_Platform);
    Platform::PaygateLogin();
}

void LoadingLayer::LoginCallback_Platform_presync(Platform::PaygateLoginResult* result) {
    // On success the function returns and LoginHttpSync carries on. A failed login and a post that
    // did not start both continue with a fresh default result, so failures are handled in one
    // place.
    if (result && result->ok &&
        PostLoginSync(this, static_cast<engine::HttpResponseSelector>(&LoadingLayer::LoginHttpSync),
                      result->user_id))
        return;
    Platform::PaygateLoginResult failed;
    LoginCallback_Platform(&failed);
}

void LoadingLayer::LoginHttpSync(engine::HttpClient*, engine::HttpResponse* response) {
    Platform::PaygateLoginResult synced = ReadLoginSyncAnswer(response);
    // The result is a local object, so its pointer is valid only during this call.
    LoginCallback_Platform(&synced);
}

void LoadingLayer::LoginCallback_Platform(Platform::PaygateLoginResult* result) {
    UserInfo* user = UserInfo::instance();
    if (!result || !result->ok) {
        // Clearing the login state sends UserInfoLoadingFinished into its failure branch, so a
        // refused channel login ends like a failed user load.
        user->set_LoginState(false);
        UserInfoLoadingFinished();
        return;
    }
    if (IsUserAccountMigrationNeeded()) {
        // The request names the old account by phone number, id and password, and the new one by
        // channel types and id. The normal user load is put off until the server's answer.
        bp::PmRequestAccountMigration request;
        request.set_game_id(bi::kLomariZolt);
        request.set_phone_number(user->phone_number());
        request.set_user_id(user->user_id());
        request.set_password(user->password());
        request.set_to_pg_type(static_cast<bi::ChannelType>(Migration::GetPGChannel()));
        request.set_to_login_type(static_cast<bi::ChannelType>(Migration::GetLoginChannel()));
        request.set_to_user_id(result->user_id);
        const RetainedRef<LoadingLayer> layer(this);
        // Copied because the reply arrives after this function has returned, when the result
        // object may be gone.
        const std::string channel_id = result->user_id;
        SendZoltPacket<bp::PmResponseAccountMigration>(
            request,
            [layer, channel_id](bp::PmResponseAccountMigration& reply) {
                layer->OnAccountMigrationResponse(reply, channel_id);
            },
            true);
        return;
    }
    // A password the server issued at sign-up wins over the channel's token.
    const std::string password = !user->password().empty() ? user->password() : result->password;
    user->LoadingUserInfo(result->user_id, password, this, Call(this, &LoadingLayer::UserInfoLoadingFinished),
                          0);
}

void LoadingLayer::OnAccountMigrationResponse(bp::PmResponseAccountMigration& reply,
                                              const std::string& channel_id) {
    // The step's lock is not released here: a refused move leaves this screen for the welcome
    // scene.
    if (!reply.success()) {
        SceneManager::instance()->ChangeScene(SCENE_WELCOME);
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Stored only after the server's success, so a refused or unanswered move is tried again at
    // the next start.
    store->setIntegerForKey(kKeyLoginChannel, Migration::GetLoginChannel());
    CredentialStore::instance()->Write(reply.password());
    // The copy in memory is replaced too, because LoginCallback_Platform prefers it to the
    // channel's password.
    UserInfo::instance()->set_password(reply.password());
    store->flush();
    UserInfo::instance()->LoadingUserInfo(channel_id, reply.password(), this,
                                          Call(this, &LoadingLayer::UserInfoLoadingFinished), 0);
}

void LoadingLayer::UserInfoLoadingFinished() {
    // Both login paths end here and are told apart by the login state alone. On failure the lock
    // stays, so loading waits until the player closes the message and goes to the welcome scene.
    if (!UserInfo::instance()->loginState()) {
        ShowTextOk(this, kTextLoginFailed, Call(this, &LoadingLayer::moveToLoginScene));
        return;
    }
    UnlockLoading();
}

void LoadingLayer::moveToLoginScene() {
    SceneManager::instance()->ChangeScene(SCENE_WELCOME);
}

// ---- Last step ------------------------------------------------------------------------------

void LoadingLayer::PreLoadContactList() {
    ContactHelperNode::instance()->StartCrawling();
    // Unlocks without waiting for any sign that the contacts are complete, so a long list does not
    // delay loading.
    UnlockLoading();
}

void LoadingLayer::RunNotificationService() {
    MobileNetwork* network = CSingleton<MobileNetwork>::Get();
    Platform::RunLocalNotificationService(network->host(), network->port(), UserInfo::instance()->uid());
    UnlockLoading();
}

void LoadingLayer::LoadPopupInfo() {
    // The lock is released in LoadPopupInfoFinished, once the notice list request has called back.
    PopupManager::instance()->RequestNoticeList(this, Call(this, &LoadingLayer::LoadPopupInfoFinished));
}

void LoadingLayer::LoadPopupInfoFinished() {
    UserInfo* user = UserInfo::instance();
    for (int i = 0; i < user->GetPrideMessageCount(); ++i) {
        if (PrideMessagePopup* popup = PrideMessagePopup::create(user->GetPrideMessage(i))) {
            // The popups are prepared hidden and handed to PopupManager in message order. They are
            // not children of this layer, so LoadingComplete's clearing does not remove them.
            popup->setVisible(false);
            PopupManager::instance()->AppendNextLayer(popup);
        }
    }
    UnlockLoading();
}

void LoadingLayer::LoadingComplete() {
    SoundSystem::ToogleSoundLoadingPlay(0, false);
    removeAllChildrenWithCleanup(true);
    // The sprites and the menu were children and have just been removed, so the pointers to them
    // are cleared.
    status_message_ = nullptr;
    start_text_ = nullptr;
    start_menu_ = nullptr;
    // The layer itself remains until the scene changes; a delayed call or schedule still waiting
    // must not run on the emptied screen.
    stopAllActions();
    unscheduleAllSelectors();
    Tutorial* tutorial = Tutorial::instance();
    if (tutorial->state()) {
        // State 2 at step 23 is launched, while state 2 at step 24 is not known and falls through
        // to the restart below.
        if (TutorialStageKnown(tutorial->stored_state(), tutorial->step())) {
            tutorial->launchTutorial();
            return;
        }
        // A stored stage the script does not know would leave this empty screen for good.
        WriteLog("[Loading] unknown tutorial stage " + std::to_string(tutorial->stored_state()) + "," +
                     std::to_string(tutorial->step()) + ": the tutorial starts again",
                 LOG_ERROR);
        // State 1 passes the check above, so the next start does not end up here again.
        tutorial->saveState(1, 0);
        SceneManager::instance()->ChangeScene(SCENE_WELCOME);
        return;
    }
    // Without a tutorial the ranking is the usual next scene; the last-week scene comes first when
    // the user data asks for it.
    SceneManager::instance()->ChangeScene(UserInfo::instance()->need_last_week() ? SCENE_LAST_WEEK
                                                                                 : SCENE_RANKING);
}

void LoadingLayer::PlaySoundCallBack() {
    SoundSystem::PlaySoundSceneLogo();
}
