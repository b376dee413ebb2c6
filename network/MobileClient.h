#pragma once

#include <string>

#include "foundation/Types.h"

// The game server's address that requests are bound to. Immutable; shared by every request
// created after it, owned by none of them.
class MobileClient
{
public:
    MobileClient(const char* host, u16 port) : host_(host != nullptr ? host : ""), port_(port) {}

    const char* ip() const { return host_.c_str(); }
    u16 port_no() const { return port_; }

private:
    const std::string host_;
    const u16 port_;
};
