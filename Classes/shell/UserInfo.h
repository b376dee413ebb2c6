#pragma once
// The player model. Until the full model is built this holds only the player's uid, which the
// shell's log upload and the request pipeline read.

#include <cstdint>

class UserInfo {
public:
    static UserInfo* instance();

    // 0 before login.
    int64_t uid() const { return uid_; }
    void SetUid(int64_t uid) { uid_ = uid; }

private:
    UserInfo() = default;
    int64_t uid_ = 0;
};
