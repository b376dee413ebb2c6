#pragma once
// The pre-game check's answer as the player model holds it: the server's version, the update
// and maintenance flags and where the game server is.

#include <cstdint>
#include <string>

struct PreGameCheckInfo {
    uint32_t server_major = 0xFFFFFFFFu;
    uint32_t server_minor = 0xFFFFFFFFu;
    bool enforce_update = false;
    bool maintenance = false;
    uint16_t port = 0;
    std::string host;
    bool minor_update = false;
};
