/*
 * Shared arithmetic and message filling for the row handlers: reply headers, item prices, heart
 * refills and ranking entries. These functions save nothing themselves; RefillHearts changes the
 * caller's Player, which the caller must store.
 */
#include "devserver/DevHandlers.h"

#include "network/TarvoPacket.h"
#include "protocol_zolt/info.pb.h"

namespace devserver {

std::string ReplyHeader(uint16_t command, int64_t uid, size_t bodySize) {
    constexpr uint16_t kToClient = 1;
    // The size field counts header and body together: a 10-byte body gives 63.
    TarvoPacket header(kToClient, command, static_cast<uint32_t>(TarvoPacket::kHeaderSize + bodySize), 0,
                       uid);
    return std::string(reinterpret_cast<const char*>(&header), TarvoPacket::kHeaderSize);
}

int32_t ItemPrice(int item) {
    static const int32_t kPrices[] = {0, 30, 40, 50, 35, 45};
    return item >= 1 && item <= 5 ? kPrices[item] : 0;
}

int32_t OptionPrice(int32_t option) {
    int32_t total = 0;
    // Bit n stands for item n and bit 0 is skipped. Option 6 has bits 1 and 2 set, so it costs 30
    // + 40 = 70.
    for (int item = 1; item < 32; ++item)
        if (static_cast<uint32_t>(option) & (1u << item)) total += ItemPrice(item);
    return total;
}

void RefillHearts(Player* p, int64_t now) {
    constexpr int64_t kEnergyIncTime = bi::kEnergyIncTime;
    constexpr int32_t kEnergyMax = bi::kEnergyRefillMax;
    // A count already at or above the limit is left alone, not cut down to it.
    if (p->heart >= kEnergyMax) return;
    const int64_t passed = now - p->last_energy_inc_time;
    if (passed < kEnergyIncTime) return;
    const int64_t gained = passed / kEnergyIncTime;
    if (p->heart + gained >= kEnergyMax) {
        p->heart = kEnergyMax;
        p->last_energy_inc_time = now;
    } else {
        p->heart += static_cast<int32_t>(gained);
        // Moves on by whole intervals, so the remainder counts towards the next heart: 1000 s at 2
        // hearts gives 4, advances the time by 960 and leaves 40 s.
        p->last_energy_inc_time += gained * kEnergyIncTime;
    }
}

void FillPhoto(int64_t uid, bi::Photo* photo) {
    photo->set_photo_type(bi::kPhotoTypeDefault);
    photo->set_default_num(static_cast<int32_t>(uid % 17));
}

void FillRanking(const Player& p, bi::RankingInfo* info) {
    info->set_uid(p.uid);
    info->set_name(p.name);
    info->set_score(p.score);
    FillPhoto(p.uid, info->mutable_photo());
}

void FillRankingNumber(DevState& state, bi::RankingInfo* info) {
    const std::string number = state.PhoneNumber(info->uid());
    if (!number.empty()) info->set_number(number);
}

}  // namespace devserver
