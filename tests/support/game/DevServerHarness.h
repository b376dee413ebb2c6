#pragma once
// The request pipeline against the dev game server, in process on free loopback ports: its state
// and request record in the test's writable directory, its clock the harness's wall clock, its log
// silent. Suites using it link zolt_devserver_lib.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/DevState.h"
#include "protocol_zolt/category.pb.h"
#include "support/game/NetHarness.h"

namespace zolt::test {

class DevServerHarness : public PipelineHarness {
protected:
    void SetUp() override {
        PipelineHarness::SetUp();
        devDir_ = writableDir() + "devserver";
        std::filesystem::create_directories(devDir_);
        ASSERT_TRUE(startDevServer());
        SceneManager::instance()->ChangeScene(SCENE_RANKING);
        step();
    }
    void TearDown() override {
        CSingleton<MobileNetwork>::Get()->Quit();
        dev_.reset();
        PipelineHarness::TearDown();
    }

    // Starts the server (again, over the same state: a restart) and points the network front at
    // its game port.
    bool startDevServer() {
        dev_.reset();
        dev_ = std::make_unique<devserver::DevServer>();
        devserver::DevServerOptions o;
        o.statePath = devDir_ + "/state.db";
        o.recordPath = devDir_ + "/record.jsonl";
        o.workDir = devDir_;
        o.clock = [this] { return static_cast<int64_t>(clock().wallTime()); };
        o.log = [](const std::string&) {};
        std::string error;
        if (!dev_->Start(o, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        CSingleton<MobileNetwork>::Get()->Init("127.0.0.1", dev_->gamePort(), ZoltNetworkErrorCallbackFunc);
        return true;
    }

    devserver::DevServer& dev() { return *dev_; }
    // The server's request record, one JSON line per request.
    std::vector<std::string> devRecords() const {
        std::ifstream in(devDir_ + "/record.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Requests of the command in the server's record so far.
    size_t devRecordsOf(uint16_t command) const {
        const std::string key = "{\"command\":" + std::to_string(command) + ",";
        size_t n = 0;
        for (const std::string& line : devRecords()) n += line.rfind(key, 0) == 0;
        return n;
    }
    // Steps (bounded) until the server has handled this many requests of the command and the
    // network node has run what the replies posted.
    bool awaitDevReplies(uint16_t command, size_t count) {
        return stepUntil([&] { return devRecordsOf(command) >= count && node()->PendingCount() == 0; });
    }
    // The server's copy of a player (default values when unknown).
    devserver::Player devPlayer(int64_t uid) {
        devserver::Player p;
        dev_->WithState([&](devserver::DevState& s) { s.FindPlayer(uid, &p); });
        return p;
    }

private:
    std::string devDir_;
    std::unique_ptr<devserver::DevServer> dev_;
};

}  // namespace zolt::test
