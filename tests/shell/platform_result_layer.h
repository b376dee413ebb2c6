#pragma once
// A layer that records the payment results it is handed, for the bridge's result tests.

#include <string>
#include <thread>
#include <vector>

#include "engine/nodes/Layer.h"
#include "shell/Platform.h"

namespace zolt::test {

class ResultLayer : public engine::Layer {
public:
    // Not auto-released: the caller holds the one reference and releases it at the end.
    static ResultLayer* make() {
        auto* layer = new ResultLayer();
        layer->init();
        return layer;
    }

    void onPurchase(Platform::PaygateRechargeResult* r) {
        events.push_back("purchase " + std::to_string(r->value) + " " + r->order_id + (r->ok ? " ok" : " failed"));
        threads.push_back(std::this_thread::get_id());
        if (registerAgain) Platform::PaygateSetCallback(this, &ResultLayer::onPurchase);
    }
    void onLogin(Platform::PaygateLoginResult* r) {
        events.push_back("login " + r->user_id + " " + r->password + (r->ok ? " ok" : " failed"));
        threads.push_back(std::this_thread::get_id());
        if (registerAgain) Platform::LoginSetCallback(this, &ResultLayer::onLogin);
    }

    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    bool registerAgain = false;
};

}  // namespace zolt::test
