#pragma once
// A node that uploads the client log every 300 s while its scene runs; every scene carries one,
// so the first upload of a scene comes 300 s after it starts.

#include "engine/nodes/Node.h"

class LoggerNode : public engine::Node {
public:
    static constexpr float kUploadInterval = 300.0f;

    static LoggerNode* create();
    bool init() override;
    void TrySendServer(float elapsed);
};
