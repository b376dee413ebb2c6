#pragma once
// The entry screens over the generated resources. EntryFixture adds their peers on 127.0.0.1: an HTTPS test
// server for the pre-game check and the login sync (its certificate trusted through
// ZOLT_SERVER_CA_FILE) and a fake game server. Helpers find shown images and the popups these
// screens open.

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "entry/LoadingLayer.h"
#include "net/MobileNetwork.h"
#include "network/MobileSender.h"
#include "protocol_zolt/packet.pb.h"
#include "shell/Endpoints.h"
#include "shell/Migration.h"
#include "shell/SceneManager.h"
#include "shell/SoundSystem.h"
#include "shell/TextManager.h"
#include "shell/UserInfo.h"
#include "support/game/GameHarness.h"
#include "support/game/NodeLookup.h"
#include "support/game/SceneLookup.h"
#include "support/gameserver/FakeGameServer.h"
#include "support/http/HttpTestServer.h"
#include "widgets/PopupTextOk.h"

namespace zolt::test {

// The screens over the generated resources, with the lookups and taps the tests share.
class EntryScreens : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (!useGeneratedResources()) GTEST_SKIP() << "generated resources not built";
        TextManager::instance()->Init();
        Platform::StartResultDelivery();  // as the launch does
    }
    void TearDown() override {
        // The sound switches outlive a test when the binary runs whole.
        SoundSystem::setBGMEnabled(true);
        SoundSystem::setEffectEnabled(true);
        Migration::SetLoginChannel(4);
        GameHarness::TearDown();
    }

    engine::Scene* running() { return director()->getRunningScene(); }
    // The first visible node showing the image in the running scene, null when none.
    engine::Node* image(const std::string& name) {
        for (engine::Node* n : findByImage(running(), name))
            if (shown(n)) return n;
        return nullptr;
    }
    static bool shown(engine::Node* n) {
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }
    // The text of a numbered line as the popups show it.
    static std::string text(int n) { return TextManager::instance()->GetText(n); }
    // An OK popup showing the text, null when none.
    PopupTextOk* popupWith(const std::string& shownText) {
        for (PopupTextOk* p : findAll<PopupTextOk>(running()))
            if (!findByText(p, shownText).empty()) return p;
        return nullptr;
    }
    // Taps the OK button of the popup showing the text.
    bool tapOkOf(const std::string& shownText) {
        PopupTextOk* popup = popupWith(shownText);
        if (!popup) return false;
        const engine::Rect r = worldRect(findByImage(popup, "common/menu_btn.png").at(0));
        tapAndStep(engine::Point(r.getMidX(), r.getMidY()));
        return true;
    }
    LoadingLayer* loading() {
        auto layers = findAll<LoadingLayer>(running());
        return layers.empty() ? nullptr : layers[0];
    }
    void storeTutorial(int state, int step) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("tuto_state", state);
        store->setIntegerForKey("tuto_step", step);
        store->flush();
    }
};

class EntryFixture : public EntryScreens {
protected:
    static constexpr int64_t kUid = 4004;

    void SetUp() override {
        EntryScreens::SetUp();
        if (IsSkipped()) return;
        const std::string cert = writableDir() + "cert.pem", key = writableDir() + "key.pem";
        ASSERT_TRUE(writeSelfSignedCertificate(cert, key));
        http = std::make_unique<HttpTestServer>(cert, key);
        ASSERT_TRUE(http->isRunning());
        const std::string base = "https://127.0.0.1:" + std::to_string(http->port());
        for (const char* var :
             {"ZOLT_SERVER_STARTUP", "ZOLT_SERVER_PAYMENT", "ZOLT_SERVER_DOWNLOAD", "ZOLT_SERVER_LOG"})
            setenv(var, base.c_str(), 1);
        setenv("ZOLT_SERVER_CA_FILE", cert.c_str(), 1);
        endpoints::Reload();

        MobileSenderSettings settings;
        settings.retry_interval_ms = 1;
        settings.stall_sleep_ms = 1;
        settings.socket_timeout_ms = 2000;
        settings.idle_sleep_ms = 1;
        CSingleton<MobileSender>::Get()->SetSettings(settings);
        ASSERT_TRUE(game.Start());
        game.StartBackground();

        // The player model outlives a test when the binary runs whole.
        UserInfo::instance()->set_need_last_week(false);
        UserInfo::instance()->set_LoginState(false);
        answerCheck("0", "0");
        http->reply("/uc/sid_info", {200, "k=zolt_uc_4&p=sync-token&"});
        answerConnect(true, false);
        platform().setAnswer("login.userId", "zolt_uc_4");
        platform().setAnswer("login.password", "channel-token");
        platform().setAnswer("login.ok", "true");
    }
    // Replies come from server threads: frames follow real time.
    void betweenFrames() override { std::this_thread::sleep_for(std::chrono::microseconds(200)); }
    void TearDown() override {
        CSingleton<MobileNetwork>::Get()->Quit();
        game.StopBackground();
        EntryScreens::TearDown();
        http.reset();
        for (const char* var : {"ZOLT_SERVER_STARTUP", "ZOLT_SERVER_PAYMENT", "ZOLT_SERVER_DOWNLOAD",
                                "ZOLT_SERVER_LOG", "ZOLT_SERVER_CA_FILE"})
            unsetenv(var);
        endpoints::Reload();
    }

    // The pre-game check's answer: the fake game server's address and the two flags.
    void answerCheck(const char* enforce, const char* maintenance, const char* minor = "0") {
        http->replaceReply("/zolt/init", {200, std::string("major=1&minor=130516&enforce=") + enforce +
                                                   "&maintenance=" + maintenance + "&host=127.0.0.1&port=" +
                                                   std::to_string(game.port()) + "&minor_update=" + minor});
    }
    void answerConnect(bool success, bool lastWeek) {
        bp::PmBasicInfo reply;
        reply.set_success(success);
        reply.set_sync_time(kStartTime);
        reply.set_secure_token(std::string(20, 'T'));
        if (success) {
            bi::BasicInfo* info = reply.mutable_basic_info();
            bi::UserInfo* user = info->mutable_user_info();
            user->set_uid(kUid);
            user->set_id("zolt_uc_4");
            user->set_name("Channel");
            user->set_phone_number("");
            user->set_cash(10);
            bi::GameInfo* game_info = info->mutable_game_info();
            game_info->set_game_id(bi::kLomariZolt);
            game_info->set_level(3);
            game_info->set_exp(10);
            game_info->set_money(100);
            game_info->set_heart(5);
            game_info->set_last_energy_inc_time(0);
            game_info->set_weekly_league_id(1);
            game_info->set_last_login_time(kStartTime);
            if (lastWeek) info->set_need_last_week(true);
        }
        game.On(pt::REQUEST_CONNECT, gameserver::ServerReply::Message(reply));
    }

    // Requests of one command the game server received.
    template <class Msg>
    std::vector<Msg> received(uint16_t command) {
        std::vector<Msg> out;
        for (const auto& r : game.requests())
            if (r.header.command == command) {
                Msg m;
                if (r.ParseBody(m)) out.push_back(m);
            }
        return out;
    }
    std::vector<RecordedRequest> posts(const std::string& path) {
        std::vector<RecordedRequest> out;
        for (const auto& r : http->requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    std::unique_ptr<HttpTestServer> http;
    gameserver::FakeGameServer game;
};

}  // namespace zolt::test
