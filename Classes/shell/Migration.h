#pragma once
// The build's fixed identity (channels, device type, versions), the two update flags of the last
// pre-game check, the loading screen's continuation after that check, and the update link.

#include <cstdint>
#include <string>

namespace engine {
class CallFunc;
}

// major in the high 8 bits, minor in the low 24.
inline uint32_t CombineVersion(uint32_t major, uint32_t minor) {
    return (major << 24) + (minor & 0xFFFFFF);
}
inline void DivideVersion(uint32_t version, uint32_t& major, uint32_t& minor) {
    major = version >> 24;
    minor = version & 0xFFFFFF;
}

class Migration {
public:
    static Migration* instance();
    // Test seam: both flags off and no continuation held (it is released).
    static void Reset();
    virtual ~Migration();

    static int GetPGChannel() { return 4; }     // bi::kChannelUC
    static int GetLoginChannel() { return 4; }  // bi::kChannelUC
    // The login goes through the payment channel for the login channels 1 and 4.
    static bool isNeedPGLogin() { return GetLoginChannel() == 1 || GetLoginChannel() == 4; }
    static int GetDeviceType() { return 1; }  // bi::kDeviceAndroid
    static uint32_t GetGameMajorVersion() { return 1; }
    static uint32_t GetGameMinorVersion() { return 130516; }
    // Sent to the servers and written to the client log.
    static uint32_t GetGameVersion() { return CombineVersion(GetGameMajorVersion(), GetGameMinorVersion()); }
    // Shown to the player.
    static int GetGameShowingVersion() { return 1011; }

    // Holds the action (retained) in place of the one held before, which is released. Null only
    // clears.
    void SetFinishedCallback(engine::CallFunc* action);
    // Stores the game version under "ClientVersion" once, takes the two flags (the server's
    // version is not compared) and runs the held continuation once, then releases it.
    void CheckProcess(uint32_t server_version, bool enforce_update, bool minor_update);

    // CheckProcess with the held pre-game check answer's version and flags.
    void InitVersionInfo();

    bool is_need_enforce_update() const { return need_enforce_update_; }
    bool is_need_minor_update() const { return need_minor_update_; }

    // The download link of the build's channel.
    std::string GetUpdateApkURL() const;
    // Opens that link in the device's external browser.
    void DoUpdate();

private:
    Migration() = default;
    Migration(const Migration&) = delete;
    Migration& operator=(const Migration&) = delete;

    bool need_enforce_update_ = false;
    bool need_minor_update_ = false;
    engine::CallFunc* finished_callback_ = nullptr;
};
