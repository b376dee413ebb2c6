#pragma once
// The build's identity. Until version migration is built this holds only the game version, which
// the client log writes.

#include <cstdint>

class Migration {
public:
    static Migration* instance() {
        static Migration migration;
        return &migration;
    }
    virtual ~Migration() = default;

    // major × 2^24 + minor; the minor part takes the low 24 bits.
    static uint32_t CombineVersion(uint32_t major, uint32_t minor) {
        return (major << 24) + (minor & 0xFFFFFFu);
    }

    uint32_t GetGameMajorVersion() const { return 1; }
    uint32_t GetGameMinorVersion() const { return 130516; }
    uint32_t GetGameVersion() const { return CombineVersion(GetGameMajorVersion(), GetGameMinorVersion()); }

private:
    Migration() = default;
};
