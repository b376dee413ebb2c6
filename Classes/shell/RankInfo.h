#pragma once
// A sample friends list with built-in content; no screen uses it.

#include <cstdint>
#include <list>
#include <string>

struct FriendInfo {
    int32_t id = 0;
    int32_t score = 0;
    std::string name;
    std::string photo;
};

class RankInfo {
public:
    RankInfo() { sampleInit(); }

    size_t getFriendNum() const { return friends_.size(); }
    const std::list<FriendInfo>& friends() const { return friends_; }

private:
    void sampleInit();
    std::list<FriendInfo> friends_;
};
