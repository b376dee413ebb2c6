#pragma once
// The pre-game check: before the login the loading screen asks the start-up endpoint whether
// this build may play and where the game server is. The answer is kept in the player model; it
// either opens the maintenance scene or starts the game-server client and hands the update flags
// to Migration, which runs the loading screen's continuation.

#include <cstddef>

#include "engine/nodes/Node.h"
#include "shell/PreGameCheckInfo.h"

namespace engine {
class HttpClient;
class HttpResponse;
}

class PreGameCheckDirector : public engine::Node {
public:
    static PreGameCheckDirector* create();
    // Sends the check; true.
    bool init() override;

    void SendPreGameCheckRequest();
    void SendPreGameCheckRequestCallback(engine::HttpClient* client, engine::HttpResponse* response);

    // Fills the held answer from a "key=value&..." body (ParsePreGameCheckAnswer).
    static void InitPreGameCheckInfo(const char* body, size_t length);
    // Reads the seven values of an answer into `info`, value by value in order (keys are not
    // looked at); values the body lacks, a port outside 1..65535 and an empty host leave the
    // value `info` had.
    static void ParsePreGameCheckAnswer(const char* body, size_t length, PreGameCheckInfo& info);
    // The check's request body (values percent-encoded, the device text as the bridge gives it).
    static std::string MakeRequestBody();
};
