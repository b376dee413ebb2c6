#include "shell/UserInfo.h"

UserInfo* UserInfo::instance() {
    static UserInfo info;
    return &info;
}
